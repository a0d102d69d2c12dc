#include "hid/service/osd_display.hpp"

#include "core/names.hpp"

namespace zr::hid {

void OsdDisplay::show(const std::string& path) {
    if (waiting_) {
        waiting_ = path;
        return;
    }
    if (peers_.present(names::kTitleOsd)) {
        peers_.sendPicture(names::kTitleOsd, path);
        return;
    }
    waiting_ = path;
    attempts_ = 0;
    attempt();
}

void OsdDisplay::attempt() {
    peers_.start(names::kExeOsd);
    ++attempts_;
    scheduler_.after(kStartWait, [this] {
        if (peers_.present(names::kTitleOsd)) {
            peers_.sendPicture(names::kTitleOsd, *waiting_);
            waiting_.reset();
        } else if (attempts_ < kStartAttempts) {
            attempt();
        } else {
            waiting_.reset();
        }
    });
}

}  // namespace zr::hid
