#pragma once

#include "core/config_record.hpp"

#include <cstdint>
#include <optional>

namespace zr::config {

// Milliseconds since a fixed moment, wrapping at 32 bits like the system's
// tick count. The recorder asks it for the time of each keystroke; tests
// replace it with a clock they move by hand.
class TickClock {
public:
    virtual ~TickClock() = default;
    virtual std::uint32_t now() = 0;
};

class SteadyTickClock final : public TickClock {
public:
    std::uint32_t now() override;
};

// A pause in the 10 ms units of an event's delay: every started unit
// counts, and a pause too long for 16 bits stays at the longest one.
std::uint16_t pauseUnits(std::uint32_t elapsedMs);

// Where a recorded keystroke went, so the list can follow.
struct RecordedEvent {
    int index = -1;         // line of the new event
    bool inserted = false;  // false: appended at the end
    int rebuilt = -1;       // line whose delay changed, -1 when none
};

// What a deletion did: the lines removed, in the order they went (each index
// valid at the moment of its removal), and the line to select afterwards
// (possibly past the end, which selects nothing).
struct Deletion {
    int removed = -1;
    int partnerRemoved = -1;
    int selection = -1;
};

// The recorder and editor of one macro slot's event list: it records the
// hook library's keystrokes (appended, or inserted after the selected line),
// deletes a key press together with its release, changes keys and delays,
// and keeps the count of events in the list.
class MacroRecorder {
public:
    MacroRecorder(MacroSlot& slot, TickClock& clock);

    int count() const { return count_; }
    const MacroEvent& event(int index) const { return slot_.events[index]; }
    MacroSlot& slot() { return slot_; }

    // Counts the events of the slot as it is.
    void load();
    // A new recording: every event and counter cleared.
    void start();
    // The end of a recording. A recording with more presses than releases
    // would leave keys held on the keyboard; it is discarded (false).
    bool stop();
    // The next keystroke starts a new time base.
    void clearTimeBase() { lastTick_.reset(); }
    // Off: every recorded pause is one unit (10 ms).
    bool recordPauses = true;

    // One keystroke message; nothing when it is ignored (a held key's
    // repeat, a mouse message, a full list, a key without a usage code).
    std::optional<RecordedEvent> keystroke(std::int64_t wParam, std::int64_t lParam, int selected);

    // Removes the event at `line` and its partner; nothing for a line that is not there.
    std::optional<Deletion> remove(int line);
    // The other half of a key press or release, -1 when there is none.
    int partnerOf(int index) const;
    // Gives the event and its partner the key; answers the partner's line or -1.
    int changeKey(int index, std::uint8_t key);
    // Milliseconds, stored in 10 ms units.
    void setDelay(int index, int milliseconds);
    // The whole slot zero and every counter cleared.
    void reset();

private:
    std::uint16_t pause();
    void removeAt(int index);
    int findPartner(const MacroEvent& event, int index) const;

    MacroSlot& slot_;
    TickClock& clock_;
    int count_ = 0;
    std::int64_t lastWParam_ = 0;
    std::int64_t lastLParam_ = 0;
    std::optional<std::uint32_t> lastTick_;
};

}  // namespace zr::config
