#include "core/config_files.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace zr {
namespace {

const std::filesystem::path kCtl = std::filesystem::path(ZR_BIN_DIR) / "zr440ctl";

test::Result ctl(const std::vector<std::string>& args) { return test::run(kCtl, args); }

std::unique_ptr<ConfigRecord> defaultRecord() {
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    return record;
}

void waitForTitle(std::string_view title) {
    for (int i = 0; i < 200 && !platform::titlePresent(title); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(platform::titlePresent(title));
}

class Zr440ctl : public ::testing::Test {
protected:
    test::TempEnvironment environment;
    std::filesystem::path file(const std::string& name) const { return environment.folder() / name; }
};

TEST_F(Zr440ctl, ExportWritesTheDefaultRecordWhenThereAreNoSettings) {
    ASSERT_EQ(ctl({"export", file("a.conf")}).code, 0);
    const auto reference = file("reference.conf");
    ASSERT_TRUE(writeRecord(*defaultRecord(), reference));
    EXPECT_EQ(test::readBytes(file("a.conf")), test::readBytes(reference));
    EXPECT_FALSE(std::filesystem::exists(platform::settingsFile())) << "export reads, it never writes the settings";
}

TEST_F(Zr440ctl, ImportStoresTheClampedRecordAndKeepsDevicePlug) {
    const auto settings = platform::settingsFile();
    ASSERT_TRUE(writeDevicePlug(settings, 1));
    auto edited = defaultRecord();
    edited->groupId = 7;
    edited->keyboardMode = 1;
    edited->groups[1].macros[2].function = 500;
    edited->groups[0].light.effectLevel[1] = 9;
    edited->groups[2].buttonInfo[5] = 0x1E;
    ASSERT_TRUE(writeRecord(*edited, file("edited.conf")));

    ASSERT_EQ(ctl({"import", file("edited.conf")}).code, 0);
    auto expected = std::make_unique<ConfigRecord>(*edited);
    clamp(*expected);
    EXPECT_TRUE(importConfiguration(settings) == *expected);
    EXPECT_EQ(expected->groupId, 0);
    EXPECT_EQ(readDevicePlug(settings), 1);
}

TEST_F(Zr440ctl, ClearErrorsAndDistinctExitCodes) {
    const auto settings = platform::settingsFile();
    ASSERT_TRUE(writeDevicePlug(settings, 1));
    const std::string before = test::readBytes(settings);
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {{}, 2},
        {{"frobnicate"}, 2},
        {{"export"}, 2},
        {{"import", file("missing.conf")}, 3},
        {{"import", environment.folder().path()}, 3},
        {{"export", file("no/such/folder/a.conf")}, 4},
        {{"post", "ZR440_Hid"}, 2},
        {{"post", "ZR440_Hid", "12x"}, 2},
        {{"post", "ZR440_Hid", "1274"}, 6},
        {{"listen"}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ctl(c.args).code, c.code) << (c.args.empty() ? "(none)" : c.args[0]);
    }
    EXPECT_EQ(test::readBytes(settings), before) << "failed commands leave the settings alone";
    EXPECT_EQ(ctl({"import", "--help"}).code, 0);
    EXPECT_NE(ctl({"--help"}).out.find("listen TITLE"), std::string::npos);
}

TEST_F(Zr440ctl, ListenReceivesWhatPostSendsInOrder) {
    test::Process listener(kCtl, {"listen", std::string(names::kTitleConfig)});
    waitForTitle(names::kTitleConfig);

    EXPECT_EQ(ctl({"listen", std::string(names::kTitleConfig)}).code, 5) << "a second listener is refused";

    EXPECT_EQ(ctl({"post", std::string(names::kTitleConfig), "2926", "0", "2"}).code, 0);
    EXPECT_EQ(ctl({"post", std::string(names::kTitleConfig), "0xB81", "4", "-1"}).code, 0);
    ASSERT_TRUE(platform::sendCopyData(names::kTitleConfig, 0, platform::osdPathBlock("/opt/OSD/Game.png")));
    EXPECT_EQ(ctl({"post", std::string(names::kTitleConfig), "16"}).code, 0);

    EXPECT_EQ(listener.readLine(), "2926 0 2");
    EXPECT_EQ(listener.readLine(), "2945 4 -1");
    EXPECT_EQ(listener.readLine(), "74 0 /opt/OSD/Game.png");
    EXPECT_EQ(listener.readLine(), "16 0 0");
    EXPECT_EQ(listener.wait(), 0) << "WM_CLOSE ends the listener";
    EXPECT_FALSE(platform::titlePresent(names::kTitleConfig));
}

TEST_F(Zr440ctl, StatusShowsTheStateAndNoTitleOfAKilledListener) {
    auto record = defaultRecord();
    record->groupId = 1;
    record->keyboardMode = 1;
    ASSERT_TRUE(writeRecord(*record, platform::settingsFile()));
    ASSERT_TRUE(writeDevicePlug(platform::settingsFile(), 1));

    test::Process listener(kCtl, {"listen", std::string(names::kTitleHid)});
    waitForTitle(names::kTitleHid);
    std::string out = ctl({"status"}).out;
    EXPECT_NE(out.find("keyboard:      connected"), std::string::npos) << out;
    EXPECT_NE(out.find("profile:       2"), std::string::npos) << out;
    EXPECT_NE(out.find("mode:          game"), std::string::npos) << out;
    EXPECT_NE(out.find("present  \"ZR440_Hid\""), std::string::npos) << out;

    listener.kill(SIGKILL);
    listener.wait();
    out = ctl({"status"}).out;
    EXPECT_NE(out.find("absent   \"ZR440_Hid\""), std::string::npos) << out;

    test::Process interrupted(kCtl, {"listen", std::string(names::kTitleHid)});
    waitForTitle(names::kTitleHid);
    interrupted.kill(SIGINT);
    EXPECT_EQ(interrupted.wait(), 0) << "Ctrl+C ends the listener cleanly";
}

}  // namespace
}  // namespace zr
