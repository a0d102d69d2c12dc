/*
 * Checks how the front application is matched to a keyboard profile and how the rules for it are
 * kept. An ActiveApplication holds an executable and two window-class strings; profileFor tries
 * the executable first and the class strings after, skipping launcher executables, and
 * applicationOfAppId turns a Wayland app id into such an application. AutoProfileSwitcher is fed
 * activated and rulesChanged calls in order and answers with a profile only when a switch is due.
 * The file tests write the rules into an [AutoProfile] section after the record in a config.ini of
 * their own folder, and read them back.
 */
#include "core/auto_profile.hpp"
#include "core/auto_profile_match.hpp"

#include "core/config_files.hpp"
#include "core/settings_file.hpp"
#include "tests/support/default_record.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace zr {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// Four switched-on rules over profiles 0 to 2; the mixed-case Firefox shows that matching ignores
// case.
AutoProfileRules sampleRules() {
    AutoProfileRules rules;
    rules.enabled = true;
    rules.set("supertuxkart", 1);
    rules.set("game.exe", 2);
    rules.set("steam_app_570", 1);
    rules.set("Firefox", 0);
    return rules;
}

TEST(AutoProfileMatch, RulesFindTheApplicationByExecutableThenWindowClass) {
    struct Case {
        const char* what;
        ActiveApplication application;
        std::optional<int> otherApplications;
        std::optional<int> expected;
    };
    // otherApplications is the profile for applications without a rule; nullopt keeps the current
    // profile.
    const Case cases[] = {
        {"executable", {"supertuxkart", "supertuxkart", "SuperTuxKart"}, std::nullopt, 1},
        {"executable before class", {"supertuxkart", "firefox", "firefox"}, std::nullopt, 1},
        {"class when the executable has no rule", {"firefox-bin", "Navigator", "firefox"}, std::nullopt, 0},
        {"names ignore case", {"SuperTuxKart", "", ""}, std::nullopt, 1},
        {"wine runs a game: its class", {"wine64-preloader", "game.exe", "game.exe"}, std::nullopt, 2},
        {"newer wine without preloader", {"wine", "game.exe", "game.exe"}, std::nullopt, 2},
        {"proton under the steam runtime", {"wine64-preloader", "steam_app_570", "steam_app_570"}, std::nullopt, 1},
        {"a rule named after the launcher never matches it", {"wine64", "other.exe", "other.exe"}, std::nullopt,
         std::nullopt},
        {"unknown executable: the class", {"", "game.exe", "game.exe"}, std::nullopt, 2},
        {"no rule keeps the profile", {"xterm", "xterm", "XTerm"}, std::nullopt, std::nullopt},
        {"no rule takes the default", {"xterm", "xterm", "XTerm"}, 2, 2},
        {"a rule wins over the default", {"supertuxkart", "", ""}, 0, 1},
    };
    for (const Case& c : cases) {
        AutoProfileRules rules = sampleRules();
        // A rule named after the launcher itself: with wine64 as the executable, only the class
        // other.exe is looked up, which has no rule, so the case gives nullopt.
        rules.set("wine64", 2);
        rules.otherApplications = c.otherApplications;
        EXPECT_EQ(profileFor(rules, c.application), c.expected) << c.what;
    }
}

TEST(AutoProfileMatch, AWaylandAppIdStandsForTheWindowClass) {
    struct Case {
        const char* appId;
        std::optional<int> expected;
    };
    // my.game.exe matches whole for 3, so neither the exe rule nor the 3 rule, both for profile 1,
    // ever applies.
    const Case cases[] = {
        {"supertuxkart", 1},     // SDL names its windows after the executable
        {"FIREFOX", 0},          // names ignore case
        {"org.kde.dolphin", 2},  // the program's own name ends the reverse-domain id
        {"org.mozilla.firefox", 0},
        {"game.exe", 2},         // a Wine window under XWayland: its X class
        {"my.game.exe", 3},      // the whole class, never its "exe"
        {"steam_app_570", 1},
        {"Racer 1.2.3", std::nullopt},  // a version number is no domain
        {"org..dolphin", std::nullopt},
        {"", std::nullopt},
    };
    AutoProfileRules rules = sampleRules();
    rules.set("dolphin", 2);
    rules.set("my.game.exe", 3);
    rules.set("exe", 1);
    rules.set("3", 1);
    for (const Case& c : cases) EXPECT_EQ(profileFor(rules, applicationOfAppId(c.appId)), c.expected) << c.appId;
    // The name of an app-id application is the whole id, not its last part.
    EXPECT_EQ(applicationName(applicationOfAppId("org.kde.dolphin")), "org.kde.dolphin");
}

TEST(AutoProfileMatch, LaunchersNameTheirApplicationByWindowClass) {
    // Versioned wine and python names count as launchers; a longer name that only starts with wine
    // does not.
    EXPECT_TRUE(isLauncher("wine64-preloader"));
    EXPECT_TRUE(isLauncher("wine-9.0"));
    EXPECT_TRUE(isLauncher("python3.11"));
    EXPECT_TRUE(isLauncher("reaper"));
    EXPECT_FALSE(isLauncher("winecfg-helper-game"));
    EXPECT_FALSE(isLauncher("supertuxkart"));
    // The executable names the application unless it is a launcher; then the class does, and with
    // the first two empty the third string is taken.
    EXPECT_EQ(applicationName({"supertuxkart", "stk", "STK"}), "supertuxkart");
    EXPECT_EQ(applicationName({"wine64-preloader", "game.exe", "Game.exe"}), "game.exe");
    EXPECT_EQ(applicationName({"", "", "Only"}), "Only");
}

TEST(AutoProfileMatch, TheSwitcherNeverUndoesTheUsersChoiceWhileTheApplicationStays) {
    // The switcher remembers the front application even while off, so turning the rules on answers
    // 1 for the game already in front.
    AutoProfileSwitcher switcher;
    const ActiveApplication game{"supertuxkart", "stk", "STK"};
    const ActiveApplication terminal{"xterm", "xterm", "XTerm"};
    EXPECT_EQ(switcher.activated(game), std::nullopt) << "off by default";
    EXPECT_EQ(switcher.rulesChanged(sampleRules()), 1) << "turning the rules on applies them to the front";
    EXPECT_EQ(switcher.rulesChanged(sampleRules()), std::nullopt) << "the file changed, the rules did not";
    EXPECT_EQ(switcher.activated(game), std::nullopt) << "another window of the same application";
    // The terminal has no rule and there is no default, so the profile stays; coming back to the
    // game is a change of application and switches again.
    EXPECT_EQ(switcher.activated(terminal), std::nullopt) << "keep";
    EXPECT_EQ(switcher.activated(game), 1) << "back to the game: switch again";

    // Switched off, no activation gives a profile.
    AutoProfileRules off = sampleRules();
    off.enabled = false;
    EXPECT_EQ(switcher.rulesChanged(off), std::nullopt);
    EXPECT_EQ(switcher.activated(terminal), std::nullopt);
    EXPECT_EQ(switcher.activated(game), std::nullopt);
}

TEST(AutoProfileRules, AddingReplacesTheApplicationsRuleAndRemovingIgnoresCase) {
    AutoProfileRules rules = sampleRules();
    // Another spelling of game.exe replaces its rule, keeps its first spelling and leaves four
    // rules; removing ignores case, and a second remove finds nothing.
    rules.set("GAME.EXE", 0);
    ASSERT_EQ(rules.rules.size(), 4u);
    EXPECT_EQ(rules.find("game.exe")->profile, 0);
    EXPECT_EQ(rules.find("game.exe")->application, "game.exe") << "the first spelling stays";
    EXPECT_TRUE(rules.remove("FIREFOX"));
    EXPECT_FALSE(rules.remove("firefox"));
    EXPECT_EQ(rules.rules.size(), 3u);
}

TEST(AutoProfileRules, ApplicationNamesAreCheckedBeforeTheyAreStored) {
    for (const char* good : {"game.exe", "Steam Game", "spiel-ä"}) EXPECT_TRUE(validApplicationName(good)) << good;
    // Empty names, a leading or trailing space, a line break, raw high bytes and 256 characters
    // are all refused.
    for (std::string bad : {std::string(), std::string(" lead"), std::string("trail "), std::string("a\nb"),
                            std::string("\xFF\xFE"), std::string(256, 'x')})
        EXPECT_FALSE(validApplicationName(bad)) << bad;
}

TEST(AutoProfileRules, StoredInTheirOwnSectionBesideTheRecord) {
    const TempFolder folder;
    const auto settings = folder / "config.ini";
    const auto record = test::defaultRecord();
    record->groupId = 2;
    // The rules are written after the record, so the record's bytes stay a prefix of the file;
    // profiles are stored counted from one, so otherApplications 2 is saved as otherApps=3 and
    // supertuxkart's profile 1 as rule1=2, with CRLF line ends.
    ASSERT_TRUE(writeRecord(*record, settings));
    const std::string recordOnly = readBytes(settings);

    AutoProfileRules rules = sampleRules();
    rules.otherApplications = 2;
    rules.set("spiel-ä", 0);
    ASSERT_TRUE(updateAutoProfileRules(settings, [&](AutoProfileRules& stored) { stored = rules; }));
    EXPECT_EQ(readAutoProfileRules(settings), rules);
    const std::string withRules = readBytes(settings);
    EXPECT_EQ(withRules.substr(0, recordOnly.size()), recordOnly) << "the section comes after the record";
    EXPECT_NE(decodeText({reinterpret_cast<const std::uint8_t*>(withRules.data()), withRules.size()})
                  .text.find(u"[AutoProfile]\r\nenabled=1\r\notherApps=3\r\nrule1=2,supertuxkart\r\n"),
              std::u16string::npos);

    // Config's Apply and an import write the record and keep the rules.
    record->groupId = 1;
    // Writing the record again keeps the section.
    ASSERT_TRUE(writeRecord(*record, settings));
    EXPECT_EQ(readAutoProfileRules(settings), rules);

    // Fewer rules leave no old entry behind.
    ASSERT_TRUE(updateAutoProfileRules(settings, [](AutoProfileRules& stored) { stored.rules.resize(1); }));
    // Shrinking to one rule leaves no rule2 and later entries behind, and the record still imports
    // with groupId 1.
    EXPECT_EQ(readAutoProfileRules(settings).rules, (std::vector<AutoProfileRule>{{"supertuxkart", 1}}));
    EXPECT_EQ(importConfiguration(settings).groupId, 1);
}

TEST(AutoProfileRules, AnExportHoldsTheRecordOnlyByteForByte) {
    const TempFolder folder;
    const auto settings = folder / "config.ini";
    const auto record = test::defaultRecord();
    ASSERT_TRUE(exportConfiguration(*record, folder / "before.conf"));
    ASSERT_TRUE(writeRecord(*record, settings));
    ASSERT_TRUE(updateAutoProfileRules(settings, [](AutoProfileRules& stored) { stored = sampleRules(); }));
    ASSERT_TRUE(exportConfiguration(importConfiguration(settings), folder / "after.conf"));
    // The export from a file that holds rules equals the one made before them, so the rules never
    // reach an export.
    EXPECT_EQ(readBytes(folder / "after.conf"), readBytes(folder / "before.conf"));
}

TEST(AutoProfileRules, UnreadableEntriesAreSkippedAndTheRestKept) {
    const TempFolder folder;
    const auto settings = folder / "config.ini";
    writeBytes(settings, "[AutoProfile]\nenabled=1\notherApps=7\nrule1=2,good\nrule2=4,badprofile\n"
                         "rule3=nocomma\nrule4=1,\nrule5=3,GOOD\nrule6=3,  spaced  \nrule8=1,unreached\n");
    // Worked through: rule1=2,good gives good on profile 1; profile 4 and otherApps=7 are out of
    // range; a missing comma or name is skipped; GOOD repeats good and is dropped; the padded name
    // is trimmed to spaced on profile 2; reading stops at the missing rule7, so rule8 is never
    // read. Plain LF line ends are read too.
    const AutoProfileRules rules = readAutoProfileRules(settings);
    EXPECT_TRUE(rules.enabled);
    EXPECT_EQ(rules.otherApplications, std::nullopt);
    EXPECT_EQ(rules.rules, (std::vector<AutoProfileRule>{{"good", 1}, {"spaced", 2}}));
    // A missing file gives the default rules.
    EXPECT_EQ(readAutoProfileRules(folder / "missing.ini"), AutoProfileRules{});
}

}  // namespace
}  // namespace zr
