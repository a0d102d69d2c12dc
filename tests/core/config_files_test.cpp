/*
 * Tests exportConfiguration and importConfiguration against files in a temporary folder: a round
 * trip, fallback to defaults, keeping the foreign content of an existing file, and naming macro
 * slots whose stored values could not be read. Files are written as raw bytes, so their encoding
 * and layout are exact. ProfileDocument lets one test damage single values of a record written by
 * writeRecord before serializing it. resetMacroKeysText turns the set of reset slots into a
 * sentence through a lookup function.
 */
#include "core/config_files.hpp"

#include "core/import_notice.hpp"
#include "core/settings_file.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace zr {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

TEST(ConfigFiles, ExportThenImportReproducesTheRecord) {
    TempFolder folder;
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    record->groupId = 1;
    // Values away from the defaults, in a macro, the profile id and a custom light pattern, give
    // the round trip something to carry.
    record->groups[2].macros[7].function = kFunctionMacro;
    record->groups[2].macros[7].events[0] = {0, 0x04, 5};
    record->groups[0].light.customPattern[0][10] = 1;
    ASSERT_TRUE(exportConfiguration(*record, folder / "a.conf"));
    EXPECT_TRUE(importConfiguration(folder / "a.conf") == *record);
}

TEST(ConfigFiles, ImportAlwaysGivesAValidRecord) {
    TempFolder folder;
    auto defaults = std::make_unique<ConfigRecord>();
    setDefaults(*defaults);

    writeBytes(folder / "empty.conf", "");
    // This overload returns a record, so an empty or absent file yields the defaults instead of an
    // error.
    EXPECT_TRUE(importConfiguration(folder / "empty.conf") == *defaults);
    EXPECT_TRUE(importConfiguration(folder / "missing.conf") == *defaults);

    writeBytes(folder / "seven.conf", "[Setting]\r\ngroup_Id=7\r\ntray_enabled=1\r\n");
    // group_Id 7 lies outside the valid profiles, so the record gets 0 in its place.
    EXPECT_EQ(importConfiguration(folder / "seven.conf").groupId, 0);

    // The settings file itself imports as the last applied configuration.
    const auto settings = folder / "config.ini";
    auto applied = std::make_unique<ConfigRecord>(*defaults);
    applied->keyboardMode = 1;
    ASSERT_TRUE(writeRecord(*applied, settings));
    ASSERT_TRUE(writeDevicePlug(settings, 1));
    EXPECT_TRUE(importConfiguration(settings) == *applied);
}

TEST(ConfigFiles, ExportOntoAnExistingFileKeepsItsOtherContentAndEncoding) {
    TempFolder folder;
    const auto path = folder / "mine.conf";
    writeBytes(path, "; my notes\n[Extra]\nwho=me\n[Setting]\ngroup_Id=2\n");
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    ASSERT_TRUE(exportConfiguration(*record, path));
    const std::string bytes = readBytes(path);
    // rfind at 0 tests a prefix: the comment and the foreign section stay first, group_Id is
    // rewritten in place from 2 to 0 with the next key right after it, and the \n line ends are
    // kept.
    EXPECT_EQ(bytes.rfind("; my notes\n[Extra]\nwho=me\n[Setting]\ngroup_Id=0\nnormalLight=", 0), 0u);
    EXPECT_EQ(readString(path, "Extra", "who", u""), u"me");
    EXPECT_TRUE(importConfiguration(path) == *record);
}

// A hand-edited file whose macro values are damaged: those keys are reset and
// named, everything else comes in as the file says.
TEST(ConfigFiles, ImportNamesTheMacroKeysWhoseDamagedValuesItReset) {
    TempFolder folder;
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    record->groupId = 2;
    record->groups[1].buttonInfo[59] = 0x05;
    // Four slots get a one-event macro; (0, 3) stays whole as a control that must not be reported.
    for (const auto& [g, i] : {std::pair{0, 2}, {0, 3}, {1, 11}, {2, 0}}) {
        record->groups[g].macros[i].function = kFunctionMacro;
        record->groups[g].macros[i].events[0] = {0, 0x04, 5};
    }
    ProfileDocument document;
    writeRecord(*record, document);
    // Reads one value back as UTF-8, applies the edit and stores it again, so each damage touches
    // exactly one key.
    const auto damaged = [&](int g, int i, const std::function<void(std::string&)>& edit) {
        const std::string section = "GROUP" + std::to_string(g), key = "MACRO_INFO" + std::to_string(i);
        std::string value = utf16ToUtf8(std::u16string(*document.value(section, key)));
        edit(value);
        document.set(section, key, value);
    };
    damaged(0, 2, [](std::string& v) { v.back() = v.back() == '0' ? '1' : '0'; });  // checksum
    damaged(1, 11, [](std::string& v) { v.pop_back(); });                           // length
    damaged(2, 0, [](std::string& v) { v[7] = 'Z'; });                               // not hexadecimal
    const auto path = folder / "edited.conf";
    writeBytes(path, document.serialize());

    auto imported = std::make_unique<ConfigRecord>();
    setDefaults(*imported);
    // The result converts to true even though three keys were reset.
    const ImportResult result = importConfiguration(path, *imported);
    ASSERT_TRUE(result);
    MacroKeySet expected;
    expected.add(0, 2);
    expected.add(1, 11);
    expected.add(2, 0);
    EXPECT_TRUE(result.resetMacroKeys == expected);

    auto kept = std::make_unique<ConfigRecord>(*record);
    // Taking only the damaged slots from the import proves that every other value arrived as
    // written.
    for (const auto& [g, i] : {std::pair{0, 2}, {1, 11}, {2, 0}}) kept->groups[g].macros[i] = imported->groups[g].macros[i];
    EXPECT_TRUE(*imported == *kept) << "everything but the damaged keys as the file says";
    const std::int32_t reset = imported->groups[0].macros[2].function;  // a packed field, copied before comparing
    EXPECT_EQ(reset, kFunctionStandard);

    // A file that holds every value whole, or leaves keys out, resets nothing.
    writeBytes(path, "\xFF\xFE");
    ASSERT_TRUE(writeRecord(*record, path));
    EXPECT_TRUE(importConfiguration(path, *imported).resetMacroKeys.empty());
    // A single key leaves all the others out, and a left-out key does not count as damage.
    writeBytes(path, "[Setting]\ngroup_Id=1\n");
    EXPECT_TRUE(importConfiguration(path, *imported).resetMacroKeys.empty());
}

TEST(ConfigFiles, TheResetMacroKeysAreNamedProfileByProfile) {
    MacroKeySet keys;
    keys.add(2, 0);
    keys.add(0, 11);
    keys.add(0, 2);
    const auto lookup = [](std::string_view section, std::string_view key) -> std::u16string {
        if (section == "WARN_TEXT" && key == "STR_MACROS_RESET") return u"Reset: %s. Done.";
        if (section == "MAIN" && key == "PROFILE_1") return u"First";
        if (section == "MAIN" && key == "PROFILE_3") return u"Third";
        return u"?";
    };
    // Slots are ordered by profile, then by index, and index i reads as G(i+1): (0,2) is G3 and
    // (0,11) is G12 under First, and (2,0) is G1 under Third. Profiles are joined by "; " and
    // slots by ", ", and the whole fills the %s.
    EXPECT_EQ(resetMacroKeysText(keys, lookup), u"Reset: First: G3, G12; Third: G1. Done.");
}

}  // namespace
}  // namespace zr
