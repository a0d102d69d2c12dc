#pragma once

#include "config/session_bus_ahead.hpp"
#include "platform/instance_lock.hpp"

#include <QApplication>

namespace zr::config {

// The application object of the configuration program: it holds the lock
// that keeps a second instance from running for the life of the program,
// and runs the main window until it closes.
class CConfigApp : public QApplication {
public:
    CConfigApp(int& argc, char** argv, platform::InstanceLock lock);

    // Shows the main window of the program folder's skin and returns the
    // exit code once it has closed (at once when the keyboard is not connected).
    int InitInstance();

private:
    platform::InstanceLock lock_;
    SessionBusAhead sessionBus_;
};

}  // namespace zr::config
