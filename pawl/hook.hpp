#pragma once

#include "pawl/capture_choice.hpp"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>

namespace zr::pawl {

// Delivers the keystrokes of one capture source to one window. Keys are
// captured on the source's thread and queued to a relay object on the Qt
// loop's thread, which hands each to the window as message 1034, so the
// window only ever sees them on its own thread. Removing the hook stops and
// joins the source first and then deletes the relay with whatever it still
// had queued, so nothing the library made outlives it.
class Hook {
public:
    Hook() = default;
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;
    ~Hook();

    // Delivers to `window` from now on, enabled, replacing an earlier
    // installation, from the first source of the setting's order that
    // works; a source that could not is named on standard error, once for
    // the life of the program's Qt application. False when no Qt loop runs
    // or no source works.
    bool install(QObject* window, const CaptureSetting& setting);
    void remove();
    void enable(bool on);

    bool installed() const { return source_ != nullptr; }
    CaptureStatus status() const { return status_; }

private:
    std::atomic<bool> enabled_{false};
    std::unique_ptr<QObject> relay_;
    std::unique_ptr<CaptureSource> source_;
    CaptureStatus status_ = kCaptureNone;
};

}  // namespace zr::pawl
