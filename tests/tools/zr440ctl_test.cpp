/*
 * Tests zr440ctl as a separate process inside a temporary environment. They cover export and
 * import against the settings file, exit codes for each failure, the listen and post message path,
 * status, the debug commands, the load handshake and automatic-profile rules. The device service
 * and the settings window are stood in for by holding their titles, either with a "listen" child
 * process or with platform::Endpoint::bind. The tests then compare zr440ctl's exit codes and exact
 * text.
 */
#include "core/auto_profile.hpp"
#include "core/config_files.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/wait_until.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace zr {
namespace {

const std::filesystem::path kCtl = std::filesystem::path(ZR_BIN_DIR) / "zr440ctl";

// ctl keeps only standard output. ctlSays uses runJoined, and zr440ctl's messages are compared
// against its output.
test::Result ctl(const std::vector<std::string>& args) { return test::run(kCtl, args); }
test::Result ctlSays(const std::vector<std::string>& args) { return test::runJoined(kCtl, args); }

// A record filled by setDefaults, the same record zr440ctl exports when no settings exist.
std::unique_ptr<ConfigRecord> defaultRecord() {
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    return record;
}

// Polls up to 200 times at 10 ms, about two seconds. The ASSERT ends only this helper, so the
// calling test carries on after a failure.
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

// Export with no settings file must produce the same bytes as writeRecord of the defaults, and
// must not create the settings file.
TEST_F(Zr440ctl, ExportWritesTheDefaultRecordWhenThereAreNoSettings) {
    ASSERT_EQ(ctl({"export", file("a.conf")}).code, 0);
    const auto reference = file("reference.conf");
    ASSERT_TRUE(writeRecord(*defaultRecord(), reference));
    EXPECT_EQ(test::readBytes(file("a.conf")), test::readBytes(reference));
    EXPECT_FALSE(std::filesystem::exists(platform::settingsFile())) << "export reads, it never writes the settings";
}

// The imported settings must equal the edited record after clamp, while the DevicePlug value
// written beforehand survives the import.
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
    // groupId 7 is outside the accepted range; clamp resets it to 0.
    EXPECT_EQ(expected->groupId, 0);
    EXPECT_EQ(readDevicePlug(settings), 1);
}

TEST_F(Zr440ctl, ImportNamesTheMacroKeysItResetOnStandardError) {
    auto edited = defaultRecord();
    edited->keyboardMode = 1;
    ASSERT_TRUE(writeRecord(*edited, file("edited.conf")));
    // Three bytes are too short for a macro block. The message numbers profiles and G keys from
    // one, so GROUP0 MACRO_INFO2 appears as "profile 1: G3", MACRO_INFO11 as "G12", and GROUP2
    // MACRO_INFO0 as "profile 3: G1".
    const std::vector<std::uint8_t> tooShort(3, 1);
    for (const auto& [section, key] : {std::pair{"GROUP0", "MACRO_INFO2"}, {"GROUP0", "MACRO_INFO11"}, {"GROUP2", "MACRO_INFO0"}})
        ASSERT_TRUE(writeBlock(file("edited.conf"), section, key, tooShort));

    const test::Result result = ctlSays({"import", file("edited.conf")});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, "zr440ctl: \"" + file("edited.conf").string() +
                              "\": the macros of these keys are damaged and were reset to their defaults: "
                              "profile 1: G3, G12; profile 3: G1; everything else was imported\n");
    // The damaged macros are reset to defaults, which the edited record already held, so the
    // stored record equals it unchanged.
    EXPECT_TRUE(importConfiguration(platform::settingsFile()) == *edited);
}

TEST_F(Zr440ctl, ClearErrorsAndDistinctExitCodes) {
    const auto settings = platform::settingsFile();
    ASSERT_TRUE(writeDevicePlug(settings, 1));
    const std::string before = test::readBytes(settings);
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // Bad usage, including "12x", which is not a number, exits with 2. An unreadable import file
    // or folder exits with 3, an unwritable export path with 4, and a well-formed post to the
    // service title with nobody holding it with 6.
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
    // None of the failing commands may change the settings file, byte for byte.
    EXPECT_EQ(test::readBytes(settings), before) << "failed commands leave the settings alone";
    EXPECT_EQ(ctl({"import", "--help"}).code, 0);
    EXPECT_NE(ctl({"--help"}).out.find("debug listen TITLE"), std::string::npos);
}

TEST_F(Zr440ctl, ListenReceivesWhatPostSendsInOrder) {
    test::Process listener(kCtl, {"listen", std::string(names::kTitleConfig)});
    waitForTitle(names::kTitleConfig);

    // A title can have only one listener; the second one exits with 5.
    EXPECT_EQ(ctl({"listen", std::string(names::kTitleConfig)}).code, 5) << "a second listener is refused";

    EXPECT_EQ(ctl({"post", std::string(names::kTitleConfig), "2926", "0", "2"}).code, 0);
    // 0xB81 is 2945 in hex, and the listener prints it in decimal. Each line is the message and
    // its two parameters, with missing parameters printed as 0, in posting order.
    EXPECT_EQ(ctl({"post", std::string(names::kTitleConfig), "0xB81", "4", "-1"}).code, 0);
    ASSERT_TRUE(platform::sendCopyData(names::kTitleConfig, 0, platform::osdPathBlock("/opt/OSD/Game.png")));
    EXPECT_EQ(ctl({"post", std::string(names::kTitleConfig), "16"}).code, 0);

    EXPECT_EQ(listener.readLine(), "2926 0 2");
    EXPECT_EQ(listener.readLine(), "2945 4 -1");
    EXPECT_EQ(listener.readLine(), "74 0 /opt/OSD/Game.png");
    EXPECT_EQ(listener.readLine(), "16 0 0");
    // The last post, 16, is printed and then ends the listener, as the failure text states.
    EXPECT_EQ(listener.wait(), 0) << "WM_CLOSE ends the listener";
    EXPECT_FALSE(platform::titlePresent(names::kTitleConfig));
}

// Status exits with 8 without the service, 0 with it and a connected keyboard, and 9 when
// DevicePlug is 0. groupId 1 is shown as profile 2, and keyboardMode 1 as game.
TEST_F(Zr440ctl, StatusSpeaksOfTheServiceAndTheKeyboardAndFailsWithoutThem) {
    auto record = defaultRecord();
    record->groupId = 1;
    record->keyboardMode = 1;
    ASSERT_TRUE(writeRecord(*record, platform::settingsFile()));
    ASSERT_TRUE(writeDevicePlug(platform::settingsFile(), 1));

    test::Result status = ctl({"status"});
    EXPECT_EQ(status.code, 8);
    // A DevicePlug of 1 left in the file counts for nothing while no process holds the service's
    // title.
    EXPECT_NE(status.out.find("device service:    not running\n"
                              "keyboard:          unknown (the device service is not running)\n"),
              std::string::npos)
        << "\"DevicePlug\" left behind by a service that died says nothing\n" << status.out;

    test::Process listener(kCtl, {"listen", std::string(names::kTitleHid)});
    waitForTitle(names::kTitleHid);
    status = ctl({"status"});
    EXPECT_EQ(status.code, 0);
    for (const char* line : {"device service:    running\n", "keyboard:          connected\n", "profile:           2\n",
                             "mode:              game\n", "settings window:   closed\n"})
        EXPECT_NE(status.out.find(line), std::string::npos) << line << status.out;
    EXPECT_EQ(status.out.find("ZR440_"), std::string::npos) << "no internal title: " << status.out;

    ASSERT_TRUE(writeDevicePlug(platform::settingsFile(), 0));
    status = ctl({"status"});
    EXPECT_EQ(status.code, 9);
    EXPECT_NE(status.out.find("keyboard:          not connected\n"), std::string::npos) << status.out;

    // SIGKILL gives the listener no chance to clean up, so status must judge the service by its
    // title alone.
    listener.kill(SIGKILL);
    listener.wait();
    status = ctl({"status"});
    EXPECT_EQ(status.code, 8);
    EXPECT_NE(status.out.find("device service:    not running\n"), std::string::npos) << status.out;
    // Only --json is a known status option, so --xml is bad usage.
    EXPECT_EQ(ctl({"status", "--xml"}).code, 2);

    test::Process interrupted(kCtl, {"listen", std::string(names::kTitleHid)});
    waitForTitle(names::kTitleHid);
    interrupted.kill(SIGINT);
    EXPECT_EQ(interrupted.wait(), 0) << "Ctrl+C ends the listener cleanly";
}

// Only the running service writes "DevicePlug" 1; a settings file it cannot
// write keeps 0 while the keyboard is plugged in.
TEST_F(Zr440ctl, StatusTellsASettingsFileThatCannotBeWrittenFromAMissingKeyboard) {
    // A listen process holds the service's title so that status reads DevicePlug. Each pass first
    // makes the file writable again, because writeDevicePlug must write 0 under mode 0400 as well;
    // on the first pass the file may not exist yet, so that chmod's result is ignored.
    const auto settings = platform::settingsFile();
    test::Process service(kCtl, {"listen", std::string(names::kTitleHid)});
    waitForTitle(names::kTitleHid);
    const std::pair<mode_t, std::string> cases[] = {
        {0600, "keyboard:          not connected\n"},
        {0400, "keyboard:          unknown (the settings file cannot be written: " + settings.string() +
                   ": the file is read-only)\n"},
    };
    for (const auto& [mode, line] : cases) {
        ::chmod(settings.c_str(), 0600);
        ASSERT_TRUE(writeDevicePlug(settings, 0));
        ASSERT_EQ(::chmod(settings.c_str(), mode), 0);
        const test::Result result = ctl({"status"});
        EXPECT_NE(result.out.find(line), std::string::npos) << result.out;
    }
}

TEST_F(Zr440ctl, DiagnosticCommandsSitUnderDebugAndKeepTheirOldNames) {
    const auto strings = std::filesystem::path(ZR_BIN_DIR) / "Strings.xml";
    // The old top-level name and the debug form must give identical output.
    EXPECT_EQ(ctl({"debug", "lookup", strings, "LANTERN", "EXIT"}).out, ctl({"lookup", strings, "LANTERN", "EXIT"}).out);
    EXPECT_EQ(ctl({"debug", "check-xml", strings}).code, 0);
    EXPECT_EQ(ctl({"debug", "status"}).code, 2) << "the user's commands are not diagnostics";
    EXPECT_EQ(ctl({"debug"}).code, 2);
    const std::string overview = ctl({"--help"}).out;
    const auto diagnostics = overview.find("diagnostic commands:");
    ASSERT_NE(diagnostics, std::string::npos) << overview;
    // The help lists "debug listen TITLE" after the "diagnostic commands:" heading and "status
    // [--json]" before it.
    EXPECT_GT(overview.find("debug listen TITLE"), diagnostics);
    EXPECT_LT(overview.find("status [--json]"), diagnostics);
    EXPECT_NE(overview.find("  9  the keyboard is not connected"), std::string::npos) << "exit codes listed";
    EXPECT_NE(ctl({"debug", "post", "--help"}).out.find("usage: zr440ctl debug post TITLE"), std::string::npos);
}

// A file with none of the configuration's values, whether garbage or empty, exits with 11. A
// missing file gets the system's reason, and the record with groupId 2 stays byte for byte.
TEST_F(Zr440ctl, ImportRefusesAFileWithoutConfigurationAndSaysWhy) {
    const auto settings = platform::settingsFile();
    auto applied = defaultRecord();
    applied->groupId = 2;
    ASSERT_TRUE(writeRecord(*applied, settings));
    const std::string before = test::readBytes(settings);
    test::writeBytes(file("garbage.conf"), "this is a shopping list\n");
    test::writeBytes(file("empty.conf"), "");
    for (const char* name : {"garbage.conf", "empty.conf"}) {
        const test::Result result = ctlSays({"import", file(name)});
        EXPECT_EQ(result.code, 11) << name;
        EXPECT_EQ(result.out, "zr440ctl: \"" + file(name).string() +
                                  "\" is not a configuration file: it holds none of the configuration's values; "
                                  "nothing was imported\n");
    }
    const test::Result missing = ctlSays({"import", file("missing.conf")});
    EXPECT_EQ(missing.out, "zr440ctl: cannot read \"" + file("missing.conf").string() + "\": No such file or directory\n");
    EXPECT_EQ(test::readBytes(settings), before) << "nothing was written";
}

TEST_F(Zr440ctl, WriteFailuresNameThePathAndTheReason) {
    const auto target = file("locked.conf");
    ASSERT_TRUE(writeRecord(*defaultRecord(), target));
    ::chmod(target.c_str(), 0400);
    const test::Result result = ctlSays({"export", target});
    EXPECT_EQ(result.code, 4);
    EXPECT_EQ(result.out, "zr440ctl: cannot write \"" + target.string() + "\": the file is read-only\n");
}

TEST_F(Zr440ctl, PostingToAFullQueueSaysSo) {
    // The endpoint holds Config's title but never receives, so posts pile up until post returns
    // false. At that point zr440ctl's post must exit with 12.
    auto stuck = platform::Endpoint::bind(names::kTitleConfig);
    ASSERT_TRUE(stuck);
    while (platform::post(names::kTitleConfig, msg::kProgress)) {
    }
    const test::Result result = ctlSays({"post", std::string(names::kTitleConfig), "2926"});
    EXPECT_EQ(result.code, 12);
    EXPECT_EQ(result.out, "zr440ctl: the message queue of \"ZR440 Gaming Keyboard\" is full; the message was dropped\n");
}

// A service that answers the read request with the end of the read, as its
// watchdog or a finished read does; meanwhile a keyboard event may rewrite
// the settings file. Only the end's own word says whether the read succeeded.
TEST_F(Zr440ctl, ALoadTrustsTheEndOfTheReadNotTheSettingsFile) {
    // Each case fixes the outcome sent in the end-of-read message, and whether the settings file
    // changes in between. It also gives the exit code expected and a phrase the output must
    // contain.
    struct Case {
        const char* name;
        bool eventMeanwhile;
        std::int64_t outcome;
        int code;
        const char* said;
    };
    const Case cases[] = {
        {"read whole", false, msg::kTransferWhole, 0, ""},
        {"timed out", false, msg::kTransferUnanswered, 10, "the keyboard did not answer; the read timed out"},
        {"timed out after a keyboard event", true, msg::kTransferUnanswered, 10,
         "the keyboard did not answer; the read timed out"},
        {"the keyboard left", true, msg::kTransferInterrupted, 10,
         "the keyboard left during the read; the settings file is unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto loaded = file("loaded.conf");
        // Removes the previous case's file so the existence check at the end reflects this case
        // alone.
        std::filesystem::remove(loaded);
        ASSERT_TRUE(writeDevicePlug(platform::settingsFile(), 1));
        // The endpoint stands in for the service under its title and is rebuilt on each pass. load
        // must send msg::kUpload there before the test answers.
        auto service = platform::Endpoint::bind(names::kTitleHid);
        ASSERT_TRUE(service);
        test::Process load(test::kShell, test::joinErrors(kCtl, {"load", loaded}));
        std::optional<platform::Message> request;
        ASSERT_TRUE(test::waitUntil([&] { return (request = service->receive()).has_value(); }));
        EXPECT_EQ(request->message, msg::kUpload);
        if (c.eventMeanwhile) {
            // This rewrite of the settings file during the read must not make load report success;
            // only the outcome counts.
            ASSERT_TRUE(updateRecord(platform::settingsFile(), [](ConfigRecord& record) {
                record.groupId = 2;
                return RecordKeys::settings;
            }));
        }
        // The end of the read goes to Config's title, where load receives it; c.outcome alone
        // decides the exit code.
        ASSERT_TRUE(platform::post(names::kTitleConfig, msg::kUpload, msg::kUploadEnded, c.outcome));
        const std::string said = load.readAll();
        EXPECT_EQ(load.wait(), c.code) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // The loaded file is written only when the read succeeded.
        EXPECT_EQ(std::filesystem::exists(loaded), c.code == 0);
    }
}

}  // namespace
}  // namespace zr

namespace zr {
namespace {

class Zr440ctlAuto : public ::testing::Test {
protected:
    test::TempEnvironment environment;
};

// Adding "SuperTuxKart" after "supertuxkart" replaces the profile, 1, but keeps the first spelling
// and its place in the list. Quotes in the name are escaped in JSON, and the remove with different
// case also matches.
TEST_F(Zr440ctlAuto, EditsTheRulesAndListsThemForPeopleAndScripts) {
    EXPECT_EQ(ctl({"auto", "list", "--json"}).out, "{\"enabled\":false,\"default\":\"keep\",\"rules\":[]}\n");
    for (const std::vector<std::string>& step :
         {std::vector<std::string>{"auto", "add", "supertuxkart", "2"}, {"auto", "add", "game \"one\".exe", "3"},
          {"auto", "add", "SuperTuxKart", "1"}, {"auto", "default", "3"}, {"auto", "on"}})
        ASSERT_EQ(ctl(step).code, 0) << step[2];
    EXPECT_EQ(ctl({"auto", "list", "--json"}).out,
              "{\"enabled\":true,\"default\":3,\"rules\":[{\"application\":\"supertuxkart\",\"profile\":1},"
              "{\"application\":\"game \\\"one\\\".exe\",\"profile\":3}]}\n");
    ASSERT_EQ(ctl({"auto", "remove", "SUPERTUXKART"}).code, 0);
    ASSERT_EQ(ctl({"auto", "default", "keep"}).code, 0);
    ASSERT_EQ(ctl({"auto", "off"}).code, 0);
    // The plain listing shows each rule as its profile number followed by the application name.
    EXPECT_EQ(ctl({"auto", "list"}).out,
              "automatic profiles: off\nother applications: keep\n  3  game \"one\".exe\n");
    // Rule commands leave the configuration record alone, so groupId keeps its default of 0.
    EXPECT_EQ(importConfiguration(platform::settingsFile()).groupId, 0) << "the record is not touched";
}

TEST_F(Zr440ctlAuto, RefusesWhatItCannotStore) {
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // Profiles outside 1 to 3, a name with a leading space, a missing profile and unknown
    // subcommands or formats exit with 2. Removing a rule that does not exist exits with 1.
    const Case cases[] = {
        {{"auto"}, 2},
        {{"auto", "add", "game", "4"}, 2},
        {{"auto", "add", "game", "0"}, 2},
        {{"auto", "add", " game", "1"}, 2},
        {{"auto", "add", "game"}, 2},
        {{"auto", "default", "0"}, 2},
        {{"auto", "list", "--yaml"}, 2},
        {{"auto", "remove", "nothing"}, 1},
        {{"auto", "switch"}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(ctl(c.args).code, c.code) << c.args.back();
    // None of the refused commands may leave a rule or setting behind.
    EXPECT_EQ(ctl({"auto", "list", "--json"}).out, "{\"enabled\":false,\"default\":\"keep\",\"rules\":[]}\n");
}

}  // namespace
}  // namespace zr
