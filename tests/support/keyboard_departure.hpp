#pragma once

#include "core/names.hpp"
#include "core/settings_file.hpp"
#include "hid/device/bus_client.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/wait_until.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace zr::test {

// The device service starts and the virtual keyboard arrives with its memory
// in `memory`, logging its reports to `log`. Returns once the service has read
// the keyboard's mode and profile: a mode chosen in Config before that would
// be overruled. Call under ASSERT_NO_FATAL_FAILURE.
inline void arriveWithKeyboard(const std::filesystem::path& programs, const std::filesystem::path& memory,
                               const std::filesystem::path& log, std::unique_ptr<Process>& hid,
                               std::unique_ptr<Process>& keyboard) {
    hid = std::make_unique<Process>(programs / "Hid", std::vector<std::string>{});
    ASSERT_TRUE(waitUntil([] { return std::filesystem::exists(*hid::busSocketPath()); }));
    keyboard = std::make_unique<Process>(
        programs / "zr440-vkbd", std::vector<std::string>{"--memory", memory.string(), "--log", log.string()}, true);
    ASSERT_TRUE(waitUntil([] { return readDevicePlug(platform::settingsFile()) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !readBytes(log).empty(); }));
}

// The virtual keyboard leaves: the service closes Config and the tray program
// it started, and the on-screen display is closed, so nothing of a journey
// outlives it.
inline void leaveWithKeyboard(Process* keyboard) {
    if (keyboard != nullptr) {
        keyboard->write("quit\n");
        keyboard->wait();
    }
    EXPECT_TRUE(waitUntil([] {
        return !platform::titlePresent(names::kTitleConfig) && !platform::titlePresent(names::kTitleLantern);
    }));
    if (platform::titlePresent(names::kTitleOsd)) {
        platform::post(names::kTitleOsd, msg::kClose);
        EXPECT_TRUE(waitUntil([] { return !platform::titlePresent(names::kTitleOsd); }));
    }
}

}  // namespace zr::test
