#pragma once

#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <optional>
#include <string_view>

namespace zr::platform {

template <typename T, void (*Free)(T*)>
struct XkbDeleter {
    void operator()(T* p) const { Free(p); }
};
using XkbContext = std::unique_ptr<xkb_context, XkbDeleter<xkb_context, xkb_context_unref>>;
using XkbKeymap = std::unique_ptr<xkb_keymap, XkbDeleter<xkb_keymap, xkb_keymap_unref>>;
using XkbState = std::unique_ptr<xkb_state, XkbDeleter<xkb_state, xkb_state_unref>>;

// What the desktop changed since it was last asked: a new keymap with its
// group, or only the group.
struct KeymapUpdate {
    XkbKeymap keymap;
    std::optional<xkb_layout_index_t> group;
};

// The desktop's keymap as it changes, from whoever holds it (the X server,
// the Wayland compositor).
class KeymapFeed {
public:
    virtual ~KeymapFeed() = default;
    // Reads without waiting.
    virtual KeymapUpdate pendingUpdate(xkb_context* context) = 0;
};

// A feed with the keymap and group in use when it was opened.
struct OpenedKeymap {
    std::unique_ptr<KeymapFeed> feed;
    XkbKeymap keymap;
    xkb_layout_index_t group = 0;
};

// Nothing when no X server with XKB is reachable through DISPLAY.
std::optional<OpenedKeymap> openXServerKeymap(xkb_context* context);
// Nothing outside a Wayland session or when the compositor's seat has no keyboard.
std::optional<OpenedKeymap> openCompositorKeymap(xkb_context* context);

// Keymap text in the XKB format, as the compositor sends it.
XkbKeymap compileKeymapText(xkb_context* context, std::string_view text);

}  // namespace zr::platform
