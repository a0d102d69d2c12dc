#pragma once

#include "pawl/pawl.h"

#include <dlfcn.h>

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <string>

namespace zr::test {

// Puts the stand-in hook library (tests/support/fake_pawl_library.cpp) as
// "Pawl.so" into a program folder and keeps it loaded while the object
// lives, so dialogs load the very same library and the test types keys
// into it. The test target defines ZR_FAKE_PAWL as the built library's path.
class FakePawl {
public:
    explicit FakePawl(const std::filesystem::path& programFolder) : file_(programFolder / "Pawl.so") {
        std::filesystem::create_symlink(ZR_FAKE_PAWL, file_);
        module_ = ::dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module_ == nullptr) return;
        key_ = reinterpret_cast<void (*)(long long, long long)>(::dlsym(module_, "fakepawl_key"));
        calls_ = reinterpret_cast<const char* (*)()>(::dlsym(module_, "fakepawl_calls"));
        clearCalls_ = reinterpret_cast<void (*)()>(::dlsym(module_, "fakepawl_clear_calls"));
        window_ = reinterpret_cast<void* (*)()>(::dlsym(module_, "fakepawl_window"));
        enabled_ = reinterpret_cast<int (*)()>(::dlsym(module_, "fakepawl_enabled"));
        setCaptureStatus_ = reinterpret_cast<void (*)(int)>(::dlsym(module_, "fakepawl_set_capture_status"));
        clearCalls_();
        setCaptureStatus_(pawl::kCaptureEveryWindow);
    }
    FakePawl(const FakePawl&) = delete;
    FakePawl& operator=(const FakePawl&) = delete;
    ~FakePawl() {
        if (module_ != nullptr) ::dlclose(module_);
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }

    bool loaded() const { return module_ != nullptr; }

    // A keystroke as the hook reports it; delivered only while installed and enabled.
    void key(std::int64_t wParam, std::int64_t lParam) { key_(wParam, lParam); }
    void press(int virtualKey, int scanCode, bool extended = false) {
        key(pawl::keystrokeWParam(virtualKey, scanCode), extended ? pawl::kExtendedFlag : pawl::kPress);
    }
    void release(int virtualKey, int scanCode, bool extended = false) {
        key(pawl::keystrokeWParam(virtualKey, scanCode),
            pawl::kReleaseFlag | (extended ? pawl::kExtendedFlag : 0));
    }

    // The entry point calls so far, separated by spaces ("installhook enablehook(1) ...").
    std::string calls() const { return calls_(); }
    void clearCalls() { clearCalls_(); }
    QObject* window() const { return static_cast<QObject*>(window_()); }
    bool enabled() const { return enabled_() != 0; }
    // What capturestatus answers while a hook is installed.
    void setCaptureStatus(int status) { setCaptureStatus_(status); }

private:
    std::filesystem::path file_;
    void* module_ = nullptr;
    void (*key_)(long long, long long) = nullptr;
    const char* (*calls_)() = nullptr;
    void (*clearCalls_)() = nullptr;
    void* (*window_)() = nullptr;
    int (*enabled_)() = nullptr;
    void (*setCaptureStatus_)(int) = nullptr;
};

}  // namespace zr::test
