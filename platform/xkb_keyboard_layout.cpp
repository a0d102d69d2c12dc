/*
 * Works out which character each key position types under the desktop's keymap, using
 * libxkbcommon. systemKeyboardLayout makes one xkb context, tries the keymap sources in order and
 * wraps the first opened keymap in an XkbKeyboardLayout. Before each lookup, that layout takes any
 * new keymap or group from its feed and rebuilds its state. keyboardLayoutFromKeymapText builds
 * the same layout from given text, with no feed. When there is no context or no source compiles,
 * systemKeyboardLayout falls back to the table layout.
 */
#include "platform/xkb_keyboard_layout.hpp"

#include "core/table_keyboard_layout.hpp"
#include "platform/xkb_keymap_feed.hpp"

#include <cstdlib>
#include <string>

namespace zr::platform {
namespace {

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

// Code points from 0x10000 up become a surrogate pair. For U+1F600, c - 0x10000 = 0xF600, so the
// high unit is 0xD800 + 0x3D = 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
std::u16string utf16Of(char32_t c) {
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    c -= 0x10000;
    return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

// Rejects the C0 controls below 0x20 and the range from DEL through the C1 controls (0x7F to
// 0x9F). Keys such as Return or Escape, whose character is a control code, therefore give an empty
// string.
bool isPrintable(char32_t c) { return c >= 0x20 && !(c >= 0x7F && c < 0xA0); }

class XkbKeyboardLayout final : public KeyboardLayout {
public:
    XkbKeyboardLayout(XkbContext context, OpenedKeymap opened)
        : context_(std::move(context)), feed_(std::move(opened.feed)), group_(opened.group) {
        useKeymap(std::move(opened.keymap));
        updateState();
    }

    std::u16string keyCharacter(ScanCode position) override {
        followDesktop();
        const int linuxKey = linuxKeyFromScanCode(position);
        // A position with no Linux key code, or a keymap that gave no state, types nothing.
        if (linuxKey == 0 || !state_) return {};
        const xkb_keycode_t keycode = static_cast<xkb_keycode_t>(linuxKey) + kXKeycodeOffset;
        char32_t character = xkb_state_key_get_utf32(state_.get(), keycode);
        // A dead key composes with the next key and has no character of its own, so its keysym is
        // mapped to the accent standing alone. Any keysym not listed gives 0, which isPrintable
        // then rejects.
        if (character == 0) character = deadKeyAccent(xkb_state_key_get_one_sym(state_.get(), keycode));
        if (!isPrintable(character)) return {};
        return utf16Of(character);
    }

private:
    void useKeymap(XkbKeymap keymap) {
        keymap_ = std::move(keymap);
        // The Caps Lock index is looked up again for each keymap because indices belong to one
        // keymap. It is XKB_MOD_INVALID when the keymap has no such modifier.
        capsLock_ = xkb_keymap_mod_get_index(keymap_.get(), XKB_MOD_NAME_CAPS);
    }

    void followDesktop() {
        if (!feed_) return;
        KeymapUpdate update = feed_->pendingUpdate(context_.get());
        if (update.keymap) useKeymap(std::move(update.keymap));
        if (update.group) group_ = *update.group;
        // The state is rebuilt only when something changed and a keymap is held. Otherwise the
        // existing state keeps its locked Caps Lock and its group.
        if (keymap_ && (update.keymap || update.group)) updateState();
    }

    // Caps Lock locked, nothing else, in the current group.
    void updateState() {
        state_.reset(xkb_state_new(keymap_.get()));
        if (!state_) return;
        // If Caps Lock has index 1, the locked mask is 0b10. Depressed and latched modifiers stay
        // 0, and group_ is passed as the locked layout.
        const xkb_mod_mask_t locked = capsLock_ == XKB_MOD_INVALID ? 0 : (xkb_mod_mask_t{1} << capsLock_);
        xkb_state_update_mask(state_.get(), 0, 0, locked, 0, 0, group_);
    }

    XkbContext context_;
    std::unique_ptr<KeymapFeed> feed_;
    XkbKeymap keymap_;
    XkbState state_;
    xkb_mod_index_t capsLock_ = XKB_MOD_INVALID;
    xkb_layout_index_t group_ = 0;
};

bool waylandSession() {
    const char* socket = std::getenv("WAYLAND_DISPLAY");
    return socket != nullptr && *socket != '\0';
}

// No names given: libxkbcommon takes XKB_DEFAULT_RULES, _MODEL, _LAYOUT,
// _VARIANT and _OPTIONS, and its own defaults ("us") for the rest.
std::optional<OpenedKeymap> keymapOfTheVariables(xkb_context* context) {
    XkbKeymap keymap(xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) return std::nullopt;
    return OpenedKeymap{nullptr, std::move(keymap), 0};
}

std::optional<OpenedKeymap> openKeymap(KeymapSource source, xkb_context* context) {
    switch (source) {
        case KeymapSource::Compositor: return openCompositorKeymap(context);
        case KeymapSource::XServer: return openXServerKeymap(context);
        case KeymapSource::Variables: return keymapOfTheVariables(context);
    }
    return std::nullopt;
}

}  // namespace

std::vector<KeymapSource> keymapSources(bool inWaylandSession) {
    if (inWaylandSession) return {KeymapSource::Compositor, KeymapSource::XServer, KeymapSource::Variables};
    return {KeymapSource::XServer, KeymapSource::Variables};
}

std::unique_ptr<KeyboardLayout> systemKeyboardLayout() {
    XkbContext context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context) return std::make_unique<TableKeyboardLayout>();
    // The context moves into the layout only when a source succeeds. After a failed source it
    // stays here for the next one.
    for (const KeymapSource source : keymapSources(waylandSession())) {
        if (std::optional<OpenedKeymap> opened = openKeymap(source, context.get()))
            return std::make_unique<XkbKeyboardLayout>(std::move(context), std::move(*opened));
    }
    return std::make_unique<TableKeyboardLayout>();
}

std::unique_ptr<KeyboardLayout> keyboardLayoutFromKeymapText(std::string_view text) {
    XkbContext context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context) return nullptr;
    XkbKeymap keymap = compileKeymapText(context.get(), text);
    if (!keymap) return nullptr;
    return std::make_unique<XkbKeyboardLayout>(std::move(context), OpenedKeymap{nullptr, std::move(keymap), 0});
}

}  // namespace zr::platform
