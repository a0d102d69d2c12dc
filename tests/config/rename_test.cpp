/*
 * Drives CRename, a popup line editor placed over an owner window, through real key and focus
 * events. The fixture parents each popup to a RecordingWindow owner. begin() places and shows the
 * popup and starts the edit. results() delivers the owner's posted messages before picking out the
 * done notices. The tests cover how an edit ends (Enter, Escape, focus loss), where done and
 * change messages go, and how limit, password and numeric settings shape the text. They also cover
 * a text longer than the limit, the font's cell height and LeadingInteger's parse.
 */
#include "config/pages/rename.hpp"

#include "config/skin/control_messages.hpp"
#include "support/recording_window.hpp"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace zr::config {
namespace {

class RenameTest : public ::testing::Test {
protected:
    // The owner is shown so that mapToGlobal in begin() gives its on-screen position for placing
    // each popup.
    RenameTest() {
        owner.setGeometry(50, 50, 400, 300);
        owner.show();
        other.setParent(&owner);
        other.show();
    }

    // A popup over (10, 10, 200, 24) of the owner, editing `text`.
    std::unique_ptr<CRename> open(const QString& text) {
        // The popup only takes the text here; editing does not start until begin().
        auto rename = std::make_unique<CRename>(&owner);
        rename->text = text;
        return rename;
    }
    void begin(CRename& rename) {
        rename.setGeometry(QRect(owner.mapToGlobal(QPoint(10, 10)), QSize(200, 24)));
        rename.show();
        // beginEdit selects the whole text, as the first test checks, so typing replaces it.
        rename.beginEdit();
        rename.activateWindow();
    }
    std::vector<platform::Message> results() {
        // Done notices are posted, not sent, so they reach the recording only after deliverPosted.
        owner.deliverPosted();
        return owner.withNumber(msg::kPopupDone);
    }

    test::RecordingWindow owner;
    QWidget other;
};

TEST_F(RenameTest, EnterCommitsEscapeCancelsAndKeepsTheOldText) {
    auto rename = open(QStringLiteral("Macro 1"));
    begin(*rename);
    ASSERT_TRUE(rename->editing());
    EXPECT_EQ(rename->editField()->selectedText(), QStringLiteral("Macro 1"));
    QTest::keyClicks(rename->editField(), QStringLiteral("Jump"));
    // Return ends the edit with lParam 0 and the popup's own handle in wParam.
    QTest::keyClick(rename->editField(), Qt::Key_Return);
    EXPECT_FALSE(rename->editing());
    EXPECT_EQ(rename->text, QStringLiteral("Jump"));
    auto done = results();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].wParam, platform::handleOf(rename.get()));
    EXPECT_EQ(done[0].lParam, 0);

    owner.received.clear();
    begin(*rename);
    QTest::keyClicks(rename->editField(), QStringLiteral("Run"));
    // Escape reports lParam -1, yet the text keeps what was typed.
    QTest::keyClick(rename->editField(), Qt::Key_Escape);
    done = results();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].lParam, -1);
    EXPECT_FALSE(rename->editing());
    // Changes went to the text as they were typed; the owner, told of the
    // cancel, keeps its own name.
    EXPECT_EQ(rename->text, QStringLiteral("Run"));
}

TEST_F(RenameTest, LeavingTheFieldCommitsLikeEnter) {
    auto rename = open(QStringLiteral("Old"));
    begin(*rename);
    QTest::keyClicks(rename->editField(), QStringLiteral("New"));
    // A FocusOut sent straight to the field ends the edit as a commit, with lParam 0, just as
    // Return does.
    QFocusEvent leave(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(rename->editField(), &leave);
    const auto done = results();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].lParam, 0);
    EXPECT_EQ(rename->text, QStringLiteral("New"));
}

TEST_F(RenameTest, EveryChangeIsForwardedToTheNotifyWindowAsACommand) {
    test::RecordingWindow notify;
    auto rename = open(QString());
    rename->notifyWindow = &notify;
    begin(*rename);
    // Two keystrokes give two kCommand messages: the wParam high word is kEditChange and the
    // lParam is the popup's handle.
    QTest::keyClicks(rename->editField(), QStringLiteral("ab"));
    notify.deliverPosted();
    const auto changes = notify.withNumber(msg::kCommand);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(msg::highWord(changes[0].wParam), msg::kEditChange);
    EXPECT_EQ(changes[1].lParam, platform::handleOf(rename.get()));
    QTest::keyClick(rename->editField(), Qt::Key_Return);
    notify.deliverPosted();
    // With a notify window set, the done notice goes there and the owner gets none.
    EXPECT_EQ(notify.withNumber(msg::kPopupDone).size(), 1u);
    EXPECT_TRUE(results().empty());
}

TEST_F(RenameTest, LimitPasswordAndNumericFields) {
    auto limited = open(QString());
    limited->limit = 8;
    begin(*limited);
    // With limit 8, the last two of the ten typed characters are refused.
    QTest::keyClicks(limited->editField(), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(limited->editField()->text(), QStringLiteral("ABCDEFGH"));

    auto secret = open(QStringLiteral("x"));
    secret->password = true;
    begin(*secret);
    EXPECT_EQ(secret->editField()->echoMode(), QLineEdit::Password);

    struct Case {
        bool digitsOnly;
        QString typed;
        QString committed;
    };
    // Digits only refuses other characters while typing; Backspace still works.
    for (const Case& c : {Case{true, QStringLiteral("1x2\b5"), QStringLiteral("15")},
                          Case{false, QStringLiteral("99999"), QStringLiteral("500")},
                          Case{false, QStringLiteral(""), QStringLiteral("10")},
                          Case{true, QStringLiteral("0042"), QStringLiteral("0042")}}) {
        // Traced with minimum 10 and maximum 500: in 1x2 then Backspace then 5, the x is refused
        // and Backspace drops the 2, leaving 15. Without digits-only, 99999 is clamped on commit
        // to 500. An empty field commits the minimum 10. 0042 is in range as 42 and commits as
        // typed, leading zeros kept.
        auto number = open(QString());
        number->numeric = true;
        number->digitsOnly = c.digitsOnly;
        number->minimum = 10;
        number->maximum = 500;
        begin(*number);
        for (const QChar ch : c.typed) {
            // A backspace character in the case text stands for a press of the Backspace key.
            if (ch == u'\b')
                QTest::keyClick(number->editField(), Qt::Key_Backspace);
            else
                QTest::keyClicks(number->editField(), QString(ch));
        }
        QTest::keyClick(number->editField(), Qt::Key_Return);
        EXPECT_EQ(number->text, c.committed) << c.typed.toStdString();
    }
}

// The text goes in before the limit: a longer one is kept whole. Edits may
// shorten it but never lengthen it beyond the limit, and an insertion loses
// what does not fit.
TEST_F(RenameTest, ALongerTextIsKeptButNeverGrowsBeyondTheLimit) {
    struct Case {
        const char* what;
        std::function<void(QLineEdit&)> edit;
        QString committed;
    };
    const auto type = [](const char* keys) {
        return [keys](QLineEdit& field) {
            // Each typed edit first drops the selection that begin() made and moves to the end, so
            // keys are appended rather than replacing the whole text.
            field.deselect();
            field.end(false);
            QTest::keyClicks(&field, QString::fromLatin1(keys));
        };
    };
    const Case cases[] = {
        {"kept as it is", [](QLineEdit&) {}, QStringLiteral("ABCDEFGHIJ")},
        {"typing at its end adds nothing", type("K"), QStringLiteral("ABCDEFGHIJ")},
        {"one character shorter still takes none",
         [](QLineEdit& field) {
             field.end(false);
             // Backspace leaves 9 characters, still over the limit of 8, so the Z that follows is
             // refused.
             QTest::keyClick(&field, Qt::Key_Backspace);
             QTest::keyClicks(&field, QStringLiteral("Z"));
         },
         QStringLiteral("ABCDEFGHI")},
        {"typed over the selection, up to the limit", [](QLineEdit& field) { QTest::keyClicks(&field, "0123456789"); },
         QStringLiteral("01234567")},
        {"put over a selection, what the limit leaves",
         [](QLineEdit& field) {
             // Replacing the 6 selected characters CDEFGH leaves 4, so all of wxyz fits, giving
             // ABwxyzIJ.
             field.setSelection(2, 6);
             field.insert(QStringLiteral("wxyz"));
         },
         QStringLiteral("ABwxyzIJ")},
        {"over a selection too small to make room, nothing",
         [](QLineEdit& field) {
             // Removing CD leaves 8 characters. The insertion then has no room, so only the
             // removal happens.
             field.setSelection(2, 2);
             field.insert(QStringLiteral("wxyz"));
         },
         QStringLiteral("ABEFGHIJ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rename = open(QStringLiteral("ABCDEFGHIJ"));
        rename->limit = 8;
        begin(*rename);
        // The ten-character text is shown in full although limit is 8.
        EXPECT_EQ(rename->editField()->text(), QStringLiteral("ABCDEFGHIJ"));
        c.edit(*rename->editField());
        QTest::keyClick(rename->editField(), Qt::Key_Return);
        EXPECT_EQ(rename->text, c.committed);
    }

    auto shorter = open(QStringLiteral("ABCDEF"));
    shorter->limit = 8;
    begin(*shorter);
    shorter->editField()->setCursorPosition(2);
    // With 6 characters and limit 8, only the first 2 of 12345 fit, so the insert yields AB12CDEF.
    shorter->editField()->insert(QStringLiteral("12345"));
    EXPECT_EQ(shorter->editField()->text(), QStringLiteral("AB12CDEF")) << "a paste loses its tail";
}

// As the skin's fonts: a positive height is the cell, ascent and descent
// together, not the em size.
TEST_F(RenameTest, TheFontHeightIsTheCellHeight) {
    auto rename = open(QStringLiteral("Name"));
    begin(*rename);
    QFont font = rename->editField()->font();
    // The field's font is the largest pixel size whose cell fits in 16: one pixel more exceeds it.
    EXPECT_LE(QFontMetrics(font).height(), 16);
    font.setPixelSize(font.pixelSize() + 1);
    EXPECT_GT(QFontMetrics(font).height(), 16);
}

TEST(LeadingInteger, ReadsLikeAtoi) {
    // Leading spaces are skipped and digits are read up to the first other character. A string
    // with no leading number gives 0, and values beyond int range saturate at INT32_MAX or
    // INT32_MIN.
    EXPECT_EQ(LeadingInteger(QStringLiteral("  42abc")), 42);
    EXPECT_EQ(LeadingInteger(QStringLiteral("-7")), -7);
    EXPECT_EQ(LeadingInteger(QStringLiteral("x1")), 0);
    EXPECT_EQ(LeadingInteger(QStringLiteral("99999999999")), 2147483647);
    EXPECT_EQ(LeadingInteger(QStringLiteral("-99999999999")), -2147483647 - 1);
}

}  // namespace
}  // namespace zr::config
