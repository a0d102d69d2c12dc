// Pointer and keyboard input for the tests in a Wayland session, through the
// compositor's virtual pointer and virtual keyboard:
//
//   zr440-wl-input [--layout us] COMMAND...
//
//   move X Y          the pointer to X, Y of the output
//   click BUTTON      left, right or middle: pressed and released
//   key KEY           pressed and released
//   press KEY         held down
//   release KEY       let go
//   type TEXT         each character as the key that gives it
//   wait MS           a pause
//
// KEY is an xkb keysym name ("z", "Return", "at"), held with the modifiers that
// give it on the layout, or #N for the evdev key code N without modifiers.
// Without commands it reads lines of commands from its standard input and
// answers each line with "ok" (or "error: ...") once the compositor has taken it,
// so one keyboard serves a whole test. The keyboard sends its own keymap, the
// layout compiled by libxkbcommon, so that clients read the keys it means.
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;

struct Globals {
    wl_seat* seat = nullptr;
    wl_output* output = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto& globals = *static_cast<Globals*>(data);
    const std::string_view kind(interface);
    if (kind == wl_seat_interface.name && !globals.seat)
        globals.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (kind == wl_output_interface.name && !globals.output)
        globals.output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
    else if (kind == zwlr_virtual_pointer_manager_v1_interface.name)
        globals.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (kind == zwp_virtual_keyboard_manager_v1_interface.name)
        globals.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener{onGlobal, onGlobalRemove};

void onMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    auto& globals = *static_cast<Globals*>(data);
    globals.width = width;
    globals.height = height;
}
void onGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*,
                const char*, std::int32_t) {}
void onDone(void*, wl_output*) {}
void onScale(void*, wl_output*, std::int32_t) {}
void onText(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener{onGeometry, onMode, onDone, onScale, onText, onText};

std::uint32_t now() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// A key as the keyboard sends it: its evdev code and the modifiers held with it.
struct Key {
    std::uint32_t code = 0;
    xkb_mod_mask_t modifiers = 0;
};

// The first key of the first layout that gives `keysym`, at its lowest level.
std::optional<Key> findKey(xkb_keymap* keymap, xkb_keysym_t keysym) {
    for (xkb_keycode_t keycode = xkb_keymap_min_keycode(keymap); keycode <= xkb_keymap_max_keycode(keymap); ++keycode) {
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, keycode, 0);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, 0, level, &syms);
            if (count != 1 || syms[0] != keysym) continue;
            xkb_mod_mask_t masks[1] = {0};
            if (xkb_keymap_key_get_mods_for_level(keymap, keycode, 0, level, masks, 1) < 1 && level > 0) continue;
            return Key{keycode - 8, masks[0]};
        }
    }
    return std::nullopt;
}

class Input {
public:
    explicit Input(const std::string& layout) {
        display_.reset(wl_display_connect(nullptr));
        if (!display_) throw std::runtime_error("no Wayland display");
        registry_.reset(wl_display_get_registry(display_.get()));
        wl_registry_add_listener(registry_.get(), &kRegistryListener, &globals_);
        wl_display_roundtrip(display_.get());
        if (!globals_.seat || !globals_.pointers || !globals_.keyboards)
            throw std::runtime_error("the compositor offers no virtual pointer or keyboard");
        if (globals_.output) wl_output_add_listener(globals_.output, &kOutputListener, &globals_);

        context_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
        const xkb_rule_names names{"evdev", "pc105", layout.c_str(), "", ""};
        keymap_.reset(xkb_keymap_new_from_names(context_.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
        if (!keymap_) throw std::runtime_error("no keymap for layout " + layout);

        pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals_.pointers, globals_.seat);
        keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals_.keyboards, globals_.seat);
        sendKeymap();
        sync();
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input() {
        zwp_virtual_keyboard_v1_destroy(keyboard_);
        zwlr_virtual_pointer_v1_destroy(pointer_);
        wl_display_roundtrip(display_.get());
    }

    void move(std::uint32_t x, std::uint32_t y) {
        if (globals_.width <= 0 || globals_.height <= 0) throw std::runtime_error("the output's size is unknown");
        zwlr_virtual_pointer_v1_motion_absolute(pointer_, now(), x, y, static_cast<std::uint32_t>(globals_.width),
                                                static_cast<std::uint32_t>(globals_.height));
        zwlr_virtual_pointer_v1_frame(pointer_);
    }

    void click(std::uint32_t button) {
        for (const auto state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
            zwlr_virtual_pointer_v1_button(pointer_, now(), button, state);
            zwlr_virtual_pointer_v1_frame(pointer_);
        }
    }

    void press(const Key& key) {
        zwp_virtual_keyboard_v1_modifiers(keyboard_, key.modifiers, 0, 0, 0);
        zwp_virtual_keyboard_v1_key(keyboard_, now(), key.code, WL_KEYBOARD_KEY_STATE_PRESSED);
    }

    void release(const Key& key) {
        zwp_virtual_keyboard_v1_key(keyboard_, now(), key.code, WL_KEYBOARD_KEY_STATE_RELEASED);
        zwp_virtual_keyboard_v1_modifiers(keyboard_, 0, 0, 0, 0);
    }

    Key key(const std::string& name) const {
        if (name.size() > 1 && name[0] == '#') return Key{static_cast<std::uint32_t>(std::stoul(name.substr(1))), 0};
        const xkb_keysym_t keysym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
        if (keysym == XKB_KEY_NoSymbol) throw std::runtime_error("no keysym named " + name);
        return keyFor(keysym, name);
    }

    Key character(char32_t c) const {
        if (c == U'\n') return key("Return");
        return keyFor(xkb_utf32_to_keysym(static_cast<std::uint32_t>(c)), "the character");
    }

    // Waits until the compositor has handled every request sent so far.
    void sync() {
        if (wl_display_roundtrip(display_.get()) < 0) throw std::runtime_error("the compositor closed the connection");
    }

private:
    Key keyFor(xkb_keysym_t keysym, const std::string& name) const {
        const auto found = findKey(keymap_.get(), keysym);
        if (!found) throw std::runtime_error("no key gives " + name + " on this layout");
        return *found;
    }

    void sendKeymap() {
        const Owned<char, freeText> text(xkb_keymap_get_as_string(keymap_.get(), XKB_KEYMAP_FORMAT_TEXT_V1));
        const std::size_t size = std::strlen(text.get()) + 1;
        const int fd = ::memfd_create("zr440-keymap", MFD_CLOEXEC);
        if (fd < 0 || ::write(fd, text.get(), size) != static_cast<ssize_t>(size))
            throw std::runtime_error("the keymap could not be written");
        zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<std::uint32_t>(size));
        wl_display_flush(display_.get());
        ::close(fd);
    }

    static void freeText(char* text) { std::free(text); }

    Owned<wl_display, wl_display_disconnect> display_;
    Owned<wl_registry, wl_registry_destroy> registry_;
    Globals globals_;
    Owned<xkb_context, xkb_context_unref> context_;
    Owned<xkb_keymap, xkb_keymap_unref> keymap_;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
};

std::uint32_t buttonNamed(const std::string& name) {
    if (name == "left") return BTN_LEFT;
    if (name == "right") return BTN_RIGHT;
    if (name == "middle") return BTN_MIDDLE;
    throw std::runtime_error("no button named " + name);
}

// The code points of UTF-8 text.
std::u32string codePoints(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

// Runs the commands of `words` in order; the pointer and keys wait for the
// compositor after each command, so that every event reaches the client that
// is under the pointer or has the focus at that moment.
void run(Input& input, const std::vector<std::string>& words) {
    for (std::size_t done = 0; done < words.size();) {
        std::size_t used = 0;
        auto take = [&]() -> const std::string& {
            ++used;
            if (done + used > words.size()) throw std::runtime_error("a command lacks its argument");
            return words[done + used - 1];
        };
        const std::string& command = take();
        if (command == "move") {
            const auto x = static_cast<std::uint32_t>(std::stoul(take()));
            input.move(x, static_cast<std::uint32_t>(std::stoul(take())));
        } else if (command == "click") {
            input.click(buttonNamed(take()));
        } else if (command == "key") {
            const Key key = input.key(take());
            input.press(key);
            input.release(key);
        } else if (command == "press") {
            input.press(input.key(take()));
        } else if (command == "release") {
            input.release(input.key(take()));
        } else if (command == "type") {
            for (const char32_t c : codePoints(take())) {
                const Key key = input.character(c);
                input.press(key);
                input.release(key);
                input.sync();
            }
        } else if (command == "wait") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoul(take())));
        } else {
            throw std::runtime_error("unknown command " + command);
        }
        input.sync();
        done += used;
    }
}

// Splits a line into words; text in double quotes is one word.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> std::ws && !in.eof()) {
        if (in.peek() == '"') {
            in.get();
            std::getline(in, word, '"');
        } else {
            in >> word;
        }
        words.push_back(word);
    }
    return words;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string layout = "us";
    if (args.size() >= 2 && args[0] == "--layout") {
        layout = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    try {
        Input input(layout);
        if (!args.empty()) {
            run(input, args);
            return 0;
        }
        for (std::string line; std::getline(std::cin, line);) {
            try {
                run(input, wordsOf(line));
                std::cout << "ok" << std::endl;
            } catch (const std::exception& error) {
                std::cout << "error: " << error.what() << std::endl;
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "zr440-wl-input: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
