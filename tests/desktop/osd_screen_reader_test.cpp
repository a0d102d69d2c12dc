// The on-screen display heard through the desktop's accessibility bus: a
// private session bus, the AT-SPI bus on it, and a pyatspi listener that
// hears notifications appear, as a screen reader does.
#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "support/accessible_desktop.hpp"
#include "support/process.hpp"
#include "support/repeated_action.hpp"
#include "support/temp_folder.hpp"
#include "support/wait_until.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace zr {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kBin(ZR_BIN_DIR);
const fs::path kScript = fs::path(ZR_SOURCE_DIR) / "tests/desktop/hear_osd_by_atspi.py";

// Reads the listener's lines until it says `name`.
bool hears(test::Process& listener, const std::string& name) {
    while (const auto line = listener.readLineWithin(30000))
        if (*line == name) return true;
    return false;
}

void show(const std::string& picture) {
    platform::sendCopyData(names::kTitleOsd, 0, platform::osdPathBlock((kBin / "OSD" / picture).string()));
}

// Each picture is announced as it appears, also one that replaces the picture
// still shown; the listener starts first, so the display, not the listener,
// may come late, and each picture is sent until it is heard.
TEST(OsdScreenReader, EachPictureIsAnnouncedAsANotificationInWords) {
    if (const auto missing = test::AccessibleDesktop::unavailable()) GTEST_SKIP() << *missing;
    test::TempEnvironment environment;
    const test::AccessibleDesktop desktop;
    ASSERT_TRUE(desktop.running());
    const test::ScopedEnvironment platform("QT_QPA_PLATFORM", "xcb");

    test::Process listener(test::kPython, {kScript.string(), "Profile 2", "Game mode"});
    ASSERT_EQ(listener.readLineWithin(30000), std::optional<std::string>("listening"));
    test::Process display(kBin / "OSD_PNG", {});
    ASSERT_TRUE(test::waitUntil([] { return platform::titlePresent(names::kTitleOsd); }));
    {
        const test::RepeatedAction profile([] { show("Profile_2.png"); }, 300ms);
        EXPECT_TRUE(hears(listener, "Profile 2"));
    }
    {
        // Sent while the profile's picture is still up.
        const test::RepeatedAction mode([] { show("Gamming_mode.png"); }, 300ms);
        EXPECT_TRUE(hears(listener, "Game mode"));
    }
    EXPECT_EQ(listener.wait(), 0);
    platform::post(names::kTitleOsd, msg::kClose);
    EXPECT_EQ(display.wait(), 0);
}

}  // namespace
}  // namespace zr
