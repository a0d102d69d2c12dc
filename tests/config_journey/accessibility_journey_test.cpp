// Config read and worked through the desktop's accessibility bus, as a screen
// reader or switch access would: a private session bus, the AT-SPI bus on it,
// and a pyatspi script that names the controls and presses Game, a toggle, a
// G-key's menu down to a row of a submenu, and Apply.
#include "core/config_record.hpp"
#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "hid/device/bus_client.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "support/accessible_desktop.hpp"
#include "support/keyboard_departure.hpp"
#include "support/process.hpp"
#include "support/stored_record.hpp"
#include "support/temp_folder.hpp"
#include "support/wait_until.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace zr {
namespace {

const std::filesystem::path kBin(ZR_BIN_DIR);
const std::filesystem::path kScript = std::filesystem::path(ZR_SOURCE_DIR) / "tests/config_journey/read_config_by_atspi.py";
// The first sub-item of the function menu's browser row, which the script chooses for G1.
constexpr std::int32_t kFirstBrowserFunction = 49;

using test::waitUntil;

TEST(AccessibilityJourney, NamesRolesAndPressThroughAtSpi) {
    if (const auto missing = test::AccessibleDesktop::unavailable()) GTEST_SKIP() << *missing;
    test::TempEnvironment environment;
    const test::AccessibleDesktop desktop;
    ASSERT_TRUE(desktop.running());
    const test::ScopedEnvironment source("ZR440_PAWL_SOURCE", std::nullopt);

    std::unique_ptr<test::Process> hid;
    std::unique_ptr<test::Process> keyboard;
    ASSERT_NO_FATAL_FAILURE(test::arriveWithKeyboard(kBin, environment.folder() / "memory.bin",
                                                     environment.folder() / "reports.log", hid, keyboard));
    const bool osdBefore = test::storedRecord()->osdEnabled != 0;
    {
        const test::ScopedEnvironment platform("QT_QPA_PLATFORM", "xcb");
        test::Process config(kBin / "Config", {});
        ASSERT_TRUE(waitUntil([] { return platform::titlePresent(names::kTitleConfig); }));
        const test::Result script = test::run(test::kPython, {kScript.string()});
        EXPECT_EQ(script.code, 0) << script.out;
        EXPECT_TRUE(waitUntil([&] { return (test::storedRecord()->osdEnabled != 0) != osdBefore; }))
            << "Apply after Press on the toggle did not store it";
        const auto record = test::storedRecord();
        EXPECT_EQ(record->keyboardMode, 1);
        const std::int32_t g1 = record->groups[record->groupId].macros[0].function;  // a copy: the field is packed
        EXPECT_EQ(g1, kFirstBrowserFunction) << "Press on a submenu row did not set G1's function";
        test::leaveWithKeyboard(keyboard.get());
    }
}

}  // namespace
}  // namespace zr
