#include "config/skin/key_layout.hpp"

#include "core/settings_file.hpp"

#include <string>

namespace zr::skin {
namespace {

constexpr int kFirstEntry = 20;

}  // namespace

ButtonEntry ReadKeyEntry(const std::filesystem::path& layoutFile, int index) {
    const std::u16string value = readString(layoutFile, "KEYS", std::to_string(index + kFirstEntry), u"");
    return ParseButtonEntry(QString::fromStdU16String(value));
}

}  // namespace zr::skin
