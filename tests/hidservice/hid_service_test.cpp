/*
 * Exercises HidService through a Rig of fakes: a manual clock, a simulated keyboard library, peers
 * that record window posts and program starts, and diagnostics that collect lines. Each test
 * drives the service with messages, keyboard events, plugging and clock advances. It then checks
 * the reports written to the keyboard, the posts to the progress and configuration windows, the
 * settings file and the pictures sent to the display. Time moves only when a test advances or
 * settles the clock, so delays are checked to the millisecond. The last two tests use OsdDisplay
 * directly, with only the clock and peers.
 */
#include "hid/service/hid_service.hpp"

#include "core/config_files.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "hid/key_table.hpp"
#include "hid/memory_map.hpp"
#include "service_fakes.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/default_record.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace zr::hid {
namespace {

using Post = test::FakePeers::Post;

using zr::test::defaultRecord;

// A configuration with macros in two profiles, a remap and patterns.
std::unique_ptr<ConfigRecord> sampleRecord() {
    // Profile 1 is current and the keyboard mode is 1. Profile 0 has a remap, profile 1 has a
    // custom pattern key and an instance entry, and profiles 0 and 2 each hold one macro.
    auto record = defaultRecord();
    record->groupId = 1;
    record->keyboardMode = 1;
    record->groups[0].buttonInfo[10] = 0x2C;
    record->groups[1].light.customPattern[1][20] = 1;
    record->groups[1].instance[0][0] = {1, 0};
    for (int g : {0, 2}) {
        // The macro goes into slot 3 for profile 0 and slot 0 for profile 2, giving the two macro
        // images counted in the full download.
        MacroSlot& slot = record->groups[g].macros[g == 0 ? 3 : 0];
        slot.function = kFunctionMacro;
        slot.repeatCount = 1;  // the keyboard keeps at least one repetition
        slot.name[0] = u'A';
        slot.events[0] = {0, 0x04, 3};
        slot.events[1] = {1, 0x04, 3};
    }
    return record;
}

// One test's world. Members are declared in the order they depend on each other: library needs
// clock, and service needs library, peers, clock and diagnostics.
struct Rig {
    zr::test::TempFolder folder;
    test::ManualScheduler clock;
    test::ModelLibrary library{clock};
    test::FakePeers peers;
    test::FakeDiagnostics diagnostics;
    std::unique_ptr<HidService> service;

    Rig() {
        // The model library reads time from the manual clock, so its writeTimes can be compared
        // with the clock's Duration values in the pacing checks.
        library.clockNow = [this] { return clock.now(); };
        // The peers report the configuration and progress windows as open, so posts to those
        // titles are recorded.
        peers.windows = {std::string(names::kTitleConfig), std::string(names::kTitleProgress)};
        // The settings file is config.ini in the temporary folder, and the second folder ends in a
        // separator. The display tests expect picture paths under folder/OSD.
        service = std::make_unique<HidService>(library, peers, clock,
                                               ServiceFolders{folder / "config.ini", folder.path() / ""},
                                               [] { return VirtualKeyCodes::fromKeyCodeTable(); }, diagnostics);
    }
    std::filesystem::path settings() const { return folder / "config.ini"; }
    // Counts how many times the display program was started, whether or not the start succeeded.
    long displayStarts() const { return std::count(peers.started.begin(), peers.started.end(), names::kExeOsd); }
    // Returns each progress post to the progress window as a (phase, percent) pair taken from
    // wParam and lParam; any other message is skipped.
    std::vector<std::pair<std::int64_t, std::int64_t>> progress() const {
        std::vector<std::pair<std::int64_t, std::int64_t>> out;
        for (const Post& p : peers.postsTo(names::kTitleProgress))
            if (p.message == msg::kProgress) out.emplace_back(p.wParam, p.lParam);
        return out;
    }
    std::vector<std::uint8_t> sentKinds() const {
        std::vector<std::uint8_t> kinds;
        // Builds one kind number per written report from its first two bytes. For example, bytes 6
        // and 5 give 6*16+5 = 0x65, which the tests treat as SetProfile.
        for (const auto& w : library.writes) kinds.push_back(static_cast<std::uint8_t>(w.bytes[0] * 16 + w.bytes[1]));
        return kinds;
    }
    // The keyboard is plugged in before start, so start finds it. Settling then runs the arrival
    // handling, including the half-second delayed read.
    void connect() {
        library.plug();
        service->start();
        clock.settle();
    }
    // Stores the record and downloads it to the end.
    void download(const ConfigRecord& record) {
        ASSERT_TRUE(writeRecord(record, settings()));
        service->handleMessage(msg::kDownload, 0, 0);
        clock.settle();
    }
};

// The progress sequence a download is expected to post. It starts with (1,10). For each profile g
// there are twelve steps from 25g+10 in twos, then 25g+35. For g=0 that gives 10,12,...,32 and
// then 35; for g=2, under phase 3, it gives 60,...,82 and then 85. The sequence ends with (4,95)
// and (4,100), for 42 pairs in all.
std::vector<std::pair<std::int64_t, std::int64_t>> downloadProgress() {
    std::vector<std::pair<std::int64_t, std::int64_t>> expected{{1, 10}};
    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < 12; ++i) expected.emplace_back(g + 1, 25 * g + 10 + 2 * i);
        expected.emplace_back(g + 1, 25 * g + 35);
    }
    expected.emplace_back(4, 95);
    expected.emplace_back(4, 100);
    return expected;
}

TEST(HidService, StartBelievesTheKeyboardAbsentThenFollowsItsArrival) {
    // Profile 2 and mode 1 are set on the model before the service exists. The service should
    // learn them only from the read that follows the arrival.
    Rig rig;
    rig.peers.windows.insert(std::string(names::kTitleLantern));
    // The fake turns a start of "lantern" into an open lantern window.
    rig.peers.startOpens["lantern"] = std::string(names::kTitleLantern);
    rig.library.model.switchMode(1);
    rig.library.model.switchProfile(2);
    rig.clock.settle();  // nobody listens to these events yet
    rig.library.plug();
    rig.service->start();
    // Start closes the lantern window and then the configuration window, even with the keyboard
    // already present.
    EXPECT_EQ(rig.peers.posts.at(0), (Post{std::string(names::kTitleLantern), msg::kClose, 0, 0}));
    EXPECT_EQ(rig.peers.posts.at(1), (Post{std::string(names::kTitleConfig), msg::kClose, 0, 0}));
    rig.peers.posts.clear();
    // With the window gone, the arrival handling finds no lantern running and starts it.
    rig.peers.windows.erase(std::string(names::kTitleLantern));

    rig.clock.advance(Duration(0));
    EXPECT_EQ(readDevicePlug(rig.settings()), 1);
    EXPECT_EQ(rig.peers.started, std::vector<std::string>{"lantern"});
    EXPECT_TRUE(rig.library.writes.empty()) << "the settings are read only after half a second";

    // Duration counts milliseconds: at 499 ms nothing has been written, and the read happens at
    // 500.
    rig.clock.advance(Duration(499));
    EXPECT_TRUE(rig.library.writes.empty());
    rig.clock.settle();
    ASSERT_EQ(rig.library.writes.size(), 1u);
    EXPECT_EQ(rig.library.writes[0].deviceId, test::ModelLibrary::kReportId);
    // lParam packs mode and profile as mode*65536 + profile, so mode 1 with profile 2 gives 65538.
    EXPECT_EQ(rig.peers.postsTo(names::kTitleConfig),
              (std::vector<Post>{{std::string(names::kTitleConfig), msg::kUpload, 1, 1 * 65536 + 2}}));
    const auto stored = importConfiguration(rig.settings());
    EXPECT_EQ(stored.keyboardMode, 1);
    EXPECT_EQ(stored.groupId, 2);
    EXPECT_TRUE(rig.clock.idle()) << "nothing runs while nothing happens";
}

TEST(HidService, FirstDownloadAfterAnArrivalSendsEverythingPaced) {
    // The expected count below works out to 3 + 258 + 476 + 4 + 1 = 742 reports.
    Rig rig;
    rig.connect();
    const auto record = sampleRecord();
    ASSERT_TRUE(writeRecord(*record, rig.settings()));
    rig.library.writes.clear();
    rig.library.writeTimes.clear();

    const Duration begin = rig.clock.now();
    rig.service->handleMessage(msg::kDownload, 0, 0);
    rig.clock.settle();

    // Settings block 1 + 2; per profile key table 1 + 79 and two patterns
    // 2 × (1 + 2); two macro images 1 + 237; mode, profile, hot keys,
    // lighting; key levels only in custom mode; EndDownload.
    const std::size_t expected = 3 + 3 * (80 + 6) + 2 * 238 + 4 + 1;
    ASSERT_EQ(rig.library.writes.size(), expected);
    EXPECT_EQ(rig.progress(), downloadProgress());
    EXPECT_EQ(rig.peers.postsTo(names::kTitleProgress).back().message, msg::kClose);
    const auto& last = rig.library.writes.back().bytes;
    EXPECT_EQ(last[0], 6);
    EXPECT_EQ(last[1], 3) << "EndDownload comes last";
    EXPECT_EQ(rig.library.model.endDownloads(), 1);
    // Consecutive reports must be at least 10 ms apart, and the whole download must take no more
    // than 10 ms per report plus 1.
    for (std::size_t i = 1; i < rig.library.writeTimes.size(); ++i)
        ASSERT_GE(rig.library.writeTimes[i] - rig.library.writeTimes[i - 1], Duration(10)) << "report " << i;
    EXPECT_LE(rig.clock.now() - begin, Duration(10 * expected + 1));
    EXPECT_EQ(rig.library.model.badReports(), 0);
    EXPECT_TRUE(rig.clock.idle());
}

TEST(HidService, LaterDownloadsSendOnlyWhatChanged) {
    Rig rig;
    rig.connect();
    const auto record = sampleRecord();
    rig.download(*record);

    rig.library.writes.clear();
    rig.peers.posts.clear();
    // A second download of the same record sends only the five reports that are always sent, yet
    // posts the same progress steps as a full download.
    rig.download(*record);
    EXPECT_EQ(rig.library.writes.size(), 5u) << "mode, profile, hot keys, lighting, EndDownload";
    EXPECT_EQ(rig.progress(), downloadProgress());

    record->groups[1].macros[3].function = kFunctionMacro;
    record->groups[1].macros[3].events[0] = {0, 0x05, 1};
    rig.library.writes.clear();
    rig.download(*record);
    // Changing one macro in profile 1 resends only that profile's key table with its patterns and
    // the slot's macro image: 80 + 6 + 238 + 5 = 329 reports.
    EXPECT_EQ(rig.library.writes.size(), 80u + 6 + 238 + 5) << "profile 1's key table, patterns and slot 3";
}

TEST(HidService, KeyboardEventsAreHandledWhileADownloadRuns) {
    Rig rig;
    rig.connect();
    ASSERT_TRUE(writeRecord(*sampleRecord(), rig.settings()));
    rig.service->handleMessage(msg::kDownload, 0, 0);
    rig.clock.advance(Duration(100));
    ASSERT_TRUE(rig.service->busy());
    rig.peers.posts.clear();
    // At 100 ms the download is still running, and a profile change on the keyboard is still
    // forwarded to the configuration window straight away.
    rig.library.model.switchProfile(2);
    rig.clock.advance(Duration(0));
    EXPECT_EQ(rig.peers.postsTo(names::kTitleConfig),
              (std::vector<Post>{{std::string(names::kTitleConfig), msg::kProfileChanged, 0, 2}}));
    EXPECT_TRUE(rig.service->busy());
    rig.clock.settle();
}

TEST(HidService, UploadBringsTheKeyboardsConfigurationBack) {
    Rig rig;
    rig.connect();
    const auto record = sampleRecord();
    rig.download(*record);

    // The settings file is overwritten with defaults first, so the equality check below can pass
    // only if the upload read the values back from the keyboard.
    ASSERT_TRUE(writeRecord(*defaultRecord(), rig.settings()));
    rig.peers.posts.clear();
    rig.service->handleMessage(msg::kUpload, 0, 0);
    rig.clock.settle();
    EXPECT_EQ(rig.peers.postsTo(names::kTitleConfig).back(),
              (Post{std::string(names::kTitleConfig), msg::kUpload, 0, 0}));
    // The Windows key, which every key table sends as Left Ctrl, comes back unremapped as it went.
    EXPECT_TRUE(importConfiguration(rig.settings()) == *record);
    EXPECT_TRUE(rig.clock.idle()) << "the watchdog stops with the upload";
}

// A hand-edited settings file asks for a third pattern, a sixth effect and
// level 9; the keyboard gets values it knows, in its memory and in the
// lighting command alike.
TEST(HidService, LightingValuesTheKeyboardCannotTakeNeverReachIt) {
    // Profile 1 and the base lighting are both given values out of range. The checks read the
    // keyboard's memory at the settings block's normal lighting and at profile 1's key table
    // lighting.
    Rig rig;
    rig.connect();
    auto edited = defaultRecord();
    edited->keyboardMode = 1;
    edited->groupId = 1;
    for (LightBlock* light : {&edited->normalLight, &edited->groups[1].light}) {
        light->effectEnabled = 0;
        light->customIndex = 7;
        light->customLevel = 9;
        light->effectMode = 9;
    }
    rig.download(*edited);
    const std::uint8_t* fields[] = {rig.library.model.memory().data() + kSettingsFirst + offsetof(SettingsBlock, normalLight),
                                    rig.library.model.memory().data() + keyTableAddress(1) + offsetof(KeyTable, light)};
    for (const std::uint8_t* field : fields) {
        LightFields light;
        std::memcpy(&light, field, sizeof light);
        EXPECT_EQ(light.effect, kCustomPatternEffect);
        EXPECT_LE(light.effectMode, 4);
        EXPECT_LE(light.customLevel, 4);
        EXPECT_LE(light.customIndex, 1);
    }
    // The lighting report is found by its first two bytes, 6 and 8. Bytes 13, 17 and 18 are the
    // fields checked for clamping.
    const auto lighting = std::find_if(rig.library.writes.begin(), rig.library.writes.end(),
                                       [](const auto& w) { return w.bytes[0] == 6 && w.bytes[1] == 8; });
    ASSERT_NE(lighting, rig.library.writes.end());
    EXPECT_LE(lighting->bytes[13], 1) << "customIndex";
    EXPECT_LE(lighting->bytes[17], 4) << "customLevel";
    EXPECT_LE(lighting->bytes[18], 4) << "effectMode";
}

TEST(HidService, AnUnansweredUploadIsGivenUpAfterAHundredTicks) {
    // With no keyboard plugged in, the upload gets no answer at all.
    Rig rig;
    rig.service->start();
    rig.clock.settle();
    rig.service->handleMessage(msg::kUpload, 0, 0);
    // At 99,000 ms the upload is still pending. It is given up at 100,000 ms, so a tick here is
    // 1,000 ms.
    rig.clock.advance(Duration(99'000));
    EXPECT_TRUE(rig.peers.postsTo(names::kTitleConfig).size() == 1) << "only the start-up close so far";
    rig.clock.advance(Duration(1'000));
    EXPECT_EQ(rig.peers.postsTo(names::kTitleConfig).back(),
              (Post{std::string(names::kTitleConfig), msg::kUpload, msg::kUploadEnded, msg::kTransferUnanswered}));
    EXPECT_TRUE(rig.clock.idle());
}

// How a read that stalls ends: the end says why nothing was stored, whatever
// else rewrote the settings file meanwhile, and a keyboard that left and came
// back between two looks still counts as gone.
TEST(HidService, AStalledUploadEndsSayingWhyNothingWasStored) {
    // Each case runs in a fresh Rig. endsWithin bounds how long after the meanwhile step the end
    // post may come.
    struct Case {
        const char* name;
        std::function<void(Rig&)> meanwhile;
        std::int64_t outcome;
        Duration endsWithin;
    };
    const Case cases[] = {
        {"the keyboard stops answering", [](Rig&) {}, msg::kTransferUnanswered, Duration(100'000)},
        {"a keyboard event rewrites the settings", [](Rig& rig) { rig.service->handleMessage(msg::kKeyboardEvent, 177, 0); },
         msg::kTransferUnanswered, Duration(100'000)},
        {"the keyboard leaves", [](Rig& rig) { rig.library.unplug(); }, msg::kTransferInterrupted, Duration(1'000)},
        {"the keyboard leaves and comes back at once",
         [](Rig& rig) {
             rig.library.unplug();
             rig.library.plug();
         },
         msg::kTransferInterrupted, Duration(1'000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.connect();
        // The model stops answering reads, so the upload stalls.
        rig.library.answering = false;
        rig.service->handleMessage(msg::kUpload, 0, 0);
        // The upload has been stalled for 2 seconds before the case's event happens.
        rig.clock.advance(Duration(2'000));
        rig.peers.posts.clear();
        c.meanwhile(rig);
        const Duration from = rig.clock.now();
        rig.clock.settle();
        const std::vector<Post> toConfig = rig.peers.postsTo(names::kTitleConfig);
        ASSERT_FALSE(toConfig.empty());
        EXPECT_EQ(toConfig.back(), (Post{std::string(names::kTitleConfig), msg::kUpload, msg::kUploadEnded, c.outcome}));
        EXPECT_LE(rig.clock.now() - from, c.endsWithin);
    }
}

// With no keyboard nothing is written, but the full progress sequence is still posted so the
// progress window runs to its end.
TEST(HidService, ADownloadWithoutKeyboardStillCompletes) {
    Rig rig;
    rig.service->start();
    rig.clock.settle();
    rig.service->handleMessage(msg::kDownload, 0, 0);
    rig.clock.settle();
    EXPECT_TRUE(rig.library.writes.empty());
    EXPECT_EQ(rig.progress(), downloadProgress());
}

TEST(HidService, RemovalClosesTrayThenConfiguration) {
    Rig rig;
    rig.connect();
    rig.peers.windows.insert(std::string(names::kTitleLantern));
    rig.peers.posts.clear();
    rig.library.unplug();
    rig.clock.settle();
    // On removal the lantern window is closed before the configuration window, and the device plug
    // flag in the settings file drops to 0.
    EXPECT_EQ(rig.peers.posts, (std::vector<Post>{{std::string(names::kTitleLantern), msg::kClose, 0, 0},
                                                  {std::string(names::kTitleConfig), msg::kClose, 0, 0}}));
    EXPECT_EQ(readDevicePlug(rig.settings()), 0);
}

TEST(HidService, KeyEventsUpdateRecordFileConfigurationAndDisplay) {
    Rig rig;
    rig.connect();
    rig.peers.windows.insert(std::string(names::kTitleOsd));
    rig.peers.posts.clear();

    // Event code 177 selects profile 1. The profile is sent to the configuration window as 1,
    // while the picture file counts from one: Profile_2.png.
    rig.service->keyboardEvent(177);
    EXPECT_EQ(importConfiguration(rig.settings()).groupId, 1);
    EXPECT_EQ(rig.peers.posts.back(), (Post{std::string(names::kTitleConfig), msg::kProfileChanged, 0, 1}));
    EXPECT_EQ(rig.peers.pictures.back(), (rig.folder.path() / "OSD" / "Profile_2.png").string());

    rig.service->keyboardEvent(200);
    EXPECT_EQ(rig.peers.pictures.back(), (rig.folder.path() / "OSD" / "Macro-G9.png").string());
    rig.service->keyboardEvent(250);
    // Code 250 is expected to produce just the OSD folder path with no file name.
    EXPECT_EQ(rig.peers.pictures.back(), (rig.folder.path() / "OSD" / "").string());
}

// The switch that lantern asks for does what the keyboard's own profile key
// does, after telling the keyboard.
TEST(HidService, ASwitchRequestActsAsTheKeyboardsProfileKey) {
    // The switch is expected to send exactly one report, of kind 0x65. It must also update the
    // service's record, the settings file, the configuration window and the display.
    Rig rig;
    rig.connect();
    rig.peers.windows.insert(std::string(names::kTitleOsd));
    rig.peers.posts.clear();
    rig.library.writes.clear();

    rig.service->handleMessage(msg::kSwitchProfile, 0, 2);
    rig.clock.settle();
    EXPECT_EQ(rig.library.model.groupId(), 2);
    EXPECT_EQ(rig.sentKinds(), std::vector<std::uint8_t>{0x65}) << "one SetProfile report";
    EXPECT_EQ(rig.service->record().groupId, 2);
    EXPECT_EQ(importConfiguration(rig.settings()).groupId, 2);
    EXPECT_EQ(rig.peers.postsTo(names::kTitleConfig),
              (std::vector<Post>{{std::string(names::kTitleConfig), msg::kProfileChanged, 0, 2}}));
    EXPECT_EQ(rig.peers.pictures, std::vector<std::string>{(rig.folder.path() / "OSD" / "Profile_3.png").string()});

    // The profile in force, and numbers that name no profile, change nothing.
    for (const std::int64_t profile : {2, 3, -1, 255, 65536 + 1}) rig.service->handleMessage(msg::kSwitchProfile, 0, profile);
    rig.clock.settle();
    EXPECT_EQ(rig.library.writes.size(), 1u);
    EXPECT_EQ(rig.peers.postsTo(names::kTitleConfig).size(), 1u);
    EXPECT_EQ(rig.peers.pictures.size(), 1u);
}

TEST(HidService, ASwitchRequestWaitsForADownloadOrAReadToEnd) {
    Rig rig;
    rig.connect();
    ASSERT_TRUE(writeRecord(*sampleRecord(), rig.settings()));
    rig.service->handleMessage(msg::kDownload, 0, 0);
    rig.clock.advance(Duration(100));
    // The request made 100 ms into the download is applied only after EndDownload. Byte 12 of that
    // last report carries profile 0.
    rig.service->handleMessage(msg::kSwitchProfile, 0, 0);
    rig.clock.settle();
    const auto& last = rig.library.writes.back().bytes;
    EXPECT_EQ(last[0] * 16 + last[1], 0x65) << "after the download's EndDownload";
    EXPECT_EQ(last[12], 0);
    EXPECT_EQ(rig.library.model.groupId(), 0);
    EXPECT_EQ(importConfiguration(rig.settings()).groupId, 0);

    // During an upload the request waits for its end; the latest request wins.
    rig.peers.posts.clear();
    rig.service->handleMessage(msg::kUpload, 0, 0);
    rig.clock.advance(Duration(30));
    // Both requests arrive during the upload. Only one kProfileChanged follows the upload's end
    // post, and it names profile 2.
    rig.service->handleMessage(msg::kSwitchProfile, 0, 1);
    rig.service->handleMessage(msg::kSwitchProfile, 0, 2);
    rig.clock.settle();
    std::vector<std::uint32_t> configMessages;
    for (const Post& p : rig.peers.postsTo(names::kTitleConfig)) configMessages.push_back(p.message);
    EXPECT_EQ(configMessages, (std::vector<std::uint32_t>{msg::kUpload, msg::kProfileChanged}));
    EXPECT_EQ(rig.library.model.groupId(), 2);
    EXPECT_EQ(importConfiguration(rig.settings()).groupId, 2);
}

TEST(HidService, ASwitchRequestRightAfterAnArrivalWaitsForTheArrivalsRead) {
    Rig rig;
    rig.library.plug();
    rig.service->start();
    rig.clock.advance(Duration(0));
    ASSERT_EQ(readDevicePlug(rig.settings()), 1);
    // At this point the arrival is handled but its read, due at 500 ms, has not run. The
    // SetProfile report must come after that read.
    rig.service->handleMessage(msg::kSwitchProfile, 0, 1);
    rig.clock.settle();
    EXPECT_EQ(rig.sentKinds().back(), 0x65) << "SetProfile after the read of profile and mode";
    EXPECT_EQ(rig.library.model.groupId(), 1);
    EXPECT_EQ(importConfiguration(rig.settings()).groupId, 1);
}

TEST(HidService, ASwitchRequestWithoutKeyboardChangesNothing) {
    Rig rig;
    rig.service->start();
    rig.clock.settle();
    rig.peers.posts.clear();
    // Without a keyboard the switch changes neither the record nor the configuration window.
    rig.service->handleMessage(msg::kSwitchProfile, 0, 2);
    rig.clock.settle();
    EXPECT_EQ(rig.service->record().groupId, 0);
    EXPECT_TRUE(rig.peers.postsTo(names::kTitleConfig).empty());
}

TEST(HidService, ASwitchRequestDuringAnUnansweredUploadFollowsTheWatchdog) {
    Rig rig;
    rig.connect();
    rig.library.answering = false;
    rig.service->handleMessage(msg::kUpload, 0, 0);
    // The switch waits behind an upload that gets no answer.
    rig.service->handleMessage(msg::kSwitchProfile, 0, 1);
    rig.clock.advance(Duration(50'000));
    EXPECT_EQ(rig.service->record().groupId, 0);
    rig.library.answering = true;
    // At 110,000 ms the watchdog has already given up the upload at 100,000, so the waiting switch
    // has run with the keyboard answering again.
    rig.clock.advance(Duration(60'000));
    EXPECT_EQ(rig.library.model.groupId(), 1) << "switched once the upload was given up";
    EXPECT_EQ(importConfiguration(rig.settings()).groupId, 1);
}

TEST(HidService, RecordedPatternIsReadBackAndSelected) {
    Rig rig;
    rig.connect();
    // Mode 1 with profile 2 is made current, so the recorded pattern lands in profile 2's
    // lighting.
    rig.library.model.switchMode(1);
    rig.library.model.switchProfile(2);
    rig.clock.settle();
    rig.peers.posts.clear();

    std::uint8_t keys[kKeyCount] = {};
    keys[5] = keys[60] = 1;
    // Keys 5 and 60 are recorded into pattern 1. The service stores the pattern with effects off
    // and pattern 1 selected, then posts kUpload with wParam 4 and lParam 1.
    rig.library.model.recordPattern(1, keys);
    rig.clock.settle();
    const ConfigRecord stored = importConfiguration(rig.settings());
    EXPECT_EQ(stored.groups[2].light.effectEnabled, 0);
    EXPECT_EQ(stored.groups[2].light.customIndex, 1);
    EXPECT_EQ(stored.groups[2].light.customPattern[1][60], 1);
    EXPECT_EQ(rig.peers.postsTo(names::kTitleConfig).back(),
              (Post{std::string(names::kTitleConfig), msg::kUpload, 4, 1}));
}

// The posts to the progress window and the configuration program, in the
// order they left, as "title message wParam lParam" lines.
std::vector<std::string> transferPosts(const test::FakePeers& peers) {
    // Messages appear as decimal numbers, so the expected lines below give them as numbers too.
    std::vector<std::string> lines;
    for (const Post& p : peers.posts) {
        if (p.title != names::kTitleProgress && p.title != names::kTitleConfig) continue;
        lines.push_back((p.title == names::kTitleProgress ? "progress " : "config ") + std::to_string(p.message) + " " +
                        std::to_string(p.wParam) + " " + std::to_string(p.lParam));
    }
    return lines;
}

TEST(HidService, UploadEndsAfterItsLastProgress) {
    Rig rig;
    rig.connect();
    auto record = defaultRecord();
    MacroSlot& slot = record->groups[2].macros[0];
    slot.function = kFunctionMacro;
    slot.repeatCount = 1;
    slot.events[0] = {0, 0x04, 3};
    rig.download(*record);
    rig.peers.posts.clear();

    rig.service->handleMessage(msg::kUpload, 0, 0);
    rig.clock.settle();

    // The expected upload progress has phase 1 at 11 to 19, phases 2 and 3 at 0..22 and 25..47 in
    // twos, and phase 4 at 52..72. That makes 44 progress posts, and the single configuration post
    // must come after all of them.
    std::vector<std::string> expected;
    auto progress = [&](int phase, int percent) {
        expected.push_back("progress 2945 " + std::to_string(phase) + " " + std::to_string(percent));
    };
    for (int p = 0; p < 3; ++p) progress(1, p + 11);
    for (int n = 14; n <= 19; ++n) progress(1, n);
    for (int i = 0; i < 12; ++i) progress(2, 2 * i);
    for (int i = 0; i < 12; ++i) progress(3, 25 + 2 * i);
    for (int i = 1; i < 12; ++i) progress(4, 50 + 2 * i);
    expected.push_back("config 1275 0 0");
    EXPECT_EQ(transferPosts(rig.peers), expected);
    EXPECT_EQ(importConfiguration(rig.settings()).groups[2].macros[0].events[0].key, 0x04);
}

TEST(HidService, RemovalDuringADownloadWaitsForTheDownloadsEnd) {
    Rig rig;
    rig.connect();
    rig.peers.windows.insert(std::string(names::kTitleLantern));
    ASSERT_TRUE(writeRecord(*sampleRecord(), rig.settings()));
    rig.service->handleMessage(msg::kDownload, 0, 0);
    rig.clock.advance(Duration(500));
    rig.peers.posts.clear();
    // The keyboard leaves 500 ms into the download. The plug flag stays 1 until the download has
    // finished.
    rig.library.unplug();
    rig.clock.advance(Duration(0));
    EXPECT_EQ(readDevicePlug(rig.settings()), 1) << "the removal waits for the download";
    const Duration removedAt = rig.clock.now();
    rig.clock.settle();
    // At most the gap after the report on its way and the pause before the last progress.
    EXPECT_LE(rig.clock.now() - removedAt, Duration(11)) << "reports for a departed keyboard take no time";

    const auto& posts = rig.peers.posts;
    ASSERT_GE(posts.size(), 4u);
    // The last four posts are the final progress, the progress window's close with
    // kTransferInterrupted in lParam, and then the removal's two closes.
    const std::vector<Post> tail(posts.end() - 4, posts.end());
    EXPECT_EQ(tail, (std::vector<Post>{{std::string(names::kTitleProgress), msg::kProgress, 4, 100},
                                       {std::string(names::kTitleProgress), msg::kClose, 0, msg::kTransferInterrupted},
                                       {std::string(names::kTitleLantern), msg::kClose, 0, 0},
                                       {std::string(names::kTitleConfig), msg::kClose, 0, 0}}));
    EXPECT_EQ(readDevicePlug(rig.settings()), 0);
}

// The end of a download says whether the keyboard was there all along; an
// unplug and replug between two looks at the settings file is not missed.
TEST(HidService, TheEndOfADownloadSaysWhetherItReachedTheKeyboardWhole) {
    // connected chooses between connect() and a bare start. The outcome is the lParam of the
    // progress window's final close post.
    struct Case {
        const char* name;
        bool connected;
        std::function<void(Rig&)> meanwhile;
        std::int64_t outcome;
    };
    const Case cases[] = {
        {"the keyboard stays", true, [](Rig&) {}, msg::kTransferWhole},
        {"the keyboard leaves", true, [](Rig& rig) { rig.library.unplug(); }, msg::kTransferInterrupted},
        {"the keyboard leaves and comes back at once", true,
         [](Rig& rig) {
             rig.library.unplug();
             rig.library.plug();
         },
         msg::kTransferInterrupted},
        {"no keyboard at all", false, [](Rig&) {}, msg::kTransferInterrupted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        if (c.connected) rig.connect();
        else rig.service->start();
        ASSERT_TRUE(writeRecord(*sampleRecord(), rig.settings()));
        rig.service->handleMessage(msg::kDownload, 0, 0);
        // The meanwhile event happens 300 ms into the download.
        rig.clock.advance(Duration(300));
        c.meanwhile(rig);
        rig.clock.settle();
        const std::vector<Post> toProgress = rig.peers.postsTo(names::kTitleProgress);
        ASSERT_FALSE(toProgress.empty());
        EXPECT_EQ(toProgress.back(), (Post{std::string(names::kTitleProgress), msg::kClose, 0, c.outcome}));
    }
}

TEST(HidService, ADownloadRequestedDuringADownloadFollowsTheArrivalsBeforeIt) {
    // A full download first, so that a later download with no changes would resend nothing on its
    // own.
    Rig rig;
    rig.connect();
    const auto record = sampleRecord();
    rig.download(*record);
    record->groups[0].macros[5].function = kFunctionMacro;
    record->groups[0].macros[5].events[0] = {0, 0x05, 1};
    ASSERT_TRUE(writeRecord(*record, rig.settings()));
    rig.service->handleMessage(msg::kDownload, 0, 0);
    rig.clock.advance(Duration(200));
    rig.library.unplug();
    rig.library.plug();
    // An unplug and replug while the second download runs. The third download has no changes in
    // the settings but follows that arrival.
    rig.clock.advance(Duration(0));
    rig.library.writes.clear();
    rig.service->handleMessage(msg::kDownload, 0, 0);  // nothing changed, but a keyboard arrived meanwhile
    rig.clock.settle();
    // The filter matches reports whose leading bytes identify profile 0's key table, as the
    // message says. Exactly one such report is expected.
    const auto keyTables = std::count_if(rig.library.writes.begin(), rig.library.writes.end(), [](const auto& w) {
        return w.bytes[0] == 7 && w.bytes[1] == 2 && w.bytes[4] == 0 && w.bytes[5] == 0x20 && w.bytes[6] == 0;
    });
    EXPECT_EQ(keyTables, 1) << "the download after the arrival sends profile 0's key table again";
}

TEST(HidService, LightingEventsInGameModeRewriteTheGroupSections) {
    // Codes 208..214 and 217..221 change a group's lighting in game mode,
    // also a level that an effect without levels does not store.
    for (const int code : {208, 212, 213, 214, 217, 219, 221}) {
        SCOPED_TRACE("code " + std::to_string(code));
        Rig rig;
        rig.connect();
        auto record = defaultRecord();
        record->keyboardMode = 1;
        record->groups[0].light.effectMode = 3;
        rig.download(*record);
        auto other = std::make_unique<ConfigRecord>(*record);
        // Another writer changes profile 2 in the settings file after the download. The event's
        // write must leave that change in place.
        other->groups[2].buttonInfo[5] = 0x10;  // written by someone else meanwhile
        ASSERT_TRUE(writeRecord(*other, rig.settings()));

        rig.service->keyboardEvent(static_cast<std::uint8_t>(code));
        const ConfigRecord stored = importConfiguration(rig.settings());
        EXPECT_EQ(stored.groups[2].buttonInfo[5], 0x10) << "what someone else wrote stays";
        // Profile 0's lighting in the file must match byte for byte the service's own record after
        // the event.
        EXPECT_TRUE(std::memcmp(&stored.groups[0].light, &rig.service->record().groups[0].light,
                                sizeof(LightBlock)) == 0)
            << "the event's change reaches the group section";
    }
}

TEST(HidService, AnEventKeepsWhatWasWrittenToTheSettingsSinceTheDownload) {
    // An import that was not applied yet: the profile key changes the profile
    // in it and nothing else.
    Rig rig;
    // The settings file gets an import that the keyboard never received, with the plug flag set.
    rig.connect();
    rig.download(*defaultRecord());
    auto imported = defaultRecord();
    imported->osdEnabled = 0;
    imported->normalLight.effectMode = 4;
    imported->normalLight.effectLevel[1] = 3;
    imported->groups[1].macros[3].function = kFunctionDisabled;
    ASSERT_TRUE(writeRecord(*imported, rig.settings()));
    ASSERT_TRUE(writeDevicePlug(rig.settings(), 1));

    rig.service->keyboardEvent(177);
    auto expected = std::make_unique<ConfigRecord>(*imported);
    expected->groupId = 1;
    EXPECT_TRUE(importConfiguration(rig.settings()) == *expected);
    EXPECT_EQ(readDevicePlug(rig.settings()), 1);
    EXPECT_EQ(rig.service->record().groupId, 1) << "the service's own record takes the change too";
    // The service's own record keeps osdEnabled 1 from the download, not the 0 from the import.
    EXPECT_EQ(rig.service->record().osdEnabled, 1);
}

TEST(HidService, PostedArrivalAndRemovalNoticesActLikeTheDevices) {
    Rig rig;
    rig.peers.startOpens["lantern"] = std::string(names::kTitleLantern);
    rig.service->start();
    rig.clock.settle();
    rig.peers.posts.clear();

    // A posted presence of 1 does what an arrival does: it sets the plug flag and starts lantern.
    rig.service->handleMessage(msg::kDevicePresence, 0, 1);
    EXPECT_EQ(readDevicePlug(rig.settings()), 1);
    EXPECT_EQ(rig.peers.started, std::vector<std::string>{"lantern"});
    // kReadDone from outside must produce no posts at all.
    rig.service->handleMessage(msg::kReadDone, 1, 0);  // the report layer's own notice is not taken from outside
    rig.clock.settle();
    EXPECT_TRUE(rig.peers.posts.empty());

    rig.service->handleMessage(msg::kDevicePresence, 0, 0);
    EXPECT_EQ(readDevicePlug(rig.settings()), 0);
    EXPECT_EQ(rig.peers.posts, (std::vector<Post>{{std::string(names::kTitleLantern), msg::kClose, 0, 0},
                                                  {std::string(names::kTitleConfig), msg::kClose, 0, 0}}));
}

TEST(HidService, EventsWaitingForTheDisplaysStartAreShownInOrder) {
    Rig rig;
    rig.connect();
    // Starting OSD_PNG opens the display window, but only when the clock runs the start.
    rig.peers.startOpens["OSD_PNG"] = std::string(names::kTitleOsd);
    // Event 176 starts the display. Event 185, 100 ms later, waits for it, and both pictures then
    // arrive in order with a single start.
    rig.service->keyboardEvent(176);
    rig.clock.advance(Duration(100));
    rig.service->keyboardEvent(185);
    rig.clock.settle();
    const auto osd = rig.folder.path() / "OSD";
    EXPECT_EQ(rig.peers.pictures,
              (std::vector<std::string>{(osd / "Profile_1.png").string(), (osd / "Gamming_mode.png").string()}));
    EXPECT_EQ(rig.displayStarts(), 1);

    rig.service->keyboardEvent(177);
    EXPECT_EQ(rig.peers.pictures.back(), (osd / "Profile_2.png").string()) << "a running display gets each path at once";
}

TEST(HidService, EachEventTriesToStartAMissingDisplayItself) {
    Rig rig;
    rig.connect();
    rig.service->keyboardEvent(176);
    rig.clock.advance(Duration(100));
    // By 2,400 ms only the first event's five attempts have run. The second event's five come
    // after them, not alongside them.
    rig.service->keyboardEvent(177);
    rig.clock.advance(Duration(2'300));
    EXPECT_EQ(rig.displayStarts(), 5) << "five starts, half a second apart, for the first event";
    rig.clock.settle();
    EXPECT_EQ(rig.displayStarts(), 10) << "and five more for the second";
    EXPECT_TRUE(rig.peers.pictures.empty());
    EXPECT_TRUE(rig.clock.idle());
}

TEST(HidService, WritesADebugLinePairForEveryInputReport) {
    Rig rig;
    rig.connect();
    // Opening the keyboard writes one debug line naming device id 7 and its usage values.
    EXPECT_EQ(rig.diagnostics.debugLines.at(0), "MONITOROPEN:dwDeviceID=7,usage:0x6,uagePage:0x1\n");
    rig.diagnostics.debugLines.clear();
    rig.library.model.switchProfile(1);
    rig.clock.settle();
    ASSERT_EQ(rig.diagnostics.debugLines.size(), 2u);
    EXPECT_TRUE(rig.diagnostics.debugLines[0].starts_with("ID:0x9,pBuffer=0x")) << rig.diagnostics.debugLines[0];
    EXPECT_TRUE(rig.diagnostics.debugLines[0].ends_with(" , Length=0x40\n")) << rig.diagnostics.debugLines[0];
    // The second line of the pair is the report's first eight bytes in lowercase hexadecimal. Here
    // b1 is 177, the profile 1 code used by keyboardEvent elsewhere.
    EXPECT_EQ(rig.diagnostics.debugLines[1], "08 00 b1 00 00 00 00 00\n");
    EXPECT_TRUE(rig.diagnostics.errors.empty());
}

TEST(HidService, AFailedSettingsWriteIsReportedOnceWithItsReason) {
    Rig rig;
    // A directory at the settings path makes every write of the settings file fail.
    std::filesystem::create_directory(rig.settings());  // no file can take its place
    rig.connect();
    rig.service->keyboardEvent(177);
    rig.service->keyboardEvent(178);
    // Two failing writes give one error line, which names the path and the system's reason text.
    ASSERT_EQ(rig.diagnostics.errors.size(), 1u);
    EXPECT_NE(rig.diagnostics.errors[0].find(rig.settings().string()), std::string::npos) << rig.diagnostics.errors[0];
    EXPECT_NE(rig.diagnostics.errors[0].find("Is a directory"), std::string::npos) << rig.diagnostics.errors[0];

    std::filesystem::remove(rig.settings());
    // A successful write in between resets the reporting, so the failure during the upload below
    // is reported again.
    rig.service->keyboardEvent(176);
    EXPECT_EQ(importConfiguration(rig.settings()).groupId, 0);
    std::filesystem::remove(rig.settings());
    std::filesystem::create_directory(rig.settings());
    rig.service->handleMessage(msg::kUpload, 0, 0);
    rig.clock.settle();
    EXPECT_EQ(rig.diagnostics.errors.size(), 2u) << "a new failure after a success is reported again";
}

TEST(OsdDisplay, StartsTheDisplayUpToFiveTimesWithoutBlocking) {
    test::ManualScheduler clock;
    test::FakePeers peers;
    // Each show attempts the start. Attempts run at 0, 500, 1,000, 1,500 and 2,000 ms, with none
    // after the fifth, and show returns without waiting.
    OsdDisplay osd(peers, clock);
    osd.show("/p/a.png");
    EXPECT_EQ(peers.started.size(), 1u);
    clock.advance(Duration(2'000));
    EXPECT_EQ(peers.started.size(), 5u);
    clock.settle();
    EXPECT_EQ(peers.started.size(), 5u);
    EXPECT_TRUE(peers.pictures.empty());

    peers.startOpens["OSD_PNG"] = std::string(names::kTitleOsd);
    // Once the display can start, two pictures shown one after the other both reach it, in order.
    osd.show("/p/b.png");
    osd.show("/p/c.png");
    clock.settle();
    EXPECT_EQ(peers.pictures, (std::vector<std::string>{"/p/b.png", "/p/c.png"}));
}

TEST(OsdDisplay, ABurstWhileTheDisplayCannotStartIsFoldedIntoItsLatestPicture) {
    test::ManualScheduler clock;
    test::FakePeers peers;
    OsdDisplay osd(peers, clock);
    // Forty pictures are queued while nothing can start. Only kMostWaiting of them arrive, and the
    // first and the latest are among them.
    for (int i = 0; i < 40; ++i) osd.show("/p/" + std::to_string(i) + ".png");
    peers.startOpens["OSD_PNG"] = std::string(names::kTitleOsd);
    clock.settle();
    ASSERT_EQ(peers.pictures.size(), OsdDisplay::kMostWaiting);
    EXPECT_EQ(peers.pictures.front(), "/p/0.png");
    EXPECT_EQ(peers.pictures.back(), "/p/39.png");
}

}  // namespace
}  // namespace zr::hid
