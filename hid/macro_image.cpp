/*
 * Converts macro slots between a list of press and release events and the keyboard's frame image.
 * Each frame is a snapshot of the keys held after one event, plus that event's delay, and a fixed
 * end frame follows the last one. Encoding replays the events through HeldKeys. Decoding compares
 * each frame with the one before to recover the key that changed. It then tests the result against
 * every built-in macro, so a recorded sequence equal to one takes that macro's function code.
 */
#include "hid/macro_image.hpp"

#include "hid/key_functions.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace zr {
namespace {

// Modifier bit of a HID modifier usage, left and right alike; 0 for any other key.
std::uint8_t modifierBit(std::uint8_t key) {
    // 0xE0..0xE7 are left Ctrl, Shift, Alt, GUI, then the right-hand ones; masking with 3 folds
    // both sides onto bits 0..3, so 0xE5 (right Shift) gives bit 1.
    if (key < 0xE0 || key > 0xE7) return 0;
    return static_cast<std::uint8_t>(1u << ((key - 0xE0) & 3));
}

// Keys held at one moment, in the order they went down. A slot cannot press
// more keys than it has events, so the list never overflows.
class HeldKeys {
public:
    void press(std::uint8_t key) { keys_[count_++] = key; }

    void release(std::uint8_t key) {
        // Removes only the first match and shifts the rest down, keeping press order; releasing a
        // key that is not held does nothing.
        auto* end = keys_.begin() + count_;
        auto* found = std::find(keys_.begin(), end, key);
        if (found == end) return;
        std::copy(found + 1, end, found);
        --count_;
    }

    MacroFrame frame(std::uint16_t delay) const {
        MacroFrame frame{};
        int shown = 0;
        // Any number of modifiers fold into the modifier byte; other keys fill the seven slots in
        // press order, and those past the seventh are dropped.
        for (int i = 0; i < count_; ++i) {
            const std::uint8_t bit = modifierBit(keys_[i]);
            if (bit != 0)
                frame.modifiers |= bit;
            else if (shown < kFrameKeys)
                frame.keys[shown++] = keys_[i];
        }
        frame.delayHigh = static_cast<std::uint8_t>(delay >> 8);
        frame.delayLow = static_cast<std::uint8_t>(delay & 0xFF);
        return frame;
    }

private:
    std::array<std::uint8_t, kMacroEventCount> keys_;
    int count_ = 0;
};

constexpr MacroFrame kEndFrame = {0, {0, 0, 0, 0, 0, 0, 0x80}, 0, 1};

// decodeMacroImage stops at the first frame byte-identical to this one.
bool isEndFrame(const MacroFrame& frame) { return std::memcmp(&frame, &kEndFrame, sizeof frame) == 0; }

// Non-modifier keys of a frame, up to the first zero byte.
struct FrameKeys {
    std::array<std::uint8_t, kFrameKeys> keys{};
    int count = 0;

    explicit FrameKeys(const MacroFrame& frame) {
        // Stops at the first zero byte, so keys after a gap are ignored.
        while (count < kFrameKeys && frame.keys[count] != 0) {
            keys[count] = frame.keys[count];
            ++count;
        }
    }

    // Removes the first entry equal to key; false when there is none.
    bool take(std::uint8_t key) {
        auto* end = keys.begin() + count;
        auto* found = std::find(keys.begin(), end, key);
        if (found == end) return false;
        std::copy(found + 1, end, found);
        --count;
        return true;
    }
};

// previous is a copy, so take can consume it. A current key missing from previous is a press; if
// all match, a leftover previous key is a release. Example: previous {4,5}, current {4} gives
// release of 5; equal sets give an all-zero event.
MacroEvent decodeKeyChange(const FrameKeys& current, FrameKeys previous) {
    for (int i = 0; i < current.count; ++i) {
        if (!previous.take(current.keys[i])) return {0, current.keys[i], 0};
    }
    if (previous.count > 0) return {1, previous.keys[0], 0};
    return {0, 0, 0};
}

MacroEvent decodeModifierChange(std::uint8_t modifiers, std::uint8_t previous) {
    // Only one changed bit maps to a key, always the left-hand usage; several changing at once
    // give key 0. The event is a release when the changed bit was set before.
    const unsigned changed = modifiers ^ previous;
    std::uint8_t key = 0;
    switch (changed) {
        case 1: key = 0xE0; break;
        case 2: key = 0xE1; break;
        case 4: key = 0xE2; break;
        case 8: key = 0xE3; break;
        default: break;
    }
    return {static_cast<std::uint8_t>((previous & changed) != 0 ? 1 : 0), key, 0};
}

void recogniseBuiltIn(const VirtualKeyCodes& codes, MacroSlot& slot) {
    // Only slots with repeatMode 0 and repeatCount 1 are compared.
    if (slot.repeatMode != 0 || slot.repeatCount != 1) return;
    MacroSlot builtIn;
    for (const BuiltInMacro& macro : kBuiltInMacros) {
        buildBuiltInSlot(macro, codes, builtIn);
        // Without key codes a built-in macro has no events, and an empty
        // recorded macro must not turn into it.
        if (builtIn.events[0].key == 0) continue;
        // The whole event arrays, delays included, must match; if several built-ins match, the
        // last one in kBuiltInMacros wins.
        if (std::memcmp(builtIn.events, slot.events, sizeof slot.events) == 0) slot.function = macro.code;
    }
}

}  // namespace

bool encodeMacroImage(const MacroSlot& slot, const VirtualKeyCodes& codes, MacroImage& image) {
    MacroSlot builtIn;
    const MacroSlot* source = &slot;
    // Any function other than a recorded macro must be a built-in, whose events are generated from
    // the key codes.
    if (slot.function != kFunctionMacro) {
        const BuiltInMacro* macro = builtInMacro(slot.function);
        if (macro == nullptr) return false;
        buildBuiltInSlot(*macro, codes, builtIn);
        source = &builtIn;
    }

    // Cleared first so every frame after the end frame is zero.
    std::memset(&image, 0, sizeof image);
    HeldKeys held;
    int s = 0;
    // Ends at the first event with key 0 or after kMacroEventCount events; s then indexes the
    // frame after the last written one.
    for (; s < kMacroEventCount && source->events[s].key != 0; ++s) {
        const MacroEvent& event = source->events[s];
        if (event.action == 0)
            held.press(event.key);
        else
            held.release(event.key);
        image.frames[s] = held.frame(event.delay);
    }
    image.frames[s] = kEndFrame;
    return true;
}

void decodeMacroImage(const MacroImage& image, const VirtualKeyCodes& codes, MacroSlot& slot) {
    // Slots of any other function keep their events untouched.
    if (slot.function != kFunctionMacro) return;
    std::memset(slot.events, 0, sizeof slot.events);
    std::uint8_t previousModifiers = 0;
    FrameKeys previous(MacroFrame{});
    for (int f = 0; f < kMacroEventCount; ++f) {
        const MacroFrame& frame = image.frames[f];
        if (isEndFrame(frame)) break;
        const FrameKeys current(frame);
        // A frame whose modifiers changed is read as a modifier event, even if its keys changed as
        // well.
        MacroEvent event = frame.modifiers == previousModifiers ? decodeKeyChange(current, previous)
                                                                : decodeModifierChange(frame.modifiers, previousModifiers);
        event.delay = static_cast<std::uint16_t>(frame.delayHigh << 8 | frame.delayLow);
        slot.events[f] = event;
        previousModifiers = frame.modifiers;
        previous = current;
    }
    recogniseBuiltIn(codes, slot);
}

}  // namespace zr
