/*
 * Delivers picture paths to the on-screen display in the order shown. When the display's title is
 * absent, it starts the display program and checks again on a kStartWait timer. starting_ stops
 * show from launching a second start while a check is still pending.
 */
#include "hid/service/osd_display.hpp"

#include "core/names.hpp"

namespace zr::hid {

void OsdDisplay::show(const std::string& path) {
    // Once kMostWaiting paths wait, the newest one replaces the last waiting path instead of
    // making the queue longer.
    if (waiting_.size() < kMostWaiting) waiting_.push_back(path);
    else waiting_.back() = path;
    if (peers_.present(names::kTitleOsd)) {
        sendWaiting();
        return;
    }
    if (starting_) return;
    attempts_ = 0;
    attempt();
}

void OsdDisplay::sendWaiting() {
    while (!waiting_.empty()) {
        peers_.sendPicture(names::kTitleOsd, waiting_.front());
        waiting_.pop_front();
    }
    attempts_ = 0;
}

void OsdDisplay::attempt() {
    starting_ = true;
    peers_.start(names::kExeOsd);
    ++attempts_;
    scheduler_.after(kStartWait, [this] {
        starting_ = false;
        if (peers_.present(names::kTitleOsd)) {
            sendWaiting();
            return;
        }
        if (attempts_ >= kStartAttempts) {
            // This picture is given up; the next one tries on its own.
            waiting_.pop_front();
            attempts_ = 0;
        }
        if (!waiting_.empty()) attempt();
    });
}

}  // namespace zr::hid
