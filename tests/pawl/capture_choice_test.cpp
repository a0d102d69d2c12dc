/*
 * Tests how the keyboard capture source is picked. sourceOrder turns the setting into the list of
 * sources to try, and chooseCapture opens them in that order through a callback. captureStatus and
 * captureNotice then report the outcome and the line for standard error.
 */
#include "pawl/capture_choice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace zr::pawl {
namespace {

using enum SourceKind;

TEST(CaptureSourceOrder, ForcedSourceThenTheWindowsKeysElseX11OnlyOutsideWayland) {
    // Without a forced source, X11 comes first, except in a Wayland session. Forcing x11 or evdev
    // tries only that source before Focus, forcing focus tries Focus alone, and an unknown name
    // falls back to the default order.
    EXPECT_EQ(sourceOrder({}), (std::vector{X11, Evdev, Focus}));
    EXPECT_EQ(sourceOrder({.forced = {}, .waylandSession = true}), (std::vector{Evdev, Focus}));
    EXPECT_EQ(sourceOrder({.forced = "focus"}), (std::vector{Focus}));
    EXPECT_EQ(sourceOrder({.forced = "x11", .waylandSession = true}), (std::vector{X11, Focus}));
    EXPECT_EQ(sourceOrder({.forced = "evdev"}), (std::vector{Evdev, Focus}));
    EXPECT_EQ(sourceOrder({.forced = "bogus"}), (std::vector{X11, Evdev, Focus}));
}

struct ChoiceCase {
    const char* what;
    CaptureSetting setting;
    std::set<SourceKind> working;  // the sources that would open here
    std::optional<SourceKind> used;
    CaptureStatus status;
    const char* notice;  // the whole line for standard error, "" for none
};

// The tests read only whether a source was returned, so an empty one will do.
class NoSource final : public CaptureSource {};

TEST(CaptureChoice, FallsBackToTheWindowsKeysAndSaysWhy) {
    const std::set<SourceKind> all{X11, Evdev, Focus};
    const ChoiceCase cases[] = {
        {"X11 desktop", {}, all, X11, kCaptureEveryWindow, ""},
        {"X server without XInput 2", {}, {Evdev, Focus}, Evdev, kCaptureEveryWindow,
         "Pawl: no X server with XInput 2 is reachable; reading the keyboards under /dev/input\n"},
        {"nothing system-wide", {}, {Focus}, Focus, kCaptureFocusOnly,
         "Pawl: no X server with XInput 2 is reachable; no keyboard under /dev/input is readable (members of the "
         "input group may read them); taking only the keys typed into the program's own windows\n"},
        {"Wayland with the input group", {.forced = {}, .waylandSession = true, .waylandWindows = true}, all, Evdev,
         kCaptureEveryWindow, ""},
        {"Wayland without the input group", {.forced = {}, .waylandSession = true, .waylandWindows = true},
         {X11, Focus}, Focus, kCaptureFocusOnly,
         "Pawl: no keyboard under /dev/input is readable (members of the input group may read them); taking only "
         "the keys typed into the program's own windows\n"},
        {"evdev forced without access", {.forced = "evdev"}, {X11, Focus}, Focus, kCaptureForcedFailed,
         "Pawl: ZR440_PAWL_SOURCE=evdev cannot work: no keyboard under /dev/input is readable (members of the input "
         "group may read them); taking only the keys typed into the program's own windows\n"},
        {"x11 forced without an X server", {.forced = "x11"}, {Evdev, Focus}, Focus, kCaptureForcedFailed,
         "Pawl: ZR440_PAWL_SOURCE=x11 cannot work: no X server with XInput 2 is reachable; taking only the keys "
         "typed into the program's own windows\n"},
        {"x11 forced for Wayland windows", {.forced = "x11", .waylandSession = true, .waylandWindows = true}, all,
         Focus, kCaptureForcedFailed,
         "Pawl: ZR440_PAWL_SOURCE=x11 cannot work: an X server sees no key typed into Wayland windows; taking only "
         "the keys typed into the program's own windows\n"},
        {"x11 forced for XWayland windows", {.forced = "x11", .waylandSession = true}, all, X11, kCaptureEveryWindow,
         ""},
        {"focus chosen", {.forced = "focus"}, all, Focus, kCaptureFocusChosen, ""},
        {"unknown name", {.forced = "bogus"}, all, X11, kCaptureEveryWindow,
         "Pawl: ZR440_PAWL_SOURCE=bogus names no source (x11, evdev or focus); reading the X server's raw key "
         "events\n"},
        {"no Qt loop either", {.forced = "evdev"}, {}, std::nullopt, kCaptureNone,
         "Pawl: ZR440_PAWL_SOURCE=evdev cannot work: no keyboard under /dev/input is readable (members of the input "
         "group may read them); the program runs no Qt loop; no key will arrive\n"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SourceKind> opened;
        // The callback records each kind it is asked to open, and returns null for any kind
        // outside the working set.
        const CaptureChoice choice = chooseCapture(c.setting, [&](SourceKind kind) -> std::unique_ptr<CaptureSource> {
            opened.push_back(kind);
            if (!c.working.contains(kind)) return nullptr;
            return std::make_unique<NoSource>();
        });
        EXPECT_EQ(choice.used, c.used);
        // A source is returned exactly when a kind was used.
        EXPECT_EQ(choice.source != nullptr, c.used.has_value());
        EXPECT_EQ(captureStatus(c.setting, choice), c.status);
        EXPECT_EQ(captureNotice(c.setting, choice), c.notice);
        // An X server is never asked for the keys of Wayland windows.
        if (c.setting.waylandWindows) {
            EXPECT_FALSE(std::ranges::count(opened, X11));
        }
    }
}

}  // namespace
}  // namespace zr::pawl
