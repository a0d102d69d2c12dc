/*
 * Simulates the keyboard's side of the report protocol over a flat memory image. receive validates
 * each report and runs memory commands (read, write, prepare) or direct commands (mode, profile,
 * hot keys, lighting, key levels, end of download) against memory_ and keyLevels_; read replies
 * and key events go out through the sink. The switch, select, press and record methods act as the
 * keyboard's own keys, changing the same memory and sending the matching event code, and load and
 * save move the whole image to and from a file.
 */
#include "hid/keyboard_model.hpp"

#include "core/file_update.hpp"
#include "hid/pattern_image.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

namespace zr {
namespace {

// Mode, profile and hot keys live at their SettingsBlock offsets, so direct commands and
// settings-block memory writes change the same bytes.
constexpr std::size_t kModeAddress = kSettingsFirst + offsetof(SettingsBlock, keyboardMode);
constexpr std::size_t kProfileAddress = kSettingsFirst + offsetof(SettingsBlock, groupId);
constexpr std::size_t kHotKeysAddress = kSettingsFirst + offsetof(SettingsBlock, hotKeys);

std::size_t settingsPatternAddress(int pattern) {
    // Pattern p starts kMatrixBytes (18) bytes after pattern p - 1.
    return kSettingsFirst + offsetof(SettingsBlock, pattern) + static_cast<std::size_t>(pattern) * kMatrixBytes;
}

// The part of first..last that lies in a store of the given size, at most
// limit bytes long; empty when first > last.
struct Span {
    std::uint64_t first = 0;
    std::uint64_t count = 0;
};

Span clip(std::uint32_t first, std::uint32_t last, std::uint64_t limit, std::uint64_t size) {
    // Otherwise the count is the least of range length, limit and bytes left: first 10, last 100,
    // limit 64, size 50 gives {10, 40}.
    if (first > last || first >= size) return {};
    const std::uint64_t count = std::min({std::uint64_t{last} - first + 1, limit, size - first});
    return {first, count};
}

}  // namespace

KeyboardModel::KeyboardModel(InputSink sink) : sink_(std::move(sink)), memory_(kMemorySize, 0) {}

std::uint8_t KeyboardModel::keyboardMode() const { return memory_[kModeAddress]; }
std::uint8_t KeyboardModel::groupId() const { return memory_[kProfileAddress]; }

void KeyboardModel::receive(std::span<const std::uint8_t> bytes) {
    KeyboardReport report;
    // Wrong-sized or bad-checksum reports are counted and dropped; unknown commands are dropped
    // silently.
    if (bytes.size() != sizeof report) {
        ++badReports_;
        return;
    }
    std::memcpy(&report, bytes.data(), sizeof report);
    if (!checksumValid(report)) {
        ++badReports_;
        return;
    }
    if (report.command == static_cast<std::uint8_t>(Command::memory))
        runMemoryCommand(report);
    else if (report.command == static_cast<std::uint8_t>(Command::direct))
        runDirectCommand(report);
}

void KeyboardModel::runMemoryCommand(const KeyboardReport& report) {
    const std::uint32_t first = reportFirst(report);
    const std::uint32_t last = reportLast(report);
    switch (report.subCommand) {
        case sub::kReadMemory: answerRead(first, last); break;
        case sub::kWriteMemory: {
            const Span span = clip(first, last, kReportPayload, memory_.size());
            // A write stores at most one payload, cut at the end of memory.
            std::copy_n(report.payload, span.count, memory_.begin() + static_cast<std::ptrdiff_t>(span.first));
            break;
        }
        case sub::kPrepareRange: {
            // Prepare zeroes the whole range, limited only by memory size.
            const Span span = clip(first, last, memory_.size(), memory_.size());
            std::fill_n(memory_.begin() + static_cast<std::ptrdiff_t>(span.first), span.count, 0);
            break;
        }
        default: break;
    }
}

void KeyboardModel::runDirectCommand(const KeyboardReport& report) {
    const std::uint8_t* p = report.payload;
    switch (report.subCommand) {
        case sub::kEndDownload: ++endDownloads_; break;
        case sub::kSetProfile: memory_[kProfileAddress] = p[0]; break;
        case sub::kSetMode: memory_[kModeAddress] = p[0]; break;
        case sub::kSetHotKeys: std::copy_n(p, kGroupCount * kInstanceRows, memory_.begin() + kHotKeysAddress); break;
        // Payload bytes 0, 6, 2..4, 5 and 1 fill the LightFields members in declaration order,
        // stored at the active fields address.
        case sub::kSetLighting: setActiveFields({p[0], p[6], {p[2], p[3], p[4]}, p[5], p[1]}); break;
        case sub::kSetKeyLevels: {
            // Key levels go to keyLevels_, not memory_, clipped to its size.
            const Span span = clip(reportFirst(report), reportLast(report), kReportPayload, sizeof keyLevels_);
            std::copy_n(p, span.count, &keyLevels_.level[0][0] + span.first);
            break;
        }
        default: break;
    }
}

void KeyboardModel::answerRead(std::uint32_t first, std::uint32_t last) {
    // A reversed range gets no reply, while one past the end of memory gets a reply with an empty
    // payload.
    if (first > last) return;
    std::array<std::uint8_t, 1 + kReportSize> reply{};
    // The reply code sits at byte 1 and data starts at byte 3.
    reply[1] = kInputReadReply;
    const Span span = clip(first, last, kReadReplyBytes, memory_.size());
    std::copy_n(memory_.begin() + static_cast<std::ptrdiff_t>(span.first), span.count, reply.begin() + 3);
    sink_(reply);
}

void KeyboardModel::sendEvent(std::uint8_t code) {
    std::array<std::uint8_t, 1 + kReportSize> report{};
    report[1] = kInputKeyEvent;
    report[3] = code;
    sink_(report);
}

std::size_t KeyboardModel::activeFieldsAddress() const {
    // With a nonzero mode and a valid profile the fields are that profile's key table's; otherwise
    // the settings block's normal light.
    if (keyboardMode() != 0 && groupId() < kGroupCount) return keyTableAddress(groupId()) + offsetof(KeyTable, light);
    return kSettingsFirst + offsetof(SettingsBlock, normalLight);
}

LightFields KeyboardModel::activeFields() const {
    LightFields fields;
    std::memcpy(&fields, memory_.data() + activeFieldsAddress(), sizeof fields);
    return fields;
}

void KeyboardModel::setActiveFields(const LightFields& fields) {
    std::memcpy(memory_.data() + activeFieldsAddress(), &fields, sizeof fields);
}

void KeyboardModel::switchProfile(int profile) {
    if (profile < 0 || profile >= kGroupCount) return;
    memory_[kProfileAddress] = static_cast<std::uint8_t>(profile);
    // Example: profile 2 sends event 178.
    sendEvent(static_cast<std::uint8_t>(event::kProfile + profile));
}

void KeyboardModel::switchMode(int mode) {
    if (mode < 0 || mode > 1) return;
    memory_[kModeAddress] = static_cast<std::uint8_t>(mode);
    sendEvent(static_cast<std::uint8_t>(event::kMode + mode));
}

void KeyboardModel::selectEffect(int effect) {
    if (effect < 0 || effect > 4) return;
    LightFields fields = activeFields();
    fields.effect = static_cast<std::uint8_t>(effect);
    // Both effect and effectMode take the effect number.
    fields.effectMode = static_cast<std::uint8_t>(effect);
    setActiveFields(fields);
    sendEvent(static_cast<std::uint8_t>(event::kEffect + effect));
}

void KeyboardModel::selectCustomPattern(int pattern) {
    if (pattern < 0 || pattern > 1) return;
    LightFields fields = activeFields();
    fields.effect = kCustomPatternEffect;
    fields.customIndex = static_cast<std::uint8_t>(pattern);
    setActiveFields(fields);
    sendEvent(static_cast<std::uint8_t>(event::kCustom + pattern));
}

void KeyboardModel::selectLevel(int level) {
    if (level < 0 || level > 4) return;
    LightFields fields = activeFields();
    // Effects 0..2 have a level each, custom patterns share one, effects 3 and 4 have none.
    if (fields.effect <= 2)
        fields.effectLevel[fields.effect] = static_cast<std::uint8_t>(level);
    else if (fields.effect > 4)
        fields.customLevel = static_cast<std::uint8_t>(level);
    // Effects 3 and 4 keep their fields, yet the level event is still sent.
    setActiveFields(fields);
    sendEvent(static_cast<std::uint8_t>(event::kLevel + level));
}

void KeyboardModel::pressMacroKey(int key) {
    if (key < 0 || key >= kMacroKeyCount) return;
    sendEvent(static_cast<std::uint8_t>(event::kMacroKey + key));
}

void KeyboardModel::recordPattern(int pattern, const std::uint8_t (&keys)[kKeyCount]) {
    if (pattern < 0 || pattern > 1) return;
    // The record event comes first and kRecordStop last, around the store and effect change.
    sendEvent(static_cast<std::uint8_t>(event::kRecord + pattern));
    const PatternImage image = encodePatternImage(keys);
    // Per-profile slots take the whole image; the settings block keeps only its bits.
    if (keyboardMode() != 0 && groupId() < kGroupCount)
        std::memcpy(memory_.data() + patternImageAddress(groupId(), pattern), &image, sizeof image);
    else
        std::memcpy(memory_.data() + settingsPatternAddress(pattern), image.bits, sizeof image.bits);
    LightFields fields = activeFields();
    fields.effect = kCustomPatternEffect;
    fields.customIndex = static_cast<std::uint8_t>(pattern);
    setActiveFields(fields);
    sendEvent(event::kRecordStop);
}

bool KeyboardModel::load(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = readRegularFile(file);
    // Only a file of exactly kMemorySize bytes is loaded; otherwise memory is unchanged and false
    // is returned.
    if (!bytes || bytes->size() != kMemorySize) return false;
    std::memcpy(memory_.data(), bytes->data(), kMemorySize);
    return true;
}

bool KeyboardModel::save(const std::filesystem::path& file) const {
    // The whole image replaces the file; its existing content is ignored.
    return static_cast<bool>(updateFile(file, [&](std::string_view) {
        return std::string(reinterpret_cast<const char*>(memory_.data()), memory_.size());
    }));
}

}  // namespace zr
