#include "platform/xkb_keyboard_layout.hpp"

#include "core/table_keyboard_layout.hpp"

#include <xcb/xcb.h>
// The XKB protocol header names a field "explicit", which C++ reserves.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zr::platform {
namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Context = std::unique_ptr<xkb_context, Deleter<xkb_context, xkb_context_unref>>;
using Keymap = std::unique_ptr<xkb_keymap, Deleter<xkb_keymap, xkb_keymap_unref>>;
using State = std::unique_ptr<xkb_state, Deleter<xkb_state, xkb_state_unref>>;
using Connection = std::unique_ptr<xcb_connection_t, Deleter<xcb_connection_t, xcb_disconnect>>;

// Linux key codes become X key codes by adding 8.
constexpr xkb_keycode_t kXKeycodeOffset = 8;

// What Windows reports for a dead key: the accent standing alone.
char32_t deadKeyAccent(xkb_keysym_t keysym) {
    switch (keysym) {
        case XKB_KEY_dead_grave: return U'`';
        case XKB_KEY_dead_acute: return U'\u00B4';
        case XKB_KEY_dead_circumflex: return U'^';
        case XKB_KEY_dead_tilde: return U'~';
        case XKB_KEY_dead_macron: return U'\u00AF';
        case XKB_KEY_dead_breve: return U'\u02D8';
        case XKB_KEY_dead_abovedot: return U'\u02D9';
        case XKB_KEY_dead_diaeresis: return U'\u00A8';
        case XKB_KEY_dead_abovering: return U'\u00B0';
        case XKB_KEY_dead_doubleacute: return U'\u02DD';
        case XKB_KEY_dead_caron: return U'\u02C7';
        case XKB_KEY_dead_cedilla: return U'\u00B8';
        case XKB_KEY_dead_ogonek: return U'\u02DB';
        default: return 0;
    }
}

std::u16string utf16Of(char32_t c) {
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    c -= 0x10000;
    return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

bool isPrintable(char32_t c) { return c >= 0x20 && !(c >= 0x7F && c < 0xA0); }

// A connection to the X server's keyboard, told by the server when its keymap
// or its group changes; nothing when there is no display or no XKB.
class XKeyboard {
public:
    static std::unique_ptr<XKeyboard> open() {
        Connection connection(xcb_connect(nullptr, nullptr));
        if (xcb_connection_has_error(connection.get())) return nullptr;
        std::uint8_t firstEvent = 0;
        if (!xkb_x11_setup_xkb_extension(connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION,
                                         XKB_X11_MIN_MINOR_XKB_VERSION, XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS,
                                         nullptr, nullptr, &firstEvent, nullptr)) {
            return nullptr;
        }
        const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection.get());
        if (device < 0) return nullptr;
        if (!selectChanges(connection.get(), device)) return nullptr;
        return std::unique_ptr<XKeyboard>(new XKeyboard(std::move(connection), device, firstEvent));
    }

    Keymap keymap(xkb_context* context) const {
        return Keymap(xkb_x11_keymap_new_from_device(context, connection_.get(), device_, XKB_KEYMAP_COMPILE_NO_FLAGS));
    }

    xkb_layout_index_t group(xkb_keymap* keymap) const {
        State state(xkb_x11_state_new_from_device(keymap, connection_.get(), device_));
        return state ? xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE) : 0;
    }

    struct Changes {
        bool keymap = false;
        bool group = false;
        xkb_layout_index_t newGroup = 0;
    };

    // Reads what the server has reported since the last call, without waiting.
    Changes pendingChanges() {
        Changes changes;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.get())) {
            readEvent(*event, changes);
            std::free(event);
        }
        return changes;
    }

private:
    XKeyboard(Connection connection, std::int32_t device, std::uint8_t firstEvent)
        : connection_(std::move(connection)), device_(device), firstEvent_(firstEvent) {}

    // Only keymap and group changes: modifier changes would arrive with every
    // key press and pile up between two names.
    static bool selectChanges(xcb_connection_t* connection, std::int32_t device) {
        constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                         XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
        constexpr std::uint16_t mapParts =
            XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
            XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
            XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
        constexpr std::uint16_t groupParts =
            XCB_XKB_STATE_PART_GROUP_BASE | XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
        xcb_xkb_select_events_details_t details{};
        details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
        details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
        details.affectState = groupParts;
        details.stateDetails = groupParts;
        const xcb_void_cookie_t cookie = xcb_xkb_select_events_aux_checked(
            connection, static_cast<xcb_xkb_device_spec_t>(device), events, 0, 0, mapParts, mapParts, &details);
        xcb_generic_error_t* error = xcb_request_check(connection, cookie);
        std::free(error);
        return error == nullptr;
    }

    void readEvent(const xcb_generic_event_t& event, Changes& changes) const {
        if ((event.response_type & 0x7F) != firstEvent_) return;
        // Every XKB event starts with the same header: type, XKB type, sequence, time, device.
        static_assert(sizeof(xcb_xkb_state_notify_event_t) <= sizeof(xcb_generic_event_t));
        xcb_xkb_state_notify_event_t header;
        std::memcpy(&header, &event, sizeof header);
        if (header.deviceID != device_) return;
        switch (header.xkbType) {
            case XCB_XKB_NEW_KEYBOARD_NOTIFY:
            case XCB_XKB_MAP_NOTIFY: changes.keymap = true; break;
            case XCB_XKB_STATE_NOTIFY:
                changes.group = true;
                changes.newGroup = header.group;
                break;
            default: break;
        }
    }

    Connection connection_;
    std::int32_t device_;
    std::uint8_t firstEvent_;
};

class XkbKeyboardLayout final : public KeyboardLayout {
public:
    XkbKeyboardLayout(Context context, Keymap keymap, std::unique_ptr<XKeyboard> server)
        : context_(std::move(context)), server_(std::move(server)) {
        useKeymap(std::move(keymap));
        if (server_) group_ = server_->group(keymap_.get());
        updateState();
    }

    std::u16string keyCharacter(ScanCode position) override {
        followServer();
        const int linuxKey = linuxKeyFromScanCode(position);
        if (linuxKey == 0 || !state_) return {};
        const xkb_keycode_t keycode = static_cast<xkb_keycode_t>(linuxKey) + kXKeycodeOffset;
        char32_t character = xkb_state_key_get_utf32(state_.get(), keycode);
        if (character == 0) character = deadKeyAccent(xkb_state_key_get_one_sym(state_.get(), keycode));
        if (!isPrintable(character)) return {};
        return utf16Of(character);
    }

private:
    void useKeymap(Keymap keymap) {
        keymap_ = std::move(keymap);
        capsLock_ = xkb_keymap_mod_get_index(keymap_.get(), XKB_MOD_NAME_CAPS);
    }

    // The keymap is kept until the server says it changed.
    void followServer() {
        if (!server_) return;
        const XKeyboard::Changes changes = server_->pendingChanges();
        if (changes.keymap) {
            if (Keymap keymap = server_->keymap(context_.get())) {
                useKeymap(std::move(keymap));
                group_ = server_->group(keymap_.get());
            }
        } else if (changes.group) {
            group_ = changes.newGroup;
        }
        if (changes.keymap || changes.group) updateState();
    }

    // Caps Lock locked, nothing else, in the current group.
    void updateState() {
        state_.reset(xkb_state_new(keymap_.get()));
        if (!state_) return;
        const xkb_mod_mask_t locked = capsLock_ == XKB_MOD_INVALID ? 0 : (xkb_mod_mask_t{1} << capsLock_);
        xkb_state_update_mask(state_.get(), 0, 0, locked, 0, 0, group_);
    }

    Context context_;
    std::unique_ptr<XKeyboard> server_;
    Keymap keymap_;
    State state_;
    xkb_mod_index_t capsLock_ = XKB_MOD_INVALID;
    xkb_layout_index_t group_ = 0;
};

}  // namespace

std::unique_ptr<KeyboardLayout> systemKeyboardLayout() {
    Context context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (context) {
        std::unique_ptr<XKeyboard> server = XKeyboard::open();
        Keymap keymap = server ? server->keymap(context.get()) : Keymap{};
        if (!keymap) {
            server.reset();
            // No names given: libxkbcommon takes XKB_DEFAULT_RULES, _MODEL,
            // _LAYOUT, _VARIANT and _OPTIONS, and its own defaults ("us") for the rest.
            keymap.reset(xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
        }
        if (keymap) return std::make_unique<XkbKeyboardLayout>(std::move(context), std::move(keymap), std::move(server));
    }
    return std::make_unique<TableKeyboardLayout>();
}

}  // namespace zr::platform
