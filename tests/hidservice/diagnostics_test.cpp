/*
 * Checks how StandardErrorDiagnostics writes debug and error text to standard error. A helper runs
 * a callback with standard error sent into a pipe and returns what was written. The tests then
 * compare that output with the expected per-line priority prefixes: "<7>" for debug text and "<3>"
 * for errors. Debug text should appear only when ZR440_DEBUG is exactly "1".
 */
#include "hid/service/diagnostics.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace zr::hid {
namespace {

// What `write` puts on standard error.
std::string standardErrorOf(const std::function<void()>& write) {
    // The pipe gets O_CLOEXEC so child processes started while the redirect is active do not
    // inherit its ends.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return "no pipe";
    // A duplicate of the real standard error is kept so the redirect can be undone once the
    // callback returns.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    write();
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(pipeFds[1]);
    // By this point standard error points back at its original target and the pipe's write end is
    // closed, so no write end is left open and the read loop below stops at end of file instead of
    // blocking.
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    return out;
}

// Errors are expected with "<3>" in every case, whatever the variable holds.
TEST(StandardErrorDiagnostics, DebugLinesOnlyWithZr440DebugSetToOne) {
    struct Case {
        // A null value means the case runs with ZR440_DEBUG removed from the environment rather
        // than set to a string.
        const char* value;  // nullptr: unset
        bool debug;
    };
    // Only "1" turns debug output on; "0", the empty string and "yes" are expected to behave like
    // an unset variable.
    for (const Case c : {Case{nullptr, false}, Case{"0", false}, Case{"", false}, Case{"yes", false}, Case{"1", true}}) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value) ::setenv("ZR440_DEBUG", c.value, 1);
        else ::unsetenv("ZR440_DEBUG");
        // A new object is built after each environment change, so each case sees that case's
        // value.
        StandardErrorDiagnostics diagnostics;
        EXPECT_EQ(standardErrorOf([&] { diagnostics.debug("ID:0x9\n"); }), c.debug ? "<7>ID:0x9\n" : "");
        EXPECT_EQ(standardErrorOf([&] { diagnostics.error("Hid: cannot write\n"); }), "<3>Hid: cannot write\n");
    }
    ::unsetenv("ZR440_DEBUG");
}

TEST(StandardErrorDiagnostics, EveryLineOfATextCarriesThePriority) {
    ::setenv("ZR440_DEBUG", "1", 1);
    StandardErrorDiagnostics diagnostics;
    // A text holding two lines gets the prefix twice, once at the start of each line.
    EXPECT_EQ(standardErrorOf([&] { diagnostics.error("first\nsecond\n"); }), "<3>first\n<3>second\n");
    // Text with no line end still gets a prefix, and no line end is added.
    EXPECT_EQ(standardErrorOf([&] { diagnostics.debug("no line end"); }), "<7>no line end");
    ::unsetenv("ZR440_DEBUG");
}

}  // namespace
}  // namespace zr::hid
