#pragma once

#include <thread>

namespace zr::config {

// Connects to the desktop's session bus on a thread of its own while the
// main window is being built. Qt's bridge to assistive technology connects
// to that bus, and waits for it, when the first control of a window shows,
// which is before the window itself is mapped; with the connection made
// ahead, the window does not wait for it. Started only on the platforms
// that have that bridge; the thread is joined when the object goes.
class SessionBusAhead {
public:
    SessionBusAhead();

private:
    std::jthread connecting_;
};

}  // namespace zr::config
