/*
 * Opens the X server's core keyboard through the XKB extension and reports its keymap and group as
 * they change. XKeyboard::open connects through DISPLAY, sets up XKB, finds the core keyboard and
 * selects only keymap and group events. openXServerKeymap then reads the current keymap and group
 * and returns both with an XServerFeed. Each pendingUpdate drains the queued events without
 * blocking and fetches a new keymap only when an event said the map changed.
 */
#include "platform/xkb_keymap_feed.hpp"

#include <xcb/xcb.h>
// The XKB protocol header names a field "explicit", which C++ reserves.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
// The macro renames the field only while the XKB header is read. It is undefined right after, so
// later code keeps the keyword.
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zr::platform {
namespace {

using Connection = std::unique_ptr<xcb_connection_t, XkbDeleter<xcb_connection_t, xcb_disconnect>>;

// A connection to the X server's keyboard, told by the server when its keymap
// or its group changes; nothing when there is no display or no XKB.
class XKeyboard {
public:
    static std::unique_ptr<XKeyboard> open() {
        // A null display name means $DISPLAY. xcb_connect returns a connection object even on
        // failure, so failure is found with xcb_connection_has_error, and the Connection still
        // disconnects it on return.
        Connection connection(xcb_connect(nullptr, nullptr));
        if (xcb_connection_has_error(connection.get())) return nullptr;
        // Receives the extension's base event code, which readEvent compares with the type of
        // every incoming event.
        std::uint8_t firstEvent = 0;
        if (!xkb_x11_setup_xkb_extension(connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION,
                                         XKB_X11_MIN_MINOR_XKB_VERSION, XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS,
                                         nullptr, nullptr, &firstEvent, nullptr)) {
            return nullptr;
        }
        const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection.get());
        // A negative id means the server named no core keyboard.
        if (device < 0) return nullptr;
        if (!selectChanges(connection.get(), device)) return nullptr;
        return std::unique_ptr<XKeyboard>(new XKeyboard(std::move(connection), device, firstEvent));
    }

    XkbKeymap keymap(xkb_context* context) const {
        return XkbKeymap(xkb_x11_keymap_new_from_device(context, connection_.get(), device_, XKB_KEYMAP_COMPILE_NO_FLAGS));
    }

    xkb_layout_index_t group(xkb_keymap* keymap) const {
        XkbState state(xkb_x11_state_new_from_device(keymap, connection_.get(), device_));
        // The effective group combines the base, latched and locked groups. Group 0 is used when
        // no state could be read.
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
        // Loops until the queue is empty, so many events between two calls fold into one Changes.
        // A later state event overwrites the newGroup of an earlier one.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.get())) {
            readEvent(*event, changes);
            // xcb allocates each event with malloc and leaves freeing it to the caller.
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
        // New-keyboard notices are asked for only when key codes change. Map notices carry the map
        // parts listed above.
        details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
        details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
        details.affectState = groupParts;
        details.stateDetails = groupParts;
        const xcb_void_cookie_t cookie = xcb_xkb_select_events_aux_checked(
            connection, static_cast<xcb_xkb_device_spec_t>(device), events, 0, 0, mapParts, mapParts, &details);
        xcb_generic_error_t* error = xcb_request_check(connection, cookie);
        std::free(error);
        // The request is checked synchronously, so open fails when the server refuses the
        // selection.
        return error == nullptr;
    }

    void readEvent(const xcb_generic_event_t& event, Changes& changes) const {
        // The top bit of response_type marks events sent by another client. It is masked off so
        // those events match too. All XKB events share the one base code and are told apart by
        // xkbType.
        if ((event.response_type & 0x7F) != firstEvent_) return;
        // Every XKB event starts with the same header: type, XKB type, sequence, time, device.
        static_assert(sizeof(xcb_xkb_state_notify_event_t) <= sizeof(xcb_generic_event_t));
        xcb_xkb_state_notify_event_t header;
        std::memcpy(&header, &event, sizeof header);
        // Events for other keyboard devices are ignored.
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

class XServerFeed final : public KeymapFeed {
public:
    explicit XServerFeed(std::unique_ptr<XKeyboard> server) : server_(std::move(server)) {}

    // The keymap is kept until the server says it changed.
    KeymapUpdate pendingUpdate(xkb_context* context) override {
        KeymapUpdate update;
        const XKeyboard::Changes changes = server_->pendingChanges();
        // A new keymap overrides any group event in the same batch. The group is then read again
        // from the server against that keymap.
        if (changes.keymap) {
            update.keymap = server_->keymap(context);
            if (update.keymap) update.group = server_->group(update.keymap.get());
        } else if (changes.group) {
            update.group = changes.newGroup;
        }
        return update;
    }

private:
    std::unique_ptr<XKeyboard> server_;
};

}  // namespace

std::optional<OpenedKeymap> openXServerKeymap(xkb_context* context) {
    std::unique_ptr<XKeyboard> server = XKeyboard::open();
    if (!server) return std::nullopt;
    XkbKeymap keymap = server->keymap(context);
    if (!keymap) return std::nullopt;
    const xkb_layout_index_t group = server->group(keymap.get());
    return OpenedKeymap{std::make_unique<XServerFeed>(std::move(server)), std::move(keymap), group};
}

}  // namespace zr::platform
