#include "core/config_files.hpp"

#include "core/settings_file.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <memory>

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
    EXPECT_TRUE(importConfiguration(folder / "empty.conf") == *defaults);
    EXPECT_TRUE(importConfiguration(folder / "missing.conf") == *defaults);

    writeBytes(folder / "seven.conf", "[Setting]\r\ngroup_Id=7\r\ntray_enabled=1\r\n");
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
    EXPECT_EQ(bytes.rfind("; my notes\n[Extra]\nwho=me\n[Setting]\ngroup_Id=0\nnormalLight=", 0), 0u);
    EXPECT_EQ(readString(path, "Extra", "who", u""), u"me");
    EXPECT_TRUE(importConfiguration(path) == *record);
}

}  // namespace
}  // namespace zr
