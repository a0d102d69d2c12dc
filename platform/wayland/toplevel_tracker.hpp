#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zr::platform {

// The toplevel windows a compositor announces through foreign-toplevel
// management, reduced to what tells the window in front: each one's app id
// and whether it is activated. Changes count from the toplevel's "done" on,
// so that a group of changes is seen whole.
class ToplevelTracker {
public:
    using Toplevel = const void*;

    void appId(Toplevel toplevel, std::string_view appId);
    // Every state now in force, as the protocol's values.
    void states(Toplevel toplevel, std::span<const std::uint32_t> states);
    void done(Toplevel toplevel);
    void closed(Toplevel toplevel);

    // The toplevel activated last of those still activated; none when no
    // toplevel is.
    std::optional<Toplevel> active() const { return active_; }
    // The active toplevel's app id; empty when none is active or it has none.
    std::string activeAppId() const;

private:
    struct Window {
        std::string appId;
        bool activated = false;
        std::optional<std::string> pendingAppId;
        std::optional<bool> pendingActivated;
    };

    void passFront();

    std::map<Toplevel, Window> windows_;
    std::optional<Toplevel> active_;
};

}  // namespace zr::platform
