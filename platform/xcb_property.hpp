#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

// Small pieces of talking to an X server through xcb, for the platform code
// that reads and asks the window manager.
namespace zr::platform::xcb {

template <typename T>
struct FreeReply {
    void operator()(T* reply) const { std::free(reply); }
};
// An X server's reply, which xcb allocates with malloc.
template <typename T>
using Reply = std::unique_ptr<T, FreeReply<T>>;

// The atom of that name, made when the server does not know it yet; none when
// the server does not answer.
inline xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

inline Reply<xcb_get_property_reply_t> reply(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(connection, cookie, nullptr));
}

inline std::optional<std::uint32_t> cardinal(const Reply<xcb_get_property_reply_t>& value) {
    if (!value || value->format != 32 || xcb_get_property_value_length(value.get()) < 4) return std::nullopt;
    std::uint32_t number = 0;
    std::memcpy(&number, xcb_get_property_value(value.get()), sizeof number);
    return number;
}

// The root window of the connection's default screen.
inline xcb_window_t defaultRoot(xcb_connection_t* connection, int screenNumber) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    return screens.rem == 0 ? xcb_window_t{XCB_WINDOW_NONE} : screens.data->root;
}

}  // namespace zr::platform::xcb
