// The device service, the virtual keyboard and the command line, started as
// real programs in throwaway folders.
#include "core/bytes.hpp"
#include "core/config_files.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "hid/device/bus_client.hpp"
#include "hid/key_table.hpp"
#include "hid/macro_image.hpp"
#include "hid/memory_map.hpp"
#include "hid/pattern_image.hpp"
#include "hid/settings_block.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "tests/support/default_record.hpp"
#include "tests/support/keyboard_departure.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/virtual_x_server.hpp"
#include "tests/support/wait_until.hpp"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace zr {
namespace {

// Folder of the built programs, fixed when the tests are built; every program the tests start is
// taken from here.
const std::filesystem::path kBin(ZR_BIN_DIR);

using test::waitUntil;

// Counts newline characters only, so a last line that is still being written without its newline
// is not counted yet; the keyboard's log has one line per report.
std::size_t lineCount(const std::filesystem::path& file) {
    const std::string text = test::readBytes(file);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Macros in two profiles, remaps, patterns, hot keys, game mode; every value
// one that the keyboard gives back as it was.
std::unique_ptr<ConfigRecord> sampleRecord() {
    // Starts from the defaults so that every field the loops below leave alone still holds a value
    // the keyboard accepts.
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    record->groupId = 2;
    record->keyboardMode = 1;
    // Each group gets values of its own (button code 0x04 + g, pattern bits at g * 7 and 100 - g,
    // effect mode g), so a group written to the wrong place in memory would show.
    for (int g = 0; g < kGroupCount; ++g) {
        GroupBlock& group = record->groups[g];
        group.buttonInfo[10 + g] = static_cast<std::uint8_t>(0x04 + g);
        group.light.customPattern[0][g * 7] = 1;
        group.light.customPattern[1][100 - g] = 1;
        group.light.effectMode = static_cast<std::uint8_t>(g);
        group.instance[g][1] = {1, 1};
        group.exKeyBtnFun[4] = kFunctionDisabled;
    }
    record->groups[2].light.effectEnabled = 0;
    record->groups[2].light.customIndex = 1;
    for (int g : {0, 2}) {
        for (int i : {1, 7}) {
            MacroSlot& slot = record->groups[g].macros[i];
            slot.function = kFunctionMacro;
            slot.repeatCount = 1;
            slot.name[0] = u'M';
            slot.name[1] = static_cast<char16_t>(u'0' + i);
            // Event e gets first byte e & 1 and code 0x04 + e / 2, so the 40 events are 20 pairs:
            // events 0 and 1 share 0x04, events 38 and 39 share 0x17.
            for (int e = 0; e < 40; ++e) slot.events[e] = {static_cast<std::uint8_t>(e & 1), static_cast<std::uint8_t>(0x04 + e / 2), 5};
        }
    }
    // Four macro slots in all, 1 and 7 of groups 0 and 2, named "M1" and "M7".
    return record;
}

// The sample with a single macro: a full download of it is short.
std::unique_ptr<ConfigRecord> oneMacroRecord() {
    // Every other macro is turned back to a standard key, which leaves only group 0's slot 1 as a
    // macro.
    auto record = sampleRecord();
    for (GroupBlock& group : record->groups)
        for (MacroSlot& slot : group.macros) slot.function = kFunctionStandard;
    record->groups[0].macros[1].function = kFunctionMacro;
    return record;
}

// Counts the reports a full apply of `record` sends: a fixed part per group, 238 more for each
// macro slot, and 6 more when the active light's effect is off. The sample's four macros add 4 ×
// 238 = 952 reports, while oneMacroRecord() adds only 238.
std::size_t fullDownloadReports(const ConfigRecord& record) {
    std::size_t reports = 3 + kGroupCount * (80 + 2 * 3) + 5;
    for (const GroupBlock& group : record.groups)
        for (const MacroSlot& slot : group.macros)
            if (slot.function == kFunctionMacro) reports += 1 + 237;
    if (activeLight(record).effectEnabled == 0) reports += 6;
    return reports;
}

// Each test gets its own folders through `environment`, so settings file, bus socket and titles
// start empty.
class DeviceService : public ::testing::Test {
protected:
    test::TempEnvironment environment;
    // Held here, the tray's title keeps the service from starting the tray,
    // which would outlive the test.
    std::optional<platform::Endpoint> lantern = platform::Endpoint::bind(names::kTitleLantern);
    // Paths of the test's own files, such as the keyboard's memory and its report log.
    std::filesystem::path file(const std::string& name) const { return environment.folder() / name; }

    // Waits for the bus socket, which exists only once the start-up is through; a test that talks
    // to the service earlier may find nobody.
    std::unique_ptr<test::Process> startHid() {
        auto hid = std::make_unique<test::Process>(kBin / "Hid", std::vector<std::string>{});
        // The bus opens at the end of the start-up, after the service has
        // closed whatever configuration program it found.
        EXPECT_TRUE(waitUntil([] { return std::filesystem::exists(*hid::busSocketPath()); }));
        return hid;
    }
    // The keyboard's commands ("profile 2", "unplug", "quit") are written to its input. It returns
    // only after the service has marked it plugged in and its first report is logged, so later
    // line counts include that first read.
    std::unique_ptr<test::Process> startKeyboard(const std::string& log = "reports.log") {
        auto keyboard = std::make_unique<test::Process>(
            kBin / "zr440-vkbd", std::vector<std::string>{"--memory", file("memory.bin"), "--log", file(log)}, true);
        EXPECT_TRUE(waitUntil([this] { return readDevicePlug(platform::settingsFile()) == 1; }));
        // The settings read that follows an arrival.
        EXPECT_TRUE(waitUntil([&] { return lineCount(file(log)) >= 1; }));
        return keyboard;
    }
    // Runs the command line to its end and returns its exit code and output.
    test::Result ctl(const std::vector<std::string>& args) { return test::run(kBin / "zr440ctl", args); }
    // With its error messages in the output.
    test::Result ctlSays(const std::vector<std::string>& args) { return test::runJoined(kBin / "zr440ctl", args); }

    // The saved memory of the virtual keyboard holds every image of the record.
    void expectMemoryHolds(const ConfigRecord& record) {
        // ASSERT rather than EXPECT: a shorter memory would make the substr calls below read past
        // its end.
        const std::string memory = test::readBytes(file("memory.bin"));
        ASSERT_EQ(memory.size(), kMemorySize);
        auto region = [&](std::uint32_t address, std::size_t size) { return memory.substr(address, size); };
        auto bytesOf = [](const auto& image) {
            const auto view = asBytes(image);
            return std::string(reinterpret_cast<const char*>(view.data()), view.size());
        };
        const VirtualKeyCodes codes = VirtualKeyCodes::fromKeyCodeTable();
        // The settings image is built over a zeroed SettingsBlock, so bytes that the record does
        // not set must also be zero in the keyboard's memory.
        EXPECT_EQ(region(kSettingsFirst, sizeof(SettingsBlock)), bytesOf(encodeSettingsBlock(record, SettingsBlock{})));
        for (int g = 0; g < kGroupCount; ++g) {
            const GroupBlock& group = record.groups[g];
            EXPECT_EQ(region(keyTableAddress(g), sizeof(KeyTable)), bytesOf(encodeKeyTable(group, codes))) << g;
            for (int j = 0; j < 2; ++j)
                EXPECT_EQ(region(patternImageAddress(g, j), sizeof(PatternImage)),
                          bytesOf(encodePatternImage(group.light.customPattern[j])));
            for (int i = 0; i < kMacroKeyCount; ++i) {
                auto image = std::make_unique<MacroImage>();
                // Slots whose image cannot be encoded, those that are not macros, are skipped, and
                // their memory is not compared.
                if (encodeMacroImage(group.macros[i], codes, *image)) {
                    EXPECT_EQ(region(macroImageAddress(g, i), sizeof(MacroImage)), bytesOf(*image)) << g << "/" << i;
                }
            }
        }
    }
};

TEST_F(DeviceService, ApplyLandsImageForImageAndLoadBringsItBack) {
    const auto hid = startHid();
    auto keyboard = startKeyboard();
    const auto record = sampleRecord();
    ASSERT_TRUE(exportConfiguration(*record, file("sample.conf")));

    // The apply must report its last stage as complete ("progress 4 100").
    const test::Result applied = ctl({"apply", file("sample.conf")});
    ASSERT_EQ(applied.code, 0) << applied.out;
    EXPECT_NE(applied.out.find("progress 4 100"), std::string::npos);
    // One more than the download itself: the settings read that startKeyboard() waited for.
    const std::size_t expected = 1 + fullDownloadReports(*record);
    ASSERT_TRUE(waitUntil([&] { return lineCount(file("reports.log")) >= expected; }));
    keyboard->write("quit\n");
    EXPECT_EQ(keyboard->wait(), 0);
    // After quit the log is final, so the count must be exact: a download that sent more reports
    // than needed fails here.
    EXPECT_EQ(lineCount(file("reports.log")), expected);

    expectMemoryHolds(*record);

    // The new log is named apart, so the old log's count does not mix with the reports of the
    // load.
    keyboard = startKeyboard("again.log");  // plugs in again with the memory it kept
    // The settings file is emptied, so the file the load writes can only hold what came from the
    // keyboard's memory.
    ASSERT_TRUE(writeRecord(ConfigRecord{}, platform::settingsFile()));
    const test::Result loaded = ctl({"load", file("loaded.conf")});
    ASSERT_EQ(loaded.code, 0) << loaded.out;
    // The last macro is that of profile 2's slot 7; the scan then passes the
    // slots after it before the upload ends.
    EXPECT_TRUE(loaded.out.ends_with("progress 4 66\nprogress 4 68\nprogress 4 70\nprogress 4 72\n")) << loaded.out;
    auto expectedRecord = std::make_unique<ConfigRecord>(*record);
    // Compared with the clamped record, as the values pass through clamp on their way back.
    clamp(*expectedRecord);
    EXPECT_TRUE(importConfiguration(file("loaded.conf")) == *expectedRecord);
}

// A keyboard out of the box holds the default configuration, and the default
// configuration goes to the keyboard and comes back byte for byte.
TEST_F(DeviceService, AFreshKeyboardHoldsTheDefaultsAndTheyComeBackByteForByte) {
    const auto hid = startHid();
    const auto keyboard = startKeyboard();
    // The default record is written first so its bytes serve as the reference for the three files
    // below.
    ASSERT_TRUE(writeRecord(*test::defaultRecord(), file("default.conf")));
    const std::string defaults = test::readBytes(file("default.conf"));

    const test::Result fresh = ctl({"load", file("fresh.conf")});
    ASSERT_EQ(fresh.code, 0) << fresh.out;
    // A keyboard whose memory file did not exist must read as exactly the defaults.
    EXPECT_TRUE(test::readBytes(file("fresh.conf")) == defaults) << "a fresh keyboard loads as the defaults";

    const test::Result applied = ctl({"apply", file("default.conf")});
    ASSERT_EQ(applied.code, 0) << applied.out;
    const test::Result loaded = ctl({"load", file("loaded.conf")});
    ASSERT_EQ(loaded.code, 0) << loaded.out;
    ASSERT_EQ(ctl({"export", file("exported.conf")}).code, 0);
    EXPECT_TRUE(test::readBytes(file("loaded.conf")) == defaults) << "the loaded file";
    EXPECT_TRUE(test::readBytes(file("exported.conf")) == defaults) << "the settings exported after the load";
}

TEST_F(DeviceService, KeyboardEventsReachConfigurationSettingsAndDisplay) {
    const auto hid = startHid();
    test::Process config(kBin / "zr440ctl", {"listen", std::string(names::kTitleConfig)});
    test::Process osd(kBin / "zr440ctl", {"listen", std::string(names::kTitleOsd)});
    ASSERT_TRUE(waitUntil([] {
        return platform::titlePresent(names::kTitleConfig) && platform::titlePresent(names::kTitleOsd);
    }));
    auto keyboard = startKeyboard();
    // The first message is the settings read after the arrival, so it comes before any key event
    // below.
    EXPECT_EQ(config.readLine(), "1275 1 0") << "mode and profile read after the arrival";

    keyboard->write("profile 2\n");
    EXPECT_EQ(config.readLine(), "2926 0 1");
    EXPECT_EQ(osd.readLine(), "74 0 " + (kBin / "OSD" / "Profile_2.png").string());
    // The keyboard's profiles count from 1 and groupId from 0: "profile 2" is stored as 1.
    EXPECT_EQ(importConfiguration(platform::settingsFile()).groupId, 1);

    // Three events in one write; each gives one display message, but only the first two give a
    // message to the configuration program.
    keyboard->write("mode game\nlevel 2\nmacro 9\n");
    EXPECT_EQ(config.readLine(), "2925 0 1");
    EXPECT_EQ(config.readLine(), "2927 0 2");
    EXPECT_EQ(osd.readLine(), "74 0 " + (kBin / "OSD" / "Gamming_mode.png").string());
    EXPECT_EQ(osd.readLine(), "74 0 " + (kBin / "OSD" / "Led_50%.png").string());
    EXPECT_EQ(osd.readLine(), "74 0 " + (kBin / "OSD" / "Macro-G9.png").string());

    keyboard->write("record 2 5 6 7\n");
    EXPECT_EQ(config.readLine(), "1275 4 1");
    // The recording of profile 2 lands in group 1 as custom pattern 1, with the light effect
    // turned off so that pattern shows.
    const ConfigRecord stored = importConfiguration(platform::settingsFile());
    EXPECT_EQ(stored.groups[1].light.effectEnabled, 0);
    EXPECT_EQ(stored.groups[1].light.customIndex, 1);
    EXPECT_EQ(stored.groups[1].light.customPattern[1][6], 1);

    // Leaving closes the configuration program, which is the last message it gets.
    keyboard->write("quit\n");
    EXPECT_EQ(config.readLine(), "16 0 0") << "the keyboard left: the configuration program is closed";
}

// A keyboard that leaves during a download holds part of the configuration,
// also when it comes back at once: the apply fails either way, and the next
// one sends everything.
TEST_F(DeviceService, AnUnplugDuringADownloadFailsItAndTheNextApplyMakesTheMemoryWhole) {
    // Both ways the keyboard can go away; each pass starts its own service and keyboard and cleans
    // up its files at the end.
    for (const char* away : {"unplug\n", "unplug\nplug\n"}) {
        SCOPED_TRACE(away);
        const auto hid = startHid();
        auto keyboard = startKeyboard();
        const auto record = oneMacroRecord();
        ASSERT_TRUE(exportConfiguration(*record, file("sample.conf")));
        // Run through the shell with its errors joined to its output, so the message below can be
        // read from it.
        test::Process apply(test::kShell, test::joinErrors(kBin / "zr440ctl", {"apply", file("sample.conf")}));
        // Over 50 reports is less than the full download of oneMacroRecord(), so the keyboard
        // leaves while the download is under way.
        ASSERT_TRUE(waitUntil([&] { return lineCount(file("reports.log")) > 50; }));
        // The listener is started only now, so its first lines are those of the removal.
        test::Process config(kBin / "zr440ctl", {"listen", std::string(names::kTitleConfig)});
        ASSERT_TRUE(waitUntil([] { return platform::titlePresent(names::kTitleConfig); }));
        keyboard->write(away);
        const std::string said = apply.readAll();
        // Exit code 10 goes with the keyboard leaving while the command ran, here and in the load
        // test.
        EXPECT_EQ(apply.wait(), 10);
        EXPECT_NE(said.find("the keyboard left during the download; it holds a partial configuration; apply again "
                            "when it is back"),
                  std::string::npos)
            << said;
        EXPECT_TRUE(platform::titlePresent(names::kTitleHid)) << "the service is still running";

        // The removal is handled after the download's end: until it has
        // closed the configuration window, "DevicePlug" may still read 1.
        for (std::string line = config.readLine(); line != "16 0 0"; line = config.readLine())
            ASSERT_FALSE(line.empty()) << "the removal closes the configuration window";
        keyboard->write("plug\n");
        ASSERT_TRUE(waitUntil([] { return readDevicePlug(platform::settingsFile()) == 1; }));
        // Without a file the apply sends what the settings file holds; the memory check below
        // shows that this is the record of the failed apply, now whole.
        const test::Result again = ctl({"apply"});
        EXPECT_EQ(again.code, 0) << again.out;
        keyboard->write("quit\n");
        EXPECT_EQ(keyboard->wait(), 0);
        expectMemoryHolds(*record);
        // Removing memory and log makes the next pass start with a keyboard out of the box and a
        // log counted from zero.
        std::filesystem::remove(file("memory.bin"));
        std::filesystem::remove(file("reports.log"));
    }
}

// `zr440ctl status --json` as a script reads it: one JSON object, and an
// exit code that says whether the keyboard can be used.
TEST_F(DeviceService, StatusAsJsonFollowsTheServiceAndTheKeyboard) {
    // The exit code the status gives, and its "service" and "keyboard" words, for each state.
    struct Expected {
        int code;
        const char* service;
        const char* keyboard;
    };
    const auto expectStatus = [this](const Expected& expected) {
        const test::Result status = ctl({"status", "--json"});
        EXPECT_EQ(status.code, expected.code) << status.out;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(status.out), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << status.out;
        const QJsonObject object = document.object();
        EXPECT_EQ(object["service"].toString().toStdString(), expected.service);
        EXPECT_EQ(object["keyboard"].toString().toStdString(), expected.keyboard);
        // Profile and mode must agree with the settings file; profile there is groupId + 1.
        const auto record = std::make_unique<ConfigRecord>(importConfiguration(platform::settingsFile()));
        EXPECT_EQ(object["profile"].toInt(), record->groupId + 1);
        EXPECT_EQ(object["mode"].toString().toStdString(), record->keyboardMode == 1 ? "game" : "normal");
        EXPECT_EQ(object["settings_file"].toString().toStdString(), platform::settingsFile().string());
        EXPECT_TRUE(object["settings_window_open"].isBool() && object["tray_icon_shown"].isBool()) << status.out;
    };
    // The sample's profile and mode are known, so the checks of "profile" and "mode" mean
    // something before any keyboard is seen.
    ASSERT_TRUE(writeRecord(*sampleRecord(), platform::settingsFile()));
    // No service: exit code 8 and nothing known of the keyboard.
    expectStatus({8, "not running", "unknown"});
    const auto hid = startHid();
    // Code 9 is the service without a keyboard, the same code apply and load give then.
    expectStatus({9, "running", "not connected"});
    {
        const auto keyboard = startKeyboard();
        keyboard->write("profile 2\nmode game\n");
        // Waits until both events are in the settings file, so the status below reports them.
        ASSERT_TRUE(waitUntil([] {
            const auto stored = std::make_unique<ConfigRecord>(importConfiguration(platform::settingsFile()));
            return stored->groupId == 1 && stored->keyboardMode == 1;
        }));
        expectStatus({0, "running", "connected"});
        keyboard->write("quit\n");
        EXPECT_EQ(keyboard->wait(), 0);
    }
    // The departure is handled after the keyboard process has ended, so the status would race the
    // removal without this wait.
    ASSERT_TRUE(waitUntil([] { return readDevicePlug(platform::settingsFile()) == 0; }));
    expectStatus({9, "running", "not connected"});
}

TEST_F(DeviceService, WithoutAKeyboardApplyAndLoadRefuseAtOnce) {
    const auto hid = startHid();
    ASSERT_TRUE(exportConfiguration(*oneMacroRecord(), file("sample.conf")));
    // ctlSays joins the error output, where the refusal is written.
    const test::Result applied = ctlSays({"apply"});
    EXPECT_EQ(applied.code, 9);
    EXPECT_NE(applied.out.find("the keyboard is not connected"), std::string::npos) << applied.out;
    const test::Result loaded = ctlSays({"load", file("loaded.conf")});
    EXPECT_EQ(loaded.code, 9);
    EXPECT_NE(loaded.out.find("the keyboard is not connected"), std::string::npos) << loaded.out;
    // A refused load leaves no file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(file("loaded.conf")));
}

TEST_F(DeviceService, AnUnplugDuringALoadWritesNoFile) {
    const auto hid = startHid();
    auto keyboard = startKeyboard();
    // Exit code 3 goes with a file that cannot be read, here one that does not exist yet.
    ASSERT_EQ(ctl({"apply", file("sample.conf")}).code, 3) << "no such file yet";
    ASSERT_TRUE(exportConfiguration(*oneMacroRecord(), file("sample.conf")));
    ASSERT_EQ(ctl({"apply", file("sample.conf")}).code, 0);
    test::Process load(test::kShell, test::joinErrors(kBin / "zr440ctl", {"load", file("loaded.conf")}));
    // The first line starts with "progress", so the read has begun before the keyboard leaves.
    EXPECT_EQ(load.readLine().rfind("progress", 0), 0u);
    keyboard->write("unplug\n");
    const std::string said = load.readAll();
    EXPECT_EQ(load.wait(), 10);
    EXPECT_NE(said.find("the keyboard left during the read"), std::string::npos) << said;
    // The partial read is not written out.
    EXPECT_FALSE(std::filesystem::exists(file("loaded.conf")));
}

TEST_F(DeviceService, ATitleNeverTakesTheBusAway) {
    const auto hid = startHid();
    {
        test::Process listener(kBin / "zr440ctl", {"listen", "hid-bus"});
        ASSERT_TRUE(waitUntil([] { return platform::titlePresent("hid-bus"); }));
    }
    // Neither taking the title nor giving it up removes the service's bus socket.
    EXPECT_TRUE(std::filesystem::is_socket(*hid::busSocketPath()));
    auto keyboard = startKeyboard();
    EXPECT_EQ(readDevicePlug(platform::settingsFile()), 1) << "a keyboard still plugs in";
}

TEST_F(DeviceService, AFullBusIsSaidOnceAndTheKeyboardGetsInWhenThereIsRoom) {
    const auto hid = startHid();
    std::vector<hid::BusClient> idle;
    // Every place on the bus is taken by a client that never speaks.
    for (std::size_t i = 0; i < hid::kMaxBusPeers; ++i) {
        auto client = hid::BusClient::connect();
        ASSERT_TRUE(client);
        idle.push_back(std::move(*client));
    }
    test::Process keyboard(test::kShell, test::joinErrors(kBin / "zr440-vkbd", {}), true);
    // The keyboard's complaint, and only one of it, while it keeps trying.
    EXPECT_EQ(keyboard.readLine(),
              "zr440-vkbd: the device service's bus is full (at most 16 virtual keyboards); trying again every second");
    // Freeing one place is enough for the keyboard's next try to get in.
    idle.pop_back();
    ASSERT_TRUE(waitUntil([] { return readDevicePlug(platform::settingsFile()) == 1; }));
    keyboard.write("quit\n");
    // readAll after quit returns what came after the first complaint: nothing, as the keyboard
    // said it once.
    EXPECT_EQ(keyboard.readAll(), "") << "no further complaint";
    EXPECT_EQ(keyboard.wait(), 0);
    EXPECT_NE(test::run(kBin / "zr440-vkbd", {"--help"}).out.find("at most 16 virtual keyboards"), std::string::npos);
}

TEST_F(DeviceService, ASettingsFileThatIsAFifoStopsNobody) {
    const auto settings = platform::settingsFile();
    // Created before the service starts, so the service meets the FIFO at its start-up too.
    ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    const auto hid = startHid();
    EXPECT_TRUE(platform::titlePresent(names::kTitleHid));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", file("a.conf")}, std::vector<std::string>{"status"}}) {
        const test::Result result = ctlSays(args);
        // Both reading commands give code 3 and name the FIFO as not a regular file, instead of
        // waiting on it.
        EXPECT_EQ(result.code, 3) << args[0];
        EXPECT_NE(result.out.find("cannot read \"" + settings.string() + "\": not a regular file"), std::string::npos)
            << result.out;
    }
    ASSERT_TRUE(exportConfiguration(*sampleRecord(), file("sample.conf")));
    const test::Result imported = ctlSays({"import", file("sample.conf")});
    // Writing to it gives code 4 with its own message.
    EXPECT_EQ(imported.code, 4);
    EXPECT_NE(imported.out.find("cannot write \"" + settings.string() + "\": not a regular file"), std::string::npos)
        << imported.out;
    // None of the commands replaced the FIFO with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(settings));
}

TEST_F(DeviceService, WithoutTheServiceApplyKeepsTheSettingsAndSaysSo) {
    auto record = sampleRecord();
    ASSERT_TRUE(exportConfiguration(*record, file("sample.conf")));
    // Without the service the apply fails with code 8 but still stores the record in the settings
    // file.
    EXPECT_EQ(ctl({"apply", file("sample.conf")}).code, 8);
    clamp(*record);
    EXPECT_TRUE(importConfiguration(platform::settingsFile()) == *record);
}

// The programs the service starts hold none of its descriptors: killed, it
// leaves its title free, posts to it fail, and it starts again at once.
TEST_F(DeviceService, AKilledServiceStartsAgainWhileTheTrayItStartedRuns) {
    // Releases the tray's title so the service does start the tray this time.
    lantern.reset();
    // The tray then runs without a display.
    const test::ScopedEnvironment platformName("QT_QPA_PLATFORM", "offscreen");
    auto hid = startHid();
    auto keyboard = startKeyboard();
    ASSERT_TRUE(waitUntil([] { return platform::titlePresent(names::kTitleLantern); })) << "the service started the tray";

    hid->kill(SIGKILL);
    // Killed by signal 9, the wait gives 128 + 9 = 137.
    EXPECT_EQ(hid->wait(), 128 + SIGKILL);
    EXPECT_FALSE(platform::titlePresent(names::kTitleHid));
    // A post to the dead service's title finds nobody and gives code 6.
    EXPECT_EQ(ctl({"post", std::string(names::kTitleHid), "1274"}).code, 6) << "nobody takes the request";

    hid = startHid();
    EXPECT_TRUE(waitUntil([] { return platform::titlePresent(names::kTitleHid); }));
    EXPECT_TRUE(waitUntil([] { return !platform::titlePresent(names::kTitleLantern); }))
        << "the new service closed the tray it found";
    EXPECT_TRUE(waitUntil([] { return readDevicePlug(platform::settingsFile()) == 1; })) << "and found the keyboard";
    // The new service may have started a tray of its own; the keyboard's
    // departure closes it while the service still runs, so none outlives the test.
    test::leaveWithKeyboard(keyboard.get());
}

// Whether a process's descriptor is closed on exec; nothing when it is gone.
std::optional<bool> closesOnExec(const std::string& process, int fd) {
    // The "flags:" line of fdinfo holds the descriptor's open flags in octal; a file that could
    // not be read has no such line.
    const std::string info = test::readBytes("/proc/" + process + "/fdinfo/" + std::to_string(fd));
    const auto at = info.find("flags:");
    if (at == std::string::npos) return std::nullopt;
    // Starts after the 6 characters of "flags:"; stoul skips the spaces. Flags 02000002 have the
    // O_CLOEXEC bit 02000000 set, 02 alone would not.
    return (std::stoul(info.substr(at + 6), nullptr, 8) & O_CLOEXEC) != 0;
}

// Every descriptor the service opens with a keyboard plugged in (title, lock,
// bus, udev, loop) is closed when it starts a program. What it inherited from
// the test, which starts it as a parent would, is the parent's business.
TEST_F(DeviceService, EveryDescriptorOfTheServiceClosesOnExec) {
    const auto hid = startHid();
    auto keyboard = startKeyboard();
    const std::string pid = std::to_string(hid->pid());
    int checked = 0;
    // Goes over the service's descriptors as /proc lists them while the keyboard is plugged in.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + pid + "/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        // Standard input, output and error are skipped, and so are descriptors whose link vanished
        // while they were listed.
        if (fd <= 2 || error) continue;
        // A descriptor the test itself holds open without close-on-exec, to the same target, was
        // inherited from the test and is skipped.
        if (closesOnExec("self", fd) == false && std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error) == target)
            continue;
        const auto closes = closesOnExec(pid, fd);
        // The descriptor closed between listing and reading its flags.
        if (!closes) continue;  // closed while we looked
        EXPECT_TRUE(*closes) << "descriptor " << fd << " of Hid: " << target;
        ++checked;
    }
    // At least four of the service's own descriptors must have been checked, or the loop proved
    // nothing.
    EXPECT_GE(checked, 4);
}

TEST_F(DeviceService, ASecondServiceEndsAtOnceAndSaysWhy) {
    const auto hid = startHid();
    // The second start exits 0 and leaves the first service's title in place.
    const test::Result second = test::runJoined(kBin / "Hid", {});
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(second.out, "<5>Hid: the device service is already running\n");
    EXPECT_TRUE(platform::titlePresent(names::kTitleHid));
}

}  // namespace
}  // namespace zr
