#include "platform/x11_window_activation.hpp"

#include "platform/xcb_property.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace zr::platform {
namespace {

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

std::span<const xcb_window_t> windowsOf(const xcb::Reply<xcb_get_property_reply_t>& list) {
    if (!list || list->format != 32) return {};
    return {static_cast<const xcb_window_t*>(xcb_get_property_value(list.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(list.get())) / sizeof(xcb_window_t)};
}

std::string textOf(const xcb::Reply<xcb_get_property_reply_t>& value) {
    if (!value || value->format != 8) return {};
    return {static_cast<const char*>(xcb_get_property_value(value.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(value.get()))};
}

// The managed window titled `title`: its _NET_WM_NAME, or WM_NAME when it
// sets none.
xcb_window_t findManagedWindow(xcb_connection_t* xcb, xcb_window_t root, std::string_view title) {
    const xcb_atom_t clientList = xcb::internAtom(xcb, "_NET_CLIENT_LIST");
    const xcb_atom_t wmName = xcb::internAtom(xcb, "_NET_WM_NAME");
    const xcb_atom_t utf8 = xcb::internAtom(xcb, "UTF8_STRING");
    const auto list = xcb::reply(xcb, xcb_get_property(xcb, 0, root, clientList, XCB_ATOM_WINDOW, 0, 4096));
    const auto length = static_cast<std::uint32_t>(title.size() / 4 + 2);
    for (const xcb_window_t window : windowsOf(list)) {
        std::string name = textOf(xcb::reply(xcb, xcb_get_property(xcb, 0, window, wmName, utf8, 0, length)));
        if (name.empty())
            name = textOf(xcb::reply(xcb, xcb_get_property(xcb, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, length)));
        if (name == title) return window;
    }
    return XCB_WINDOW_NONE;
}

// The server's time now: the time stamp of a property change on a window
// of our own, the one clock the window manager compares requests against.
xcb_timestamp_t serverTime(xcb_connection_t* xcb, xcb_window_t root) {
    const xcb_window_t window = xcb_generate_id(xcb);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(xcb, XCB_COPY_FROM_PARENT, window, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_change_property(xcb, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(xcb);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    while (xcb_generic_event_t* event = xcb_wait_for_event(xcb)) {
        const bool found = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                           reinterpret_cast<xcb_property_notify_event_t*>(event)->window == window;
        if (found) time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        std::free(event);
        if (found) break;
    }
    xcb_destroy_window(xcb, window);
    return time;
}

// A client message to the window manager about `window`, as EWMH asks tools
// to send them: to the root window, for those that manage its children.
void askWindowManager(xcb_connection_t* xcb, xcb_window_t root, xcb_window_t window, std::string_view request,
                      std::initializer_list<std::uint32_t> data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = xcb::internAtom(xcb, request);
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(xcb, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

}  // namespace

bool activateX11Window(std::string_view title) {
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, &screenNumber));
    xcb_connection_t* xcb = connection.get();
    if (xcb_connection_has_error(xcb)) return false;
    const xcb_window_t root = xcb::defaultRoot(xcb, screenNumber);
    if (root == XCB_WINDOW_NONE) return false;
    const xcb_window_t window = findManagedWindow(xcb, root, title);
    if (window == XCB_WINDOW_NONE) return false;

    const xcb_timestamp_t now = serverTime(xcb, root);
    // Window managers refuse to leave the workspace for a window that asks
    // for the front (openbox only marks it); a task bar switches first.
    constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
    const auto desktop = xcb::cardinal(
        xcb::reply(xcb, xcb_get_property(xcb, 0, window, xcb::internAtom(xcb, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 0, 1)));
    const xcb_atom_t currentDesktop = xcb::internAtom(xcb, "_NET_CURRENT_DESKTOP");
    const auto current = xcb::cardinal(xcb::reply(xcb, xcb_get_property(xcb, 0, root, currentDesktop, XCB_ATOM_CARDINAL, 0, 1)));
    xcb_timestamp_t activationTime = now;
    if (desktop && current && *desktop != kAllDesktops && *desktop != *current) {
        askWindowManager(xcb, root, root, "_NET_CURRENT_DESKTOP", {*desktop, now});
        // A request no later than the switch counts as made before it, and
        // the user's switch wins over it.
        for (int attempt = 0; attempt < 100 && activationTime == now && now != XCB_CURRENT_TIME; ++attempt)
            activationTime = serverTime(xcb, root);
    }
    constexpr std::uint32_t kSourcePager = 2;
    askWindowManager(xcb, root, window, "_NET_ACTIVE_WINDOW", {kSourcePager, activationTime, XCB_WINDOW_NONE});
    xcb_flush(xcb);
    return true;
}

}  // namespace zr::platform
