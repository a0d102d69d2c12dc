#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace zr::platform::wayland {

// The keymap that the compositor gives the keyboard of its first seat, as
// the XKB text the compositor sent, on a connection of our own that holds no
// surface: the compositor sends it the keymap and every later change of it,
// but no key and no modifier, which go to the focused client only.
class SeatKeymap {
public:
    // Nothing when no compositor is reachable through WAYLAND_DISPLAY, its
    // seat has no keyboard, or the keymap is not XKB text.
    static std::unique_ptr<SeatKeymap> open();
    SeatKeymap(const SeatKeymap&) = delete;
    SeatKeymap& operator=(const SeatKeymap&) = delete;
    ~SeatKeymap();

    const std::string& text() const;
    // The new keymap when the compositor has sent one since the last call,
    // read without waiting.
    std::optional<std::string> pendingChange();

    struct Connection;

private:
    explicit SeatKeymap(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

// The keymap file as the compositor hands it over: `size` bytes of text,
// ending in a NUL, in a file that may only be mapped, not read. Nothing when
// it cannot be mapped, is shorter than `size`, or holds no text.
std::optional<std::string> readKeymapFile(int fd, std::size_t size);

}  // namespace zr::platform::wayland
