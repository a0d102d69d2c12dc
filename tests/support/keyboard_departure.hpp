#pragma once

#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "tests/support/process.hpp"
#include "tests/support/wait_until.hpp"

#include <gtest/gtest.h>

namespace zr::test {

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
