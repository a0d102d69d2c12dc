/*
 * Holds a private Wayland connection that binds only the first announced seat and its keyboard, to
 * learn the XKB keymap text. open() sets up with three roundtrips (seat, capabilities, keymap) and
 * keeps the first keymap in text. After that, the keymap listener stores each new keymap in
 * received. pendingChange() drains what has arrived without blocking and reports a keymap only
 * when it differs from text.
 */
#include "platform/wayland/seat_keymap.hpp"

#include "core/unique_fd.hpp"

#include <wayland-client.h>

#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace zr::platform::wayland {
namespace {

// From version 5 on the seat can be released; the keyboard's repeat
// information (version 4) is the only later event it must answer.
constexpr std::uint32_t kSeatVersion = 5;

}  // namespace

struct SeatKeymap::Connection {
    // Turns a plain release function into a unique_ptr deleter, so each proxy type carries its own
    // cleanup in its type.
    template <typename T, void (*Free)(T*)>
    struct Deleter {
        void operator()(T* p) const { Free(p); }
    };

    // The release request exists only from WL_KEYBOARD_RELEASE_SINCE_VERSION on; at an older bound
    // version the proxy is only destroyed on the client side.
    static void releaseKeyboard(wl_keyboard* keyboard) {
        if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
            wl_keyboard_release(keyboard);
        } else {
            wl_keyboard_destroy(keyboard);
        }
    }

    static void releaseSeat(wl_seat* seat) {
        if (wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION) {
            wl_seat_release(seat);
        } else {
            wl_seat_destroy(seat);
        }
    }

    std::unique_ptr<wl_display, Deleter<wl_display, wl_display_disconnect>> display;
    std::unique_ptr<wl_registry, Deleter<wl_registry, wl_registry_destroy>> registry;
    std::unique_ptr<wl_seat, Deleter<wl_seat, releaseSeat>> seat;
    std::unique_ptr<wl_keyboard, Deleter<wl_keyboard, releaseKeyboard>> keyboard;
    bool hasKeyboard = false;
    std::string text;
    std::optional<std::string> received;

    ~Connection() {
        // The proxies go before the connection they belong to.
        keyboard.reset();
        seat.reset();
        registry.reset();
    }

    static void global(void* data, wl_registry* from, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        auto& self = *static_cast<Connection*>(data);
        // Only the first seat announced is bound; later seats and every other global are ignored.
        if (self.seat || std::strcmp(interface, wl_seat_interface.name) != 0) return;
        // The version is capped at kSeatVersion: an older compositor keeps its own version, a
        // newer one is held back.
        self.seat.reset(static_cast<wl_seat*>(
            wl_registry_bind(from, name, &wl_seat_interface, std::min(version, kSeatVersion))));
        wl_seat_add_listener(self.seat.get(), &kSeatListener, &self);
    }
    static void globalRemove(void*, wl_registry*, std::uint32_t) {}

    static void capabilities(void* data, wl_seat*, std::uint32_t offered) {
        static_cast<Connection*>(data)->hasKeyboard = (offered & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    }
    static void seatName(void*, wl_seat*, const char*) {}

    static void keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
        // Owning the descriptor first closes it on every return, including the one for a non-XKB
        // format.
        const UniqueFd file(fd);
        if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) return;
        if (std::optional<std::string> text = readKeymapFile(file.get(), size))
            static_cast<Connection*>(data)->received = std::move(text);
    }
    static void enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
    static void leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
    static void key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
    static void modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                          std::uint32_t) {}
    static void repeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

    // libwayland calls the listener's slot for every event, so each handler is defined even when
    // it does nothing; static listeners outlive the proxies.
    static constexpr wl_registry_listener kRegistryListener{&global, &globalRemove};
    static constexpr wl_seat_listener kSeatListener{&capabilities, &seatName};
    static constexpr wl_keyboard_listener kKeyboardListener{&keymap, &enter, &leave, &key, &modifiers, &repeatInfo};

    bool roundtrip() { return wl_display_roundtrip(display.get()) >= 0; }

    // Reads what has arrived and handles it, without waiting for more.
    void dispatchArrived() {
        wl_display* d = display.get();
        // prepare_read fails while events already sit in the queue; those are dispatched first,
        // and a dispatch error gives up before any read is prepared.
        while (wl_display_prepare_read(d) != 0) {
            if (wl_display_dispatch_pending(d) < 0) return;
        }
        wl_display_flush(d);
        pollfd readable{wl_display_get_fd(d), POLLIN, 0};
        // A zero timeout only checks readiness; after a successful prepare_read, either
        // read_events or cancel_read must end it.
        if (::poll(&readable, 1, 0) > 0) {
            wl_display_read_events(d);
        } else {
            wl_display_cancel_read(d);
        }
        wl_display_dispatch_pending(d);
    }
};

std::unique_ptr<SeatKeymap> SeatKeymap::open() {
    // Without it libwayland would try "wayland-0", which on an X11 desktop
    // may belong to some nested compositor rather than to the session.
    const char* socket = std::getenv("WAYLAND_DISPLAY");
    if (socket == nullptr || *socket == '\0') return nullptr;

    auto connection = std::make_unique<Connection>();
    connection->display.reset(wl_display_connect(nullptr));
    if (!connection->display) return nullptr;
    connection->registry.reset(wl_display_get_registry(connection->display.get()));
    wl_registry_add_listener(connection->registry.get(), &Connection::kRegistryListener, connection.get());
    // The first roundtrip binds the seat, the second brings its capabilities.
    if (!connection->roundtrip() || !connection->seat || !connection->roundtrip()) return nullptr;
    if (!connection->hasKeyboard) return nullptr;
    connection->keyboard.reset(wl_seat_get_keyboard(connection->seat.get()));
    wl_keyboard_add_listener(connection->keyboard.get(), &Connection::kKeyboardListener, connection.get());
    // The compositor sends the keymap once the keyboard is created, so this roundtrip must bring
    // it; no XKB text by then means no keymap.
    if (!connection->roundtrip() || !connection->received) return nullptr;
    connection->text = std::move(*connection->received);
    // Moving the string out leaves the optional engaged; resetting it keeps pendingChange() from
    // reporting the initial keymap as a change.
    connection->received.reset();
    return std::unique_ptr<SeatKeymap>(new SeatKeymap(std::move(connection)));
}

SeatKeymap::SeatKeymap(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

SeatKeymap::~SeatKeymap() = default;

const std::string& SeatKeymap::text() const { return connection_->text; }

std::optional<std::string> SeatKeymap::pendingChange() {
    connection_->dispatchArrived();
    // Taking received clears it, so each keymap is reported at most once.
    std::optional<std::string> received = std::exchange(connection_->received, std::nullopt);
    // A resent keymap equal to the current one is no change; text keeps what the next call
    // compares against.
    if (!received || *received == connection_->text) return std::nullopt;
    connection_->text = *received;
    return received;
}

std::optional<std::string> readKeymapFile(int fd, std::size_t size) {
    if (fd < 0 || size == 0) return std::nullopt;
    // Reading a mapping past the end of its file kills the program.
    struct stat file {};
    // The file must hold at least `size` bytes: a 4096-byte keymap announced in a 100-byte file is
    // refused before mapping.
    if (::fstat(fd, &file) != 0 || file.st_size < 0 || static_cast<std::size_t>(file.st_size) < size)
        return std::nullopt;
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) return std::nullopt;
    const char* bytes = static_cast<const char*>(mapped);
    // strnlen stops at the first NUL or at `size`: with size 10 and the NUL in the last byte, the
    // text is 9 characters long.
    std::string text(bytes, ::strnlen(bytes, size));
    ::munmap(mapped, size);
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace zr::platform::wayland
