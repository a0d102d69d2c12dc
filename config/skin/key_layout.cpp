/*
 * Reads the keyboard layout file once and turns each key's entry into a button entry, in key
 * order.
 */
#include "config/skin/key_layout.hpp"

#include "core/settings_file.hpp"

#include <string>

namespace zr::skin {
namespace {

// Key 0 reads entry "20" and key 103 reads entry "123"; an absent entry reads as an empty string.
constexpr int kFirstEntry = 20;

}  // namespace

KeyEntries ReadKeyEntries(const std::filesystem::path& layoutFile) {
    const ProfileDocument layout = loadProfile(layoutFile);
    KeyEntries entries;
    for (int index = 0; index < kKeyCount; ++index) {
        const std::u16string value = readString(layout, "KEYS", std::to_string(index + kFirstEntry), u"");
        entries[static_cast<std::size_t>(index)] = ParseButtonEntry(QString::fromStdU16String(value));
    }
    return entries;
}

}  // namespace zr::skin
