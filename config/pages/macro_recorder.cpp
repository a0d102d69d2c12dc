/*
 * Records keystroke messages into one macro slot's event list and edits that list in place,
 * keeping the number of used events in `count_`. An event's delay is the wait after it: each
 * keystroke's pause, measured with the injected TickClock and turned into 10 ms units by
 * pauseUnits, goes onto the event before it. Lines are appended, or inserted after the selected
 * line, where the selected event and the new one split the delays. Deleting or rekeying an event
 * also touches its partner, found by findPartner. The constructor counts the slot's events, and
 * start() clears them before a new recording.
 */
#include "config/pages/macro_recorder.hpp"

#include "config/keystroke.hpp"
#include "core/key_code_table.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>

namespace zr::config {
namespace {

constexpr std::uint16_t kLongestDelay = std::numeric_limits<std::uint16_t>::max();
// Adds in unsigned so the sum cannot wrap, then caps it: 65000 + 1000 gives 65535.
std::uint16_t addSaturated(std::uint16_t delay, std::uint16_t pause) {
    return static_cast<std::uint16_t>(std::min<unsigned>(kLongestDelay, unsigned{delay} + pause));
}

}  // namespace

std::uint32_t SteadyTickClock::now() {
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

std::uint16_t pauseUnits(std::uint32_t elapsedMs) {
    // Every started unit counts: 25 ms gives 3 units, 30 ms gives 3, 0 ms gives 0.
    const std::uint32_t units = elapsedMs / 10 + (elapsedMs % 10 != 0 ? 1 : 0);
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(units, kLongestDelay));
}

MacroRecorder::MacroRecorder(MacroSlot& slot, TickClock& clock) : slot_(slot), clock_(clock) { load(); }

void MacroRecorder::load() { count_ = macroEventCount(slot_); }

void MacroRecorder::start() {
    // Only the events are cleared; the slot's name and function stay.
    std::memset(slot_.events, 0, sizeof slot_.events);
    count_ = 0;
    lastWParam_ = 0;
    lastLParam_ = 0;
    lastTick_.reset();
}

bool MacroRecorder::stop() {
    int held = 0;
    for (int i = 0; i < count_; ++i) {
        const MacroEvent& event = slot_.events[i];
        if (event.key == 0) continue;
        // Presses minus releases: press A, press B, release A leaves 1, so the recording is
        // discarded and cleared by start().
        held += event.action != 1 ? 1 : -1;
    }
    if (held <= 0) return true;
    start();
    return false;
}

std::uint16_t MacroRecorder::pause() {
    const std::uint32_t now = clock_.now();
    // The first keystroke of a time base measures from itself, so its pause is 0 units.
    if (!lastTick_) lastTick_ = now;
    if (!recordPauses) return 1;
    // Unsigned subtraction stays right across the wrap: last 0xFFFFFFF0, now 0x10 gives 32 ms.
    const std::uint32_t elapsed = now - *lastTick_;  // the tick count may wrap in between
    lastTick_ = now;
    return pauseUnits(elapsed);
}

std::optional<RecordedEvent> MacroRecorder::keystroke(std::int64_t wParam, std::int64_t lParam, int selected) {
    // The same message as the last one recorded is a held key's repeat.
    if (wParam == lastWParam_ && lParam == lastLParam_) return std::nullopt;
    if (IsMouseMessage(wParam)) return std::nullopt;
    if (count_ >= kMacroEventCount) return std::nullopt;
    // An event with key 0 would end the list there and lose every event after it.
    const std::uint8_t key = usageFromVirtualKey(KeystrokeVirtualKey(wParam));
    if (key == 0) return std::nullopt;

    const MacroEvent recorded{static_cast<std::uint8_t>(IsKeyRelease(lParam) ? 1 : 0), key, 0};
    const std::uint16_t units = pause();
    RecordedEvent placed;
    const int after = selected + 1;
    // A selected last line appends just as no selection does; the pause goes onto the previous
    // event, and the new event's delay stays 0.
    if (selected < 0 || after >= count_) {
        placed.index = count_;
        if (count_ > 0) {
            MacroEvent& previous = slot_.events[count_ - 1];
            previous.delay = addSaturated(previous.delay, units);
            placed.rebuilt = count_ - 1;
        }
        slot_.events[count_] = recorded;
    } else {
        MacroEvent& before = slot_.events[selected];
        // Backward copy, because the ranges overlap and move up by one line.
        std::copy_backward(slot_.events + after, slot_.events + count_, slot_.events + count_ + 1);
        slot_.events[after] = recorded;
        slot_.events[after].delay = before.delay;
        before.delay = units;
        placed.index = after;
        placed.inserted = true;
        placed.rebuilt = selected;
    }
    ++count_;
    lastWParam_ = wParam;
    lastLParam_ = lParam;
    return placed;
}

void MacroRecorder::removeAt(int index) {
    std::copy(slot_.events + index + 1, slot_.events + count_, slot_.events + index);
    // The freed last entry is zeroed, so a zero key marks the end of the list again.
    slot_.events[count_ - 1] = MacroEvent{};
    --count_;
}

std::optional<Deletion> MacroRecorder::remove(int line) {
    if (line < 0 || line >= count_) return std::nullopt;
    const MacroEvent removed = slot_.events[line];
    removeAt(line);
    Deletion deletion;
    deletion.removed = line;
    deletion.selection = line + 1 == count_ ? line - 1 : line;
    // After the shift, `line` holds the event that followed, so a press's search starts there; a
    // release looks only at earlier, unshifted lines.
    deletion.partnerRemoved = findPartner(removed, line);
    if (deletion.partnerRemoved >= 0) removeAt(deletion.partnerRemoved);
    return deletion;
}

int MacroRecorder::partnerOf(int index) const {
    if (index < 0 || index >= count_) return -1;
    return findPartner(slot_.events[index], index);
}

// A release's partner is the nearest earlier press of its key; a press's is
// the first release of its key from `index` on.
int MacroRecorder::findPartner(const MacroEvent& event, int index) const {
    if (event.action != 0) {
        for (int i = index - 1; i >= 0; --i)
            if (slot_.events[i].key == event.key && slot_.events[i].action == 0) return i;
        return -1;
    }
    for (int i = index; i < count_; ++i)
        if (slot_.events[i].key == event.key && slot_.events[i].action == 1) return i;
    return -1;
}

int MacroRecorder::changeKey(int index, std::uint8_t key) {
    // Key 0 is refused, since a zero key ends the list.
    if (index < 0 || index >= count_ || key == 0) return -1;
    const int partner = partnerOf(index);
    if (partner >= 0) slot_.events[partner].key = key;
    slot_.events[index].key = key;
    return partner;
}

void MacroRecorder::setDelay(int index, int milliseconds) {
    if (index < 0 || index >= count_) return;
    // Truncates to units: 25 ms gives 2, a negative value gives 0, anything over 655350 ms gives
    // 65535.
    slot_.events[index].delay = static_cast<std::uint16_t>(std::clamp(milliseconds / 10, 0, int{kLongestDelay}));
}

void MacroRecorder::reset() {
    // Clears the name and function too, not just the events.
    std::memset(&slot_, 0, sizeof slot_);
    start();
}

}  // namespace zr::config
