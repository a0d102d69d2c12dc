/*
 * Builds each command with makeReport and hands it to the ReportSink; forEachChunk cuts memory
 * ranges into reports. readBack_ tracks a read: readRange starts it and sends every request, and
 * handleInput appends each reply. completeRead then decodes the block into record_ and posts
 * kReadDone with the block's tag. settingsBlock_ and arrivalFlag_ carry state from one read to the
 * next download.
 */
#include "hid/usb_driver.hpp"

#include "core/bytes.hpp"
#include "core/names.hpp"
#include "hid/hot_keys.hpp"
#include "hid/key_level_table.hpp"
#include "hid/key_table.hpp"
#include "hid/light_fields.hpp"
#include "hid/macro_image.hpp"
#include "hid/pattern_image.hpp"
#include "hid/settings_block.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace zr {
namespace {

// Addresses are computed in 64 bits so that a range ending at the top of the
// 32-bit space still ends.
template <class Send>
void forEachChunk(std::uint32_t first, std::uint32_t last, std::uint64_t chunk, Send&& send) {
    // Take first 0xFFFFFFF0, last 0xFFFFFFFF and chunk 52: one report goes out, then a becomes
    // 0x100000024, which is above last, so the loop stops.
    for (std::uint64_t a = first; a <= last; a += chunk) {
        // The final chunk is cut at last: first 0, last 99 and chunk 52 give 0..51 and 52..99.
        const std::uint64_t end = std::min<std::uint64_t>(a + chunk - 1, last);
        send(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(end));
    }
}

template <class Block>
void copyBlock(std::span<const std::uint8_t> bytes, Block& block) {
    // Reads sizeof block bytes from the span, so the span must hold at least that many.
    std::memcpy(&block, bytes.data(), sizeof block);
}

}  // namespace

UsbDriver::UsbDriver(ReportSink& sink, DriverEvents& events, ConfigRecord& record)
    : sink_(sink), events_(events), record_(record) {}

SendResult UsbDriver::sendReport(Command command, std::uint8_t subCommand, std::uint32_t first, std::uint32_t last,
                                 std::span<const std::uint8_t> payload) {
    return sink_.send(makeReport(command, subCommand, first, last, payload));
}

SendResult UsbDriver::setProfile(std::uint8_t groupId) {
    const std::uint8_t payload[] = {groupId};
    return sendReport(Command::direct, sub::kSetProfile, 0, 0, payload);
}

SendResult UsbDriver::setMode(std::uint8_t keyboardMode) {
    const std::uint8_t payload[] = {keyboardMode};
    return sendReport(Command::direct, sub::kSetMode, 0, 0, payload);
}

SendResult UsbDriver::setHotKeys(const ConfigRecord& record) {
    return sendReport(Command::direct, sub::kSetHotKeys, 0, 0, hotKeyMasks(record));
}

SendResult UsbDriver::setLighting(const LightBlock& light) {
    const LightFields fields = encodeLightFields(light);
    // The payload has seven bytes in this fixed order. Only the effect byte comes from the encoded
    // fields; the rest come straight from the light block.
    const std::uint8_t payload[] = {fields.effect,         light.customIndex,    light.effectLevel[0],
                                    light.effectLevel[1],  light.effectLevel[2], light.customLevel,
                                    light.effectMode};
    return sendReport(Command::direct, sub::kSetLighting, 0, 0, payload);
}

SendResult UsbDriver::endDownload() { return sendReport(Command::direct, sub::kEndDownload, 0, 0); }

SendResult UsbDriver::prepareRange(std::uint32_t first, std::uint32_t last) {
    return sendReport(Command::memory, sub::kPrepareRange, first, last);
}

void UsbDriver::setKeyLevels(const LightBlock& light) {
    if (light.effectEnabled != 0) return;
    const KeyLevelTable table = encodeKeyLevelTable(light);
    const auto bytes = asBytes(table);
    forEachChunk(0, bytes.size() - 1, kReportPayload, [&](std::uint32_t o, std::uint32_t e) {
        sendReport(Command::direct, sub::kSetKeyLevels, o, e, bytes.subspan(o, e - o + 1));
    });
}

void UsbDriver::writeRange(std::uint32_t first, std::uint32_t last, std::span<const std::uint8_t> bytes) {
    // An empty or reversed range sends nothing.
    if (first > last) return;
    forEachChunk(first, last, kReportPayload, [&](std::uint32_t a, std::uint32_t c) {
        // Example: first 100, last 199 and 60 bytes give chunks 100..151 and 152..199, carrying 52
        // and 8 bytes. Each report still names its full chunk.
        const std::uint64_t offset = std::uint64_t{a} - first;
        std::span<const std::uint8_t> payload;
        if (offset < bytes.size()) {
            payload = bytes.subspan(offset, std::min<std::uint64_t>(std::uint64_t{c} - a + 1, bytes.size() - offset));
        }
        sendReport(Command::memory, sub::kWriteMemory, a, c, payload);
    });
}

void UsbDriver::readRange(std::uint32_t first, std::uint32_t last, BlockKind kind, std::uint8_t profile,
                          std::uint8_t index) {
    // A reversed range still ends any read in progress, so late replies to that read are ignored.
    if (first > last) {
        readBack_.stop();
        return;
    }
    // The expected length is computed in 64 bits, so 0..0xFFFFFFFF gives 2^32 rather than wrapping
    // to 0.
    readBack_.start(kind, profile, index, std::uint64_t{last} - first + 1);
    // Requests are cut at kReadReplyBytes and all of them go out before any reply is handled.
    forEachChunk(first, last, kReadReplyBytes,
                 [&](std::uint32_t a, std::uint32_t d) { sendReport(Command::memory, sub::kReadMemory, a, d); });
}

void UsbDriver::handleInput(std::span<const std::uint8_t> report, std::uint32_t identifier) {
    if (report.empty()) return;
    // Byte 0 is the report number; every test below looks at the bytes after it.
    const auto data = report.subspan(1);
    traceInput(identifier, data);
    // A key event needs the key-event tag, a zero second byte and a code in the third byte.
    // Anything else falls through to the read-reply check.
    if (data.size() >= 3 && data[0] == kInputKeyEvent && data[1] == 0) {
        events_.keyEvent(data[2]);
        return;
    }
    // Replies count only while a read is active. Their two header bytes are skipped, and
    // completeRead runs when append returns true.
    if (data.size() >= 2 && data[0] == kInputReadReply && data[1] == 0 && readBack_.active()) {
        if (readBack_.append(data.subspan(2))) completeRead();
    }
}

void UsbDriver::traceInput(std::uint32_t identifier, std::span<const std::uint8_t> data) {
    char line[96];
    // Only the low 32 bits of the buffer address are printed, to fit %x.
    const auto address = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(data.data()));
    int n = std::snprintf(line, sizeof line, "ID:0x%x,pBuffer=0x%x , Length=0x%x\n", identifier, address,
                          static_cast<unsigned>(data.size()));
    events_.debugLine(std::string_view(line, static_cast<std::size_t>(n)));
    // Short reports are padded with zeros, so the line always shows eight bytes.
    std::uint8_t first[8] = {};
    std::copy_n(data.begin(), std::min<std::size_t>(data.size(), 8), first);
    n = std::snprintf(line, sizeof line, "%02x %02x %02x %02x %02x %02x %02x %02x\n", first[0], first[1], first[2],
                      first[3], first[4], first[5], first[6], first[7]);
    events_.debugLine(std::string_view(line, static_cast<std::size_t>(n)));
}

void UsbDriver::completeRead() {
    const BlockKind kind = readBack_.kind();
    const std::uint8_t profile = readBack_.profile();
    const std::uint8_t index = readBack_.index();
    // A block whose expected length differs from blockSize(kind) is not decoded, but kReadDone is
    // still posted.
    if (readBack_.expected() == blockSize(kind)) decodeBlock(kind, profile, index, readBack_.block());
    // Cleared before the notice, so that its receiver may start the next read at once.
    readBack_.stop();
    // lParam packs index times 65536 plus profile, so index 1 and profile 2 give 65538; wParam is
    // the block kind.
    events_.post(msg::kReadDone, static_cast<std::int64_t>(kind), std::int64_t{index} * 65536 + profile);
}

void UsbDriver::decodeBlock(BlockKind kind, std::uint8_t profile, std::uint8_t index,
                            std::span<const std::uint8_t> block) {
    // The tag comes from the caller of readRange; one that names no profile,
    // slot or pattern of the record is not decoded.
    switch (kind) {
        case BlockKind::settings:
            copyBlock(block, settingsBlock_);
            decodeSettingsBlock(settingsBlock_, record_, arrivalFlag_);
            break;
        case BlockKind::keyTable:
            if (profile < kGroupCount) {
                KeyTable table;
                copyBlock(block, table);
                decodeKeyTable(table, keyCodes_, record_.groups[profile]);
            }
            break;
        case BlockKind::macroImage:
            if (profile < kGroupCount && index < kMacroKeyCount) {
                MacroImage image;
                copyBlock(block, image);
                decodeMacroImage(image, keyCodes_, record_.groups[profile].macros[index]);
            }
            break;
        case BlockKind::patternImage:
            if (profile < kGroupCount && index < 2) {
                PatternImage image;
                copyBlock(block, image);
                decodePatternImage(image, record_.groups[profile].light.customPattern[index]);
            }
            break;
    }
}

}  // namespace zr
