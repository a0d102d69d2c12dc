// A stand-in for the keyboard-hook library, behind the same five entry
// points and capturestatus, which answers what the test set. It captures nothing: a test types keys through fakepawl_key, which
// reaches the installed window only while the hook is installed and enabled,
// as the real library's keys do. Every entry point call is logged.
#include "pawl/pawl.h"
#include "platform/qt/message_event.hpp"

#include <QObject>
#include <QPointer>

#include <string>

namespace {

struct FakeHook {
    QPointer<QObject> window;
    bool installed = false;
    bool enabled = false;
    int captureStatus = zr::pawl::kCaptureEveryWindow;
    std::string calls;

    void log(const std::string& call) {
        if (!calls.empty()) calls += ' ';
        calls += call;
    }
};

FakeHook& fake() {
    static FakeHook hook;
    return hook;
}

}  // namespace

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT int installhook(void* window) {
    fake().log("installhook");
    fake().window = static_cast<QObject*>(window);
    fake().installed = true;
    fake().enabled = true;
    return 1;
}

FAKE_EXPORT int removehook(void) {
    fake().log("removehook");
    fake().installed = false;
    fake().enabled = false;
    fake().window = nullptr;
    return 1;
}

FAKE_EXPORT int installmousehook(void*) {
    fake().log("installmousehook");
    return 1;
}

FAKE_EXPORT int removemousehook(void) {
    fake().log("removemousehook");
    return 1;
}

FAKE_EXPORT int enablehook(int enable) {
    fake().log("enablehook(" + std::to_string(enable) + ")");
    fake().enabled = fake().installed && enable != 0;
    return 1;
}

FAKE_EXPORT int capturestatus(void) { return fake().installed ? fake().captureStatus : zr::pawl::kCaptureNone; }

FAKE_EXPORT void fakepawl_key(long long wParam, long long lParam) {
    if (fake().installed && fake().enabled && fake().window)
        zr::platform::sendMessage(fake().window, zr::pawl::kKeystroke, wParam, lParam);
}

FAKE_EXPORT const char* fakepawl_calls(void) { return fake().calls.c_str(); }

FAKE_EXPORT void fakepawl_clear_calls(void) { fake().calls.clear(); }

FAKE_EXPORT void* fakepawl_window(void) { return fake().window.data(); }

FAKE_EXPORT void fakepawl_set_capture_status(int status) { fake().captureStatus = status; }

FAKE_EXPORT int fakepawl_enabled(void) { return fake().installed && fake().enabled ? 1 : 0; }
