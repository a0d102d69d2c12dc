/*
 * Counts the keyboard interfaces present from the device's arrival and removal notices and passes
 * each notice on to the latest handler.
 */
#include "hid/service/hid_device_library.hpp"

namespace zr::hid {

std::uint32_t HidDeviceLibrary::startMonitoring(NotificationHandler notify) {
    notify_ = std::move(notify);
    // A later start keeps the running monitor and answers from the count alone.
    if (device_.monitoring()) return present_ > 0 ? 1 : 0;
    present_ = 0;
    const bool started = device_.startMonitoring([this](const DEVICE_STATE& state) {
        if (state.state == kInterfaceArrived) ++present_;
        else if (present_ > 0) --present_;
        if (notify_) notify_(state);
    });
    return started && present_ > 0 ? 1 : 0;
}

void HidDeviceLibrary::stopMonitoring() {
    device_.stopMonitoring();
    present_ = 0;
}

}  // namespace zr::hid
