#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace zr::platform {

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

}  // namespace zr::platform
