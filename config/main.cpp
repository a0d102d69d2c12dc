// Config: the configuration program of the keyboard.
#include "config/config_app.hpp"
#include "core/names.hpp"

int main(int argc, char** argv) {
    // A second instance ends before it opens anything.
    auto lock = zr::platform::InstanceLock::acquire(zr::names::kMutexConfig);
    if (!lock) return 0;
    zr::config::CConfigApp app(argc, argv, std::move(*lock));
    return app.InitInstance();
}
