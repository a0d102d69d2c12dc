#include "config/pages/rename.hpp"

#include "config/skin/control_messages.hpp"
#include "support/recording_window.hpp"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

namespace zr::config {
namespace {

class RenameTest : public ::testing::Test {
protected:
    RenameTest() {
        owner.setGeometry(50, 50, 400, 300);
        owner.show();
        other.setParent(&owner);
        other.show();
    }

    // A popup over (10, 10, 200, 24) of the owner, editing `text`.
    std::unique_ptr<CRename> open(const QString& text) {
        auto rename = std::make_unique<CRename>(&owner);
        rename->text = text;
        return rename;
    }
    void begin(CRename& rename) {
        rename.setGeometry(QRect(owner.mapToGlobal(QPoint(10, 10)), QSize(200, 24)));
        rename.show();
        rename.beginEdit();
        rename.activateWindow();
    }
    std::vector<platform::Message> results() {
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
    QTest::keyClicks(rename->editField(), QStringLiteral("ab"));
    notify.deliverPosted();
    const auto changes = notify.withNumber(msg::kCommand);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(msg::highWord(changes[0].wParam), msg::kEditChange);
    EXPECT_EQ(changes[1].lParam, platform::handleOf(rename.get()));
    QTest::keyClick(rename->editField(), Qt::Key_Return);
    notify.deliverPosted();
    EXPECT_EQ(notify.withNumber(msg::kPopupDone).size(), 1u);
    EXPECT_TRUE(results().empty());
}

TEST_F(RenameTest, LimitPasswordAndNumericFields) {
    auto limited = open(QString());
    limited->limit = 8;
    begin(*limited);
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
        auto number = open(QString());
        number->numeric = true;
        number->digitsOnly = c.digitsOnly;
        number->minimum = 10;
        number->maximum = 500;
        begin(*number);
        for (const QChar ch : c.typed) {
            if (ch == u'\b')
                QTest::keyClick(number->editField(), Qt::Key_Backspace);
            else
                QTest::keyClicks(number->editField(), QString(ch));
        }
        QTest::keyClick(number->editField(), Qt::Key_Return);
        EXPECT_EQ(number->text, c.committed) << c.typed.toStdString();
    }
}

TEST(LeadingInteger, ReadsLikeAtoi) {
    EXPECT_EQ(LeadingInteger(QStringLiteral("  42abc")), 42);
    EXPECT_EQ(LeadingInteger(QStringLiteral("-7")), -7);
    EXPECT_EQ(LeadingInteger(QStringLiteral("x1")), 0);
    EXPECT_EQ(LeadingInteger(QStringLiteral("99999999999")), 2147483647);
    EXPECT_EQ(LeadingInteger(QStringLiteral("-99999999999")), -2147483647 - 1);
}

}  // namespace
}  // namespace zr::config
