#pragma once

#include "core/config_record.hpp"
#include "core/file_update.hpp"
#include "core/profile_document.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace zr {

inline constexpr std::string_view kSettingsFileName = "config.ini";
inline constexpr std::string_view kSectionSetting = "Setting";
inline constexpr std::string_view kKeyDevicePlug = "DevicePlug";

// Each operation takes the full path of a settings or configuration file,
// opens it, reads or updates it, and closes it. Reads of a missing file,
// section or key give the default; a write that fails says why.
FileResult ensureFile(const std::filesystem::path& path);
FileResult writeInt(const std::filesystem::path& path, std::string_view section, std::string_view key, int value);
FileResult writeBlock(const std::filesystem::path& path, std::string_view section, std::string_view key,
                std::span<const std::uint8_t> bytes);
int readInt(const std::filesystem::path& path, std::string_view section, std::string_view key, int fallback);
bool readBlock(const std::filesystem::path& path, std::string_view section, std::string_view key,
               std::span<std::uint8_t> bytes);
// At most 4095 characters, like the fixed buffer of the Windows function.
std::u16string readString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                          std::u16string_view fallback);
std::u16string readString(const ProfileDocument& document, std::string_view section, std::string_view key,
                          std::u16string_view fallback);

ProfileDocument loadProfile(const std::filesystem::path& path);
// One atomic update of the file's text under its update lock; a missing file
// starts empty and is written in UTF-16LE.
FileResult editProfile(const std::filesystem::path& path, const std::function<void(ProfileDocument&)>& edit);

// Every key of the record except "DevicePlug". Reading does not set defaults
// and does not clamp: callers use setDefaults, readRecord, clamp. Returns how
// many of the record's keys the document holds with a readable value.
int readRecord(ConfigRecord& record, const ProfileDocument& document);
void readRecord(ConfigRecord& record, const std::filesystem::path& path);

// Macro keys G1..G12 of each profile: bit i of profile g is G(i+1).
struct MacroKeySet {
    std::array<std::uint16_t, kGroupCount> bits{};

    void add(int g, int i) { bits[static_cast<std::size_t>(g)] |= static_cast<std::uint16_t>(1u << i); }
    bool contains(int g, int i) const { return (bits[static_cast<std::size_t>(g)] >> i) & 1u; }
    bool empty() const { return bits == decltype(bits){}; }
    bool operator==(const MacroKeySet&) const = default;
};

// The macro keys whose value the document holds but a read refuses (wrong
// length, not hexadecimal, wrong checksum): readRecord leaves them as they
// were, which after setDefaults is the default slot.
MacroKeySet refusedMacroKeys(const ProfileDocument& document);
// Which keys a write covers: the whole record, or only section "Setting".
enum class RecordKeys { all, settings };

void writeRecord(const ConfigRecord& record, ProfileDocument& document, RecordKeys keys = RecordKeys::all);
// All values in one atomic update; the file equals what the single writes
// (52 for the whole record) give one after another.
FileResult writeRecord(const ConfigRecord& record, const std::filesystem::path& path, RecordKeys keys = RecordKeys::all);

// Changes the record the file holds now, under the file's update lock: the
// file's record (defaults, its values, clamp) goes to `change`, which edits it
// and says which keys to write back; what others wrote to the file before
// stays, and nobody can write between our read and our write.
FileResult updateRecord(const std::filesystem::path& path, const std::function<RecordKeys(ConfigRecord&)>& change);

int readDevicePlug(const std::filesystem::path& path);
FileResult writeDevicePlug(const std::filesystem::path& path, int value);

}  // namespace zr
