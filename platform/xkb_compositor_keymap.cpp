/*
 * Reads the keymap of the Wayland compositor's seat and passes its later changes to the keyboard
 * layout. openCompositorKeymap opens the seat, compiles the seat's current keymap text and returns
 * it with a feed that keeps the seat. Each later pendingUpdate asks the seat for changed text and
 * compiles it. compileKeymapText turns XKB text into a keymap and is also used for text given
 * directly.
 */
#include "platform/wayland/seat_keymap.hpp"
#include "platform/xkb_keymap_feed.hpp"

#include <string>

namespace zr::platform {
namespace {

// The compositor tells a client without focus nothing about the group in
// use, so names come from the keymap's first layout.
class CompositorFeed final : public KeymapFeed {
public:
    explicit CompositorFeed(std::unique_ptr<wayland::SeatKeymap> seat) : seat_(std::move(seat)) {}

    KeymapUpdate pendingUpdate(xkb_context* context) override {
        KeymapUpdate update;
        if (const std::optional<std::string> text = seat_->pendingChange()) {
            update.keymap = compileKeymapText(context, *text);
            // The group is set only when the new text compiled, so a failed compile leaves both
            // the keymap and the group unchanged for the caller.
            if (update.keymap) update.group = 0;
        }
        return update;
    }

private:
    std::unique_ptr<wayland::SeatKeymap> seat_;
};

}  // namespace

std::optional<OpenedKeymap> openCompositorKeymap(xkb_context* context) {
    std::unique_ptr<wayland::SeatKeymap> seat = wayland::SeatKeymap::open();
    if (!seat) return std::nullopt;
    XkbKeymap keymap = compileKeymapText(context, seat->text());
    if (!keymap) return std::nullopt;
    return OpenedKeymap{std::make_unique<CompositorFeed>(std::move(seat)), std::move(keymap), 0};
}

XkbKeymap compileKeymapText(xkb_context* context, std::string_view text) {
    return XkbKeymap(xkb_keymap_new_from_buffer(context, text.data(), text.size(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                XKB_KEYMAP_COMPILE_NO_FLAGS));
}

}  // namespace zr::platform
