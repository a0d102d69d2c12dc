/*
 * Follows the focused window through the wlr foreign-toplevel protocol. Connection owns the
 * display, registry, manager and every toplevel handle, and it is the listener data for all of
 * them. Each handler forwards app ids, states, done and closed to a ToplevelTracker.
 * ForeignToplevelWindow reads and dispatches without blocking in takeEvents, then reports whether
 * the active toplevel or its app id changed.
 */
#include "platform/wayland/foreign_toplevel_window.hpp"

#include "platform/wayland/toplevel_tracker.hpp"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>

namespace zr::platform {
namespace {

// The version whose events the listeners below all handle.
constexpr std::uint32_t kManagerVersion = 3;

// Lives on the heap and never moves, because its address is registered as listener data with the
// registry, the manager and each toplevel.
struct Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    zwlr_foreign_toplevel_manager_v1* manager = nullptr;
    // Every handle announced and not yet closed; the destructor destroys those still held.
    std::set<zwlr_foreign_toplevel_handle_v1*> toplevels;
    ToplevelTracker tracker;
    bool finished = false;

    // Handles are destroyed before the manager, the manager before the registry, and the display
    // is disconnected last, since every proxy belongs to it.
    ~Connection() {
        for (zwlr_foreign_toplevel_handle_v1* toplevel : toplevels) zwlr_foreign_toplevel_handle_v1_destroy(toplevel);
        if (manager) zwlr_foreign_toplevel_manager_v1_destroy(manager);
        if (registry) wl_registry_destroy(registry);
        if (display) wl_display_disconnect(display);
    }

    static Connection& of(void* data) { return *static_cast<Connection*>(data); }

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        Connection& self = of(data);
        // Only the first manager global is bound; any later one is ignored.
        if (self.manager || std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) != 0) return;
        self.manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, kManagerVersion)));
        zwlr_foreign_toplevel_manager_v1_add_listener(self.manager, &kManagerListener, data);
    }
    static void globalRemove(void*, wl_registry*, std::uint32_t) {}

    // Each new handle is recorded so that closed or the destructor can destroy it, and it shares
    // this Connection as its listener data.
    static void toplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* toplevel) {
        of(data).toplevels.insert(toplevel);
        zwlr_foreign_toplevel_handle_v1_add_listener(toplevel, &kToplevelListener, data);
    }
    static void finishedManager(void* data, zwlr_foreign_toplevel_manager_v1*) { of(data).finished = true; }

    static void title(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
    static void appId(void* data, zwlr_foreign_toplevel_handle_v1* toplevel, const char* appId) {
        // A null app id reaches the tracker as an empty string.
        of(data).tracker.appId(toplevel, appId ? std::string_view(appId) : std::string_view());
    }
    static void output(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void state(void* data, zwlr_foreign_toplevel_handle_v1* toplevel, wl_array* states) {
        // The wl_array size is in bytes, so 8 bytes hold two 32-bit states.
        const std::size_t count = states->size / sizeof(std::uint32_t);
        of(data).tracker.states(toplevel, {static_cast<const std::uint32_t*>(states->data), count});
    }
    static void done(void* data, zwlr_foreign_toplevel_handle_v1* toplevel) { of(data).tracker.done(toplevel); }
    // The tracker forgets the handle first; erasing it from the set before destroying it keeps the
    // destructor from destroying it a second time.
    static void closed(void* data, zwlr_foreign_toplevel_handle_v1* toplevel) {
        Connection& self = of(data);
        self.tracker.closed(toplevel);
        self.toplevels.erase(toplevel);
        zwlr_foreign_toplevel_handle_v1_destroy(toplevel);
    }
    static void parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

    static constexpr wl_registry_listener kRegistryListener{global, globalRemove};
    static constexpr zwlr_foreign_toplevel_manager_v1_listener kManagerListener{toplevel, finishedManager};
    // Fields follow the protocol's event order: title, app_id, output_enter, output_leave, state,
    // done, closed, parent. output fills both output slots.
    static constexpr zwlr_foreign_toplevel_handle_v1_listener kToplevelListener{
        title, appId, output, output, state, done, closed, parent};
};

class ForeignToplevelWindow final : public ActiveWindow {
public:
    explicit ForeignToplevelWindow(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

    int fd() const override { return wl_display_get_fd(connection_->display); }
    bool takeEvents() override;
    // A finished manager sends no more toplevels, and a display error is permanent, so either case
    // counts as broken.
    bool broken() const override {
        return connection_->finished || wl_display_get_error(connection_->display) != 0;
    }
    // Only the tracker's active app id names the application, through applicationOfAppId.
    ActiveApplication current() const override { return applicationOfAppId(connection_->tracker.activeAppId()); }

private:
    std::unique_ptr<Connection> connection_;
};

// Reads only what is there: the caller's loop woke it because the socket
// was readable, and a second call finds nothing and returns at once.
bool ForeignToplevelWindow::takeEvents() {
    wl_display* display = connection_->display;
    // Snapshots taken before dispatching, so the return value can report a change caused by these
    // events alone.
    const auto activeBefore = connection_->tracker.active();
    const std::string appIdBefore = connection_->tracker.activeAppId();
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0) return false;
    // Requests that handlers sent (destroying closed toplevels) leave with it.
    wl_display_flush(display);
    pollfd readable{fd(), POLLIN, 0};
    if (::poll(&readable, 1, 0) > 0) {
        if (wl_display_read_events(display) < 0) return false;
    } else {
        wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_pending(display) < 0) return false;
    wl_display_flush(display);
    if (broken()) return false;
    // True when a different toplevel became active, or when the active one changed its app id.
    return connection_->tracker.active() != activeBefore || connection_->tracker.activeAppId() != appIdBefore;
}

}  // namespace

std::unique_ptr<ActiveWindow> connectForeignToplevelWindow() {
    // libwayland would fall back to "wayland-0": a session without the
    // variable is no Wayland session, whatever socket lies around.
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset.
    if (!name || !*name) return nullptr;
    // The unique_ptr keeps Connection's address fixed while it moves into ForeignToplevelWindow,
    // and registered listeners still point at that address.
    auto connection = std::make_unique<Connection>();
    connection->display = wl_display_connect(nullptr);
    // Each early return destroys the Connection; its destructor releases whatever was made so far
    // and skips anything still null.
    if (!connection->display) return nullptr;
    connection->registry = wl_display_get_registry(connection->display);
    wl_registry_add_listener(connection->registry, &Connection::kRegistryListener, connection.get());
    // The first answer lists the globals; the second brings the toplevels
    // that exist now, each with its app id and states.
    if (wl_display_roundtrip(connection->display) < 0 || !connection->manager) return nullptr;
    if (wl_display_roundtrip(connection->display) < 0) return nullptr;
    return std::make_unique<ForeignToplevelWindow>(std::move(connection));
}

}  // namespace zr::platform
