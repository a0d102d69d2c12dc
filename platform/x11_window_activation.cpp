#include "platform/x11_window_activation.hpp"

#include "platform/xcb_property.hpp"

#include <cstdint>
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

}  // namespace

bool activateX11Window(std::string_view title) {
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, Disconnect> xcb(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(xcb.get())) return false;
    const xcb_window_t root = xcb::defaultRoot(xcb.get(), screenNumber);
    if (root == XCB_WINDOW_NONE) return false;
    const xcb_window_t window = findManagedWindow(xcb.get(), root, title);
    if (window == XCB_WINDOW_NONE) return false;

    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = xcb::internAtom(xcb.get(), "_NET_ACTIVE_WINDOW");
    constexpr std::uint32_t kSourcePager = 2;
    request.data.data32[0] = kSourcePager;
    request.data.data32[1] = serverTime(xcb.get(), root);
    request.data.data32[2] = XCB_WINDOW_NONE;
    xcb_send_event(xcb.get(), 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(xcb.get());
    return true;
}

}  // namespace zr::platform
