/*
 * Selects property-change events on the root window to track the X11 active window. takeEvents()
 * drains the queued events and reports whether _NET_ACTIVE_WINDOW changed. current() then reads
 * that property and asks the window for its _NET_WM_PID and WM_CLASS, and the pid leads through
 * /proc to the executable's file name. Connection owns the xcb connection and the atoms interned
 * once in connect().
 */
#include "platform/x11_active_window.hpp"

#include "platform/xcb_property.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace zr::platform {

using xcb::cardinal;
using xcb::internAtom;
using xcb::reply;

struct X11ActiveWindow::Connection {
    xcb_connection_t* xcb = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
    xcb_atom_t windowPid = XCB_ATOM_NONE;

    ~Connection() {
        if (xcb) xcb_disconnect(xcb);
    }
};

std::optional<X11ActiveWindow> X11ActiveWindow::connect() {
    auto connection = std::make_unique<Connection>();
    int screenNumber = 0;
    connection->xcb = xcb_connect(nullptr, &screenNumber);
    // The Connection already owns the result, so each early return here still disconnects it.
    if (xcb_connection_has_error(connection->xcb)) return std::nullopt;
    connection->root = xcb::defaultRoot(connection->xcb, screenNumber);
    if (connection->root == XCB_WINDOW_NONE) return std::nullopt;
    connection->activeWindow = internAtom(connection->xcb, "_NET_ACTIVE_WINDOW");
    connection->windowPid = internAtom(connection->xcb, "_NET_WM_PID");
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Asks for PropertyNotify on the root, which makes fd() readable when the window manager
    // rewrites _NET_ACTIVE_WINDOW.
    xcb_change_window_attributes(connection->xcb, connection->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection->xcb);
    return X11ActiveWindow(std::move(connection));
}

X11ActiveWindow::X11ActiveWindow(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
X11ActiveWindow::X11ActiveWindow(X11ActiveWindow&&) noexcept = default;
X11ActiveWindow& X11ActiveWindow::operator=(X11ActiveWindow&&) noexcept = default;
X11ActiveWindow::~X11ActiveWindow() = default;

int X11ActiveWindow::fd() const { return xcb_get_file_descriptor(connection_->xcb); }

bool X11ActiveWindow::broken() const { return xcb_connection_has_error(connection_->xcb) != 0; }

bool X11ActiveWindow::takeEvents() {
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_->xcb)) {
        // The top bit of response_type marks events sent by another client; masking it lets such
        // notices count too.
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto* notice = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (notice->window == connection_->root && notice->atom == connection_->activeWindow) changed = true;
        }
        std::free(event);
    }
    return changed;
}

ActiveApplication X11ActiveWindow::current() const {
    ActiveApplication application;
    xcb_connection_t* xcb = connection_->xcb;
    const auto window = cardinal(
        reply(xcb, xcb_get_property(xcb, 0, connection_->root, connection_->activeWindow, XCB_ATOM_WINDOW, 0, 1)));
    if (!window || *window == XCB_WINDOW_NONE) return application;
    // Both questions leave before the first answer is awaited: one round trip to the server, not two.
    const auto pidCookie = xcb_get_property(xcb, 0, *window, connection_->windowPid, XCB_ATOM_CARDINAL, 0, 1);
    // At most 256 32-bit units, so up to 1024 bytes of names are read.
    const auto classCookie = xcb_get_property(xcb, 0, *window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    if (const auto pid = cardinal(reply(xcb, pidCookie))) application.executable = executableOfProcess(*pid);
    // "instance\0class\0", as the window's program set it.
    if (const auto names = reply(xcb, classCookie); names && names->format == 8) {
        const std::string_view both(static_cast<const char*>(xcb_get_property_value(names.get())),
                                    static_cast<std::size_t>(xcb_get_property_value_length(names.get())));
        const std::size_t end = both.find('\0');
        // For "xterm\0XTerm\0" the instance is "xterm" and the class "XTerm"; with no NUL at all,
        // the whole value is the instance and the class stays empty.
        application.instanceName = std::string(both.substr(0, end));
        if (end != std::string_view::npos) {
            const std::string_view rest = both.substr(end + 1);
            application.className = std::string(rest.substr(0, rest.find('\0')));
        }
    }
    return application;
}

std::string executableOfProcess(std::uint32_t pid) {
    // A pid of 0 names no process, so nothing is read.
    if (pid == 0) return {};
    std::error_code error;
    std::string target = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).string();
    if (error) return {};
    // A program replaced on disk while it runs (an update) is still itself.
    constexpr std::string_view kDeleted = " (deleted)";
    // "/usr/bin/foo (deleted)" becomes "/usr/bin/foo" and then "foo"; a target no longer than the
    // suffix itself is left as it is.
    if (target.size() > kDeleted.size() && target.ends_with(kDeleted)) target.resize(target.size() - kDeleted.size());
    return std::filesystem::path(target).filename().string();
}

}  // namespace zr::platform
