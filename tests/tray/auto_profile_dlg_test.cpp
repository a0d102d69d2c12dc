/*
 * Drives the automatic-profile dialog with simulated clicks and checks its lists, buttons and
 * profile menus against the rules stored in a settings file in a temporary folder. Rules are
 * written and read through updateAutoProfileRules and readAutoProfileRules. A test can therefore
 * change the file before a dialog opens or while it is open. Profiles are stored 0-based and shown
 * plus one, so profile 2 reads as Profile 3.
 */
#include "tray/auto_profile_dlg.hpp"

#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

namespace zr::tray {
namespace {

namespace fs = std::filesystem;

class AutoProfileDlgTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    fs::path settings = folder / "settings.ini";

    void store(const std::function<void(AutoProfileRules&)>& change) const {
        // ASSERT_TRUE inside a void helper returns only from the helper, so the test body carries
        // on after a failed write.
        ASSERT_TRUE(updateAutoProfileRules(settings, change));
    }
    std::unique_ptr<CAutoProfileDlg> open(std::vector<std::string> running = {"alacritty", "firefox", "game.exe"}) {
        // By default three running applications are offered; in the first test one of them matches
        // a stored rule.
        return std::make_unique<CAutoProfileDlg>(skin::LoadSkinDocuments(ZR_BIN_DIR), settings, std::move(running));
    }
    AutoProfileRules stored() const { return readAutoProfileRules(settings); }

    static void click(QWidget& control) {
        QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(5, 5));
        // Posted events are delivered twice, so events posted while the first batch is handled
        // also arrive before the caller checks anything.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }
    // Opens the drop-down of `field` and picks its row `row`.
    static void choose(CAutoProfileDlg& dialog, skin::CBitmapBtn& field, int row) {
        click(field);
        ASSERT_NE(dialog.openMenu(), nullptr);
        ASSERT_NE(dialog.openMenu()->rowButton(row), nullptr);
        click(*dialog.openMenu()->rowButton(row));
        // Picking a row must close the menu again.
        EXPECT_EQ(dialog.openMenu(), nullptr);
    }
    static void select(ApplicationListBox& list, const QString& application) {
        // When the application is not in the list, the selection is left unchanged.
        for (int row = 0; row < list.count(); ++row)
            if (list.application(row) == application) list.SetCurSel(row);
    }
    static QStringList rows(const ApplicationListBox& list) {
        QStringList texts;
        for (int row = 0; row < list.count(); ++row)
            texts << (list.note(row).isEmpty() ? list.application(row) : list.application(row) + "=" + list.note(row));
        return texts;
    }
};

TEST_F(AutoProfileDlgTest, ListsTheRulesAndOffersOnlyRunningApplicationsWithoutOne) {
    store([](AutoProfileRules& rules) {
        rules.set("Firefox", 2);
        rules.set("steam_app_10", 0);
        rules.otherApplications = 1;
    });
    const auto dialog = open();
    EXPECT_EQ(rows(dialog->ruleList()), (QStringList{"Firefox=Profile 3", "steam_app_10=Profile 1"}));
    // firefox is left out because the stored rule Firefox already covers it, so the match ignores
    // letter case.
    EXPECT_EQ(rows(dialog->runningList()), (QStringList{"alacritty", "game.exe"}));
    // otherApplications 1 shows as Profile 2. With no row selected, neither Remove nor Add is
    // enabled.
    EXPECT_EQ(dialog->otherButton().GetText(), "Profile 2");
    EXPECT_FALSE(dialog->removeButton().isEnabled());
    EXPECT_FALSE(dialog->addButton().isEnabled());
    // Dialog size and list position are checked as fixed pixel values.
    EXPECT_EQ(dialog->size(), QSize(520, 440));
    EXPECT_EQ(dialog->ruleList().geometry(), QRect(22, 80, 296, 214));
}

TEST_F(AutoProfileDlgTest, AddProfileRemoveAndOtherApplicationsAreWrittenToTheFile) {
    store([](AutoProfileRules& rules) { rules.enabled = true; });
    const auto dialog = open();

    select(dialog->runningList(), "game.exe");
    click(dialog->addButton());
    // A newly added rule starts at profile 0, shown as Profile 1, and its application leaves the
    // running list.
    ASSERT_EQ(stored().rules, (std::vector<AutoProfileRule>{{"game.exe", 0}}));
    EXPECT_EQ(rows(dialog->runningList()), (QStringList{"alacritty", "firefox"}));
    EXPECT_EQ(dialog->profileButton().GetText(), "Profile 1");

    select(dialog->ruleList(), "game.exe");
    choose(*dialog, dialog->profileButton(), 2);
    EXPECT_EQ(stored().rules, (std::vector<AutoProfileRule>{{"game.exe", 2}}));
    EXPECT_EQ(rows(dialog->ruleList()), (QStringList{"game.exe=Profile 3"}));

    // In the other-applications menu, row 0 clears the value and row n stores profile n-1. So row
    // 2 stores 1, and row 0 stores nullopt.
    choose(*dialog, dialog->otherButton(), 2);
    EXPECT_EQ(stored().otherApplications, 1);
    choose(*dialog, dialog->otherButton(), 0);
    EXPECT_EQ(stored().otherApplications, std::nullopt);

    select(dialog->ruleList(), "game.exe");
    click(dialog->removeButton());
    EXPECT_TRUE(stored().rules.empty());
    // Removing the last rule keeps the enabled flag that was stored before the dialog opened.
    EXPECT_TRUE(stored().enabled);
    EXPECT_EQ(dialog->ruleList().count(), 0);
}

// zr440ctl auto writes the same file under the same lock: the dialog shows
// its rules when it opens and never writes back a stale copy of them.
TEST_F(AutoProfileDlgTest, RulesChangedElsewhereShowAndSurviveTheDialogsEdits) {
    store([](AutoProfileRules& rules) { rules.set("firefox", 0); });
    const auto dialog = open();
    store([](AutoProfileRules& rules) {
        rules.set("obs", 1);
        rules.otherApplications = 2;
    });

    select(dialog->runningList(), "game.exe");
    click(dialog->addButton());
    // Adding re-reads the file first. The obs rule and the other-applications profile written
    // after the dialog opened both survive, and game.exe is appended last.
    EXPECT_EQ(stored().rules, (std::vector<AutoProfileRule>{{"firefox", 0}, {"obs", 1}, {"game.exe", 0}}));
    EXPECT_EQ(stored().otherApplications, 2);

    store([](AutoProfileRules& rules) { rules.remove("firefox"); });
    const auto reopened = open();
    EXPECT_EQ(rows(reopened->ruleList()), (QStringList{"obs=Profile 2", "game.exe=Profile 1"}));
    EXPECT_EQ(reopened->otherButton().GetText(), "Profile 3");
}

TEST_F(AutoProfileDlgTest, CloseEndsTheDialog) {
    const auto dialog = open();
    dialog->show();
    click(dialog->closeButton());
    // The close button ends the dialog as accepted, not rejected.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
}  // namespace zr::tray
