#include "pawl/hook.hpp"

#include "pawl/pawl.h"
#include "support/recording_window.hpp"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWindow>

namespace zr::pawl {
namespace {

constexpr quint32 kXKeyCodeOfA = 38;  // KEY_A + 8

void sendKey(QObject* to, QEvent::Type type, quint32 nativeScanCode, bool autoRepeat = false) {
    QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, nativeScanCode, 0, 0, QStringLiteral("a"), autoRepeat);
    QCoreApplication::sendEvent(to, &event);
}

// Where the desktop lets no program see the keyboard, the keys typed into
// the program's own windows are reported, once per transition.
TEST(FocusCapture, ReportsKeysOfTheProgramsWindowsOnceWithRepeatsAsPresses) {
    test::RecordingWindow receiver;
    QWidget typedInto;
    typedInto.show();
    ASSERT_NE(typedInto.windowHandle(), nullptr);

    Hook hook;
    ASSERT_TRUE(hook.install(&receiver, {.forced = "focus"}));
    QWindow* window = typedInto.windowHandle();
    sendKey(window, QEvent::KeyPress, kXKeyCodeOfA);
    sendKey(&typedInto, QEvent::KeyPress, kXKeyCodeOfA);  // the same event on its way to the widget
    sendKey(window, QEvent::KeyRelease, kXKeyCodeOfA, true);
    sendKey(window, QEvent::KeyPress, kXKeyCodeOfA, true);
    sendKey(window, QEvent::KeyRelease, kXKeyCodeOfA);
    sendKey(window, QEvent::KeyPress, 0);  // a platform without native codes
    QCoreApplication::sendPostedEvents();

    const std::int64_t a = keystrokeWParam(0x41, 0x1E);
    const auto keys = receiver.withNumber(kKeystroke);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].wParam, a);
    EXPECT_EQ(keys[0].lParam, kPress);
    EXPECT_EQ(keys[1].lParam, kPress);
    EXPECT_EQ(keys[2].lParam, kReleaseFlag);

    hook.enable(false);
    sendKey(window, QEvent::KeyPress, kXKeyCodeOfA);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(receiver.withNumber(kKeystroke).size(), 3u);

    hook.enable(true);
    hook.remove();
    sendKey(window, QEvent::KeyPress, kXKeyCodeOfA);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(receiver.withNumber(kKeystroke).size(), 3u);
}

// Keys captured before enablehook(0) but not yet handed over stay away.
TEST(FocusCapture, KeysQueuedBeforeDisablingAreNotDelivered) {
    test::RecordingWindow receiver;
    QWidget typedInto;
    typedInto.show();
    Hook hook;
    ASSERT_TRUE(hook.install(&receiver, {.forced = "focus"}));
    sendKey(typedInto.windowHandle(), QEvent::KeyPress, kXKeyCodeOfA);
    hook.enable(false);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(receiver.withNumber(kKeystroke).empty());
}

// A forced source that cannot serve the program's windows gives way to the
// keys typed into them, and says so on standard error once, however often
// the hook is installed again.
TEST(FocusCapture, StandsInForAForcedSourceThatCannotWorkAndSaysSoOnce) {
    test::RecordingWindow receiver;
    QWidget typedInto;
    typedInto.show();
    const CaptureSetting x11ForWaylandWindows{.forced = "x11", .waylandSession = true, .waylandWindows = true};

    Hook hook;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(hook.install(&receiver, x11ForWaylandWindows));
    EXPECT_EQ(hook.status(), kCaptureForcedFailed);
    hook.remove();
    EXPECT_EQ(hook.status(), kCaptureNone);
    ASSERT_TRUE(hook.install(&receiver, x11ForWaylandWindows));
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string notice = "ZR440_PAWL_SOURCE=x11 cannot work";
    EXPECT_NE(said.find(notice), std::string::npos) << said;
    EXPECT_EQ(said.find(notice), said.rfind(notice)) << said;

    sendKey(typedInto.windowHandle(), QEvent::KeyPress, kXKeyCodeOfA);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(receiver.withNumber(kKeystroke).size(), 1u);
}

}  // namespace
}  // namespace zr::pawl
