/*
 * Serves a Wayland seat from a thread of its own, so a test can watch a client read keymaps and
 * follow changes to them. The constructor creates the display, its seat global and an eventfd in
 * the display's event loop, then starts the thread that dispatches and flushes until stop_ is set.
 * Each keyboard a client asks for goes into keyboards_ and gets the current keymap at once.
 * sendKeymap, called on the test's thread, only stores the text under mutex_ and writes to the
 * eventfd, so the sending itself happens on the loop thread in onWake.
 */
#pragma once

#include <wayland-server.h>

#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zr::test {

// The smallest Wayland compositor a keymap reader can talk to: one seat,
// with or without a keyboard, whose keyboards receive the keymap text they
// are given at once and every later one that sendKeymap hands out. It serves
// its socket `name` in XDG_RUNTIME_DIR on a thread of its own.
class FakeSeatCompositor {
public:
    FakeSeatCompositor(const std::string& name, std::string keymap, bool hasKeyboard)
        : keymap_(std::move(keymap)), hasKeyboard_(hasKeyboard) {
        display_ = wl_display_create();
        // When the socket cannot be added, listening_ stays false, but the seat and the thread are
        // still set up.
        listening_ = wl_display_add_socket(display_, name.c_str()) == 0;
        wl_global_create(display_, &wl_seat_interface, 5, this, &bindSeat);
        wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        // The eventfd is how another thread interrupts the blocking dispatch below; onWake runs on
        // the loop thread.
        wakeSource_ = wl_event_loop_add_fd(wl_display_get_event_loop(display_), wake_, WL_EVENT_READABLE, &onWake, this);
        thread_ = std::thread([this] {
            wl_event_loop* loop = wl_display_get_event_loop(display_);
            while (!stop_) {
                // A timeout of -1 blocks until a client request or the eventfd wakes the loop; the
                // flush then sends queued events such as keymaps.
                wl_event_loop_dispatch(loop, -1);
                wl_display_flush_clients(display_);
            }
        });
    }
    FakeSeatCompositor(const FakeSeatCompositor&) = delete;
    FakeSeatCompositor& operator=(const FakeSeatCompositor&) = delete;
    ~FakeSeatCompositor() {
        // stop_ is set before the wake so the loop sees it once dispatch returns, and the join
        // comes before the display is destroyed so the thread no longer touches it.
        stop_ = true;
        wake();
        thread_.join();
        // The display's loop does not free the sources added to it.
        wl_event_source_remove(wakeSource_);
        wl_display_destroy_clients(display_);
        wl_display_destroy(display_);
        ::close(wake_);
    }

    bool listening() const { return listening_; }

    // Every keyboard bound so far receives this keymap, as after a layout change.
    void sendKeymap(std::string keymap) {
        {
            const std::lock_guard lock(mutex_);
            keymap_ = std::move(keymap);
            keymapChanged_ = true;
        }
        wake();
    }

private:
    void wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    }

    static int onWake(int fd, std::uint32_t, void* data) {
        auto& self = *static_cast<FakeSeatCompositor*>(data);
        std::uint64_t count = 0;
        // Reading resets the eventfd's counter, so several wakes in a row lead to one call.
        [[maybe_unused]] const ssize_t got = ::read(fd, &count, sizeof count);
        const std::lock_guard lock(self.mutex_);
        // Clears the flag; a wake without a new keymap, such as the destructor's, sends nothing.
        if (!std::exchange(self.keymapChanged_, false)) return 0;
        for (wl_resource* keyboard : self.keyboards_) self.sendKeymapTo(keyboard);
        return 0;
    }

    // The keymap travels in a file the client maps, ending in a NUL.
    void sendKeymapTo(wl_resource* keyboard) const {
        const int fd = ::memfd_create("keymap", MFD_CLOEXEC);
        // One more byte than the text, for the NUL that c_str ends in: a 10-character keymap is
        // sent as 11 bytes.
        const std::size_t size = keymap_.size() + 1;
        if (::write(fd, keymap_.c_str(), size) == static_cast<ssize_t>(size))
            wl_keyboard_send_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
        ::close(fd);
    }

    static void bindSeat(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
        auto& self = *static_cast<FakeSeatCompositor*>(data);
        wl_resource* seat = wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
        wl_resource_set_implementation(seat, &kSeat, &self, nullptr);
        // A seat without a keyboard advertises no capabilities at all.
        wl_seat_send_capabilities(seat, self.hasKeyboard_ ? WL_SEAT_CAPABILITY_KEYBOARD : 0);
    }

    static void getKeyboard(wl_client* client, wl_resource* seat, std::uint32_t id) {
        auto& self = *static_cast<FakeSeatCompositor*>(wl_resource_get_user_data(seat));
        wl_resource* keyboard = wl_resource_create(client, &wl_keyboard_interface, wl_resource_get_version(seat), id);
        // forgetKeyboard runs when the keyboard resource is destroyed, by the client or when it
        // disconnects, and takes it out of keyboards_.
        wl_resource_set_implementation(keyboard, &kKeyboard, &self, &forgetKeyboard);
        const std::lock_guard lock(self.mutex_);
        self.keyboards_.push_back(keyboard);
        // Sent while mutex_ is held, so sendKeymap cannot change keymap_ during the send.
        self.sendKeymapTo(keyboard);
    }

    static void forgetKeyboard(wl_resource* keyboard) {
        auto& self = *static_cast<FakeSeatCompositor*>(wl_resource_get_user_data(keyboard));
        std::erase(self.keyboards_, keyboard);
    }

    static void destroy(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }
    // Handles get_pointer and get_touch: the requests are accepted and no object is created.
    static void noDevice(wl_client*, wl_resource*, std::uint32_t) {}

    // Field order follows wl_seat_interface: get_pointer, get_keyboard, get_touch, release.
    static constexpr struct wl_seat_interface kSeat{&noDevice, &getKeyboard, &noDevice, &destroy};
    static constexpr struct wl_keyboard_interface kKeyboard{&destroy};

    std::mutex mutex_;
    std::string keymap_;
    bool keymapChanged_ = false;
    const bool hasKeyboard_;
    std::vector<wl_resource*> keyboards_;
    wl_display* display_ = nullptr;
    bool listening_ = false;
    int wake_ = -1;
    wl_event_source* wakeSource_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace zr::test
