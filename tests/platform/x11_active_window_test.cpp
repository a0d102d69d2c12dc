/*
 * Checks that executableOfProcess names this test binary for its own pid, and gives an empty
 * string for pid 0 and for a pid with no process.
 */
#include "platform/x11_active_window.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

namespace zr::platform {
namespace {

TEST(ExecutableOfProcess, NamesTheRunningProgramAndNothingForAProcessItCannotSee) {
    EXPECT_EQ(executableOfProcess(static_cast<std::uint32_t>(::getpid())), "test_platform");
    EXPECT_EQ(executableOfProcess(0), "");
    EXPECT_EQ(executableOfProcess(0x7FFFFFF0u), "") << "no such process";
}

}  // namespace
}  // namespace zr::platform
