/*
 * Turns reads and writes of an INI settings file, given by path, into operations on a
 * ProfileDocument. Every write goes through editProfile, which hands updateFile a callback that
 * parses the current bytes, applies one edit and serializes the result, so the edit always sees
 * the file's text at that moment. Reads load a fresh document with loadProfile and never write
 * back. forEachRecordValue fixes one key order that readRecord and writeRecord share, so both walk
 * the same Setting keys and, for RecordKeys::all, the same per-group blocks.
 */
#include "core/settings_file.hpp"

#include "core/bytes.hpp"
#include "core/file_update.hpp"

#include <memory>
#include <string>

namespace zr {
namespace {

constexpr std::size_t kMaxStringUnits = 4095;

// A view over the string's own bytes, not a copy, so it is valid only while that string lives.
std::span<const std::uint8_t> asSpan(std::string_view bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// For example, groupSection(3) gives "GROUP3" and macroKey(11) gives "MACRO_INFO11".
std::string groupSection(int g) { return "GROUP" + std::to_string(g); }
std::string macroKey(int i) { return "MACRO_INFO" + std::to_string(i); }

// The record's values in the order of a full read or write. Integers keep
// only their low 8 bits when read.
template <class Record, class IntVisitor, class BlockVisitor>
void forEachRecordValue(Record& record, RecordKeys keys, IntVisitor&& onInt, BlockVisitor&& onBlock) {
    onBlock(kSectionSetting, "normalLight", record.normalLight);
    onInt(kSectionSetting, "group_Id", record.groupId, 0);
    onInt(kSectionSetting, "tray_enabled", record.osdEnabled, 1);
    onInt(kSectionSetting, "keyboardMode", record.keyboardMode, 0);
    // RecordKeys::settings stops after the four Setting keys, so no GROUPn section is read or
    // written.
    if (keys == RecordKeys::settings) return;
    for (int g = 0; g < kGroupCount; ++g) {
        const std::string section = groupSection(g);
        auto& group = record.groups[g];
        onBlock(section, "BUTTON_INFO", group.buttonInfo);
        onBlock(section, "exKeyBtnFun", group.exKeyBtnFun);
        onBlock(section, "light", group.light);
        onBlock(section, "instance", group.instance);
        for (int i = 0; i < kMacroKeyCount; ++i) onBlock(section, macroKey(i), group.macros[i]);
    }
}

// Only decides whether readRecord counts the key: an optional sign then a digit, so "-5" and
// "0x1F" count, while "-" and "abc" do not.
bool holdsNumber(std::u16string_view value) {
    if (!value.empty() && (value.front() == u'-' || value.front() == u'+')) value.remove_prefix(1);
    return !value.empty() && value.front() >= u'0' && value.front() <= u'9';
}

int readInt(const ProfileDocument& document, std::string_view section, std::string_view key, int fallback) {
    const auto value = document.value(section, key);
    // A missing key gives the fallback; a present key goes to parseProfileInt, which returns the
    // fallback only for an empty value.
    return value ? parseProfileInt(*value, fallback) : fallback;
}

}  // namespace

FileResult editProfile(const std::filesystem::path& path, const std::function<void(ProfileDocument&)>& edit) {
    return updateFile(path, [&](std::string_view current) {
        // Whatever string this callback returns becomes the file's new content.
        ProfileDocument document = ProfileDocument::parse(asSpan(current));
        edit(document);
        return document.serialize();
    });
}

ProfileDocument loadProfile(const std::filesystem::path& path) {
    const auto bytes = readRegularFile(path);
    // A file that cannot be read gives an empty document, so every lookup returns the caller's
    // fallback.
    return bytes ? ProfileDocument::parse(asSpan(*bytes)) : ProfileDocument();
}

FileResult ensureFile(const std::filesystem::path& path) {
    return updateFile(path, [](std::string_view current) {
        // A new or empty file gets only the UTF-16LE byte order mark, which decodeText later
        // recognises as Utf16Le; a file that already has content is returned unchanged.
        return current.empty() ? std::string("\xFF\xFE") : std::string(current);
    });
}

FileResult writeInt(const std::filesystem::path& path, std::string_view section, std::string_view key, int value) {
    return editProfile(path, [&](ProfileDocument& document) { document.set(section, key, std::to_string(value)); });
}

FileResult writeBlock(const std::filesystem::path& path, std::string_view section, std::string_view key,
                std::span<const std::uint8_t> bytes) {
    return editProfile(path, [&](ProfileDocument& document) { document.set(section, key, formatBlock(bytes)); });
}

int readInt(const std::filesystem::path& path, std::string_view section, std::string_view key, int fallback) {
    return readInt(loadProfile(path), section, key, fallback);
}

bool readBlock(const std::filesystem::path& path, std::string_view section, std::string_view key,
               std::span<std::uint8_t> bytes) {
    const ProfileDocument document = loadProfile(path);
    const auto value = document.value(section, key);
    // False when the key is missing or parseBlock refuses the value; in both cases `bytes` keeps
    // its old contents.
    return value && parseBlock(*value, bytes);
}

std::u16string readString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                          std::u16string_view fallback) {
    return readString(loadProfile(path), section, key, fallback);
}

std::u16string readString(const ProfileDocument& document, std::string_view section, std::string_view key,
                          std::u16string_view fallback) {
    const auto value = document.value(section, key);
    const std::u16string_view text = value ? *value : fallback;
    // Clamps the fallback as well: a 5000-unit value gives its first 4095 units, and a shorter one
    // is returned whole.
    return std::u16string(text.substr(0, kMaxStringUnits));
}

int readRecord(ConfigRecord& record, const ProfileDocument& document) {
    int found = 0;
    forEachRecordValue(
        record, RecordKeys::all,
        [&](std::string_view section, std::string_view key, std::uint8_t& field, int fallback) {
            const auto value = document.value(section, key);
            // A key counts only if its value begins with a number, even though the field is still
            // set from the fallback or the parsed value.
            if (value && holdsNumber(*value)) ++found;
            // Keeps the low 8 bits: 300 becomes 44 and -1 becomes 255.
            field = static_cast<std::uint8_t>(readInt(document, section, key, fallback) & 0xFF);
        },
        [&](std::string_view section, std::string_view key, auto& block) {
            const auto value = document.value(section, key);
            // A refused block is left as it was and is not counted.
            if (value && parseBlock(*value, asWritableBytes(block))) ++found;
        });
    return found;
}

// The count of readable keys is dropped here.
void readRecord(ConfigRecord& record, const std::filesystem::path& path) { readRecord(record, loadProfile(path)); }

MacroKeySet refusedMacroKeys(const ProfileDocument& document) {
    MacroKeySet refused;
    // One scratch slot serves only as a parse target for each check; what is parsed into it is
    // thrown away.
    const auto slot = std::make_unique<MacroSlot>();
    for (int g = 0; g < kGroupCount; ++g) {
        for (int i = 0; i < kMacroKeyCount; ++i) {
            const auto value = document.value(groupSection(g), macroKey(i));
            // A missing key is not refused; only a present value that parseBlock rejects is.
            if (value && !parseBlock(*value, asWritableBytes(*slot))) refused.add(g, i);
        }
    }
    return refused;
}

void writeRecord(const ConfigRecord& record, ProfileDocument& document, RecordKeys keys) {
    forEachRecordValue(
        record, keys,
        [&](std::string_view section, std::string_view key, const std::uint8_t& field, int) {
            // Writes the byte as decimal text, 0 to 255; the fallback has no use on this side.
            document.set(section, key, std::to_string(field));
        },
        [&](std::string_view section, std::string_view key, const auto& block) {
            document.set(section, key, formatBlock(asBytes(block)));
        });
}

FileResult writeRecord(const ConfigRecord& record, const std::filesystem::path& path, RecordKeys keys) {
    return editProfile(path, [&](ProfileDocument& document) { writeRecord(record, document, keys); });
}

FileResult updateRecord(const std::filesystem::path& path, const std::function<RecordKeys(ConfigRecord&)>& change) {
    return editProfile(path, [&](ProfileDocument& document) {
        const auto record = std::make_unique<ConfigRecord>();
        // Defaults first, so keys the file lacks keep them; clamp then runs on the merged values
        // before `change` sees them.
        setDefaults(*record);
        readRecord(*record, document);
        clamp(*record);
        const RecordKeys keys = change(*record);
        // Runs inside the same editProfile callback as the read, so the write-back lands in the
        // same update of the file.
        writeRecord(*record, document, keys);
    });
}

// DevicePlug lies outside the record, with 0 when the file or key is missing.
int readDevicePlug(const std::filesystem::path& path) { return readInt(path, kSectionSetting, kKeyDevicePlug, 0); }

FileResult writeDevicePlug(const std::filesystem::path& path, int value) {
    return writeInt(path, kSectionSetting, kKeyDevicePlug, value);
}

}  // namespace zr
