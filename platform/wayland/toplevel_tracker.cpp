/*
 * Keeps state for each toplevel, keyed by its handle pointer. appId() and states() only stage a
 * new app id and activation; done() applies them and tracks in active_ the window that most
 * recently became activated. active_ names either an entry of windows_ or none.
 */
#include "platform/wayland/toplevel_tracker.hpp"

#include <algorithm>

namespace zr::platform {
namespace {

constexpr std::uint32_t kActivated = 2;

}  // namespace

void ToplevelTracker::appId(Toplevel toplevel, std::string_view appId) {
    windows_[toplevel].pendingAppId = std::string(appId);
}

void ToplevelTracker::states(Toplevel toplevel, std::span<const std::uint32_t> states) {
    windows_[toplevel].pendingActivated = std::find(states.begin(), states.end(), kActivated) != states.end();
}

void ToplevelTracker::done(Toplevel toplevel) {
    Window& window = windows_[toplevel];
    if (window.pendingAppId) window.appId = std::move(*window.pendingAppId);
    window.pendingAppId.reset();
    if (window.pendingActivated) {
        const bool was = window.activated;
        window.activated = *window.pendingActivated;
        window.pendingActivated.reset();
        if (window.activated && !was) active_ = toplevel;
    }
    // When the front window loses activation, here or by closing, passFront() looks for another
    // activated window.
    if (active_ == toplevel && !window.activated) passFront();
}

void ToplevelTracker::closed(Toplevel toplevel) {
    windows_.erase(toplevel);
    if (active_ == toplevel) passFront();
}

void ToplevelTracker::passFront() {
    // With several seats more than one window can be activated: the front
    // passes to another one of them.
    const auto other = std::find_if(windows_.begin(), windows_.end(), [](const auto& entry) { return entry.second.activated; });
    // The map is ordered by handle address, so the replacement is the activated window with the
    // lowest address.
    active_ = other == windows_.end() ? std::nullopt : std::optional<Toplevel>(other->first);
}

std::string ToplevelTracker::activeAppId() const {
    return active_ ? windows_.at(*active_).appId : std::string();
}

}  // namespace zr::platform
