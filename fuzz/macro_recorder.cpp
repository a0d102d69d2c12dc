// A stored macro slot of any bytes, then any sequence of keystroke messages
// and edits: the recorder never reads or writes outside the slot, its count
// stays within the list, and every event it counts has a key.
#include "config/pages/macro_recorder.hpp"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class FuzzClock final : public zr::config::TickClock {
public:
    std::uint32_t now() override { return time; }
    std::uint32_t time = 0;
};

std::int64_t read64(const std::uint8_t* at) {
    std::int64_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto slot = std::make_unique<zr::MacroSlot>();
    std::memset(slot.get(), 0, sizeof(zr::MacroSlot));
    const std::size_t stored = std::min(size, sizeof(zr::MacroSlot));
    std::memcpy(slot.get(), data, stored);
    FuzzClock clock;
    zr::config::MacroRecorder recorder(*slot, clock);

    constexpr std::size_t kStep = 1 + 4 + 8 + 8;  // operation, time, two parameters
    for (std::size_t at = stored; at + kStep <= size; at += kStep) {
        const std::uint8_t operation = data[at];
        std::uint32_t elapsed = 0;
        std::memcpy(&elapsed, data + at + 1, sizeof elapsed);
        clock.time += elapsed;
        const std::int64_t first = read64(data + at + 5);
        const std::int64_t second = read64(data + at + 13);
        const int line = static_cast<int>(first % 1300);
        switch (operation % 8) {
            case 0: recorder.keystroke(first, second, static_cast<int>(second % 1300)); break;
            case 1: recorder.remove(line); break;
            case 2: recorder.changeKey(line, static_cast<std::uint8_t>(second)); break;
            case 3: recorder.setDelay(line, static_cast<int>(second)); break;
            case 4: recorder.start(); break;
            case 5: recorder.stop(); break;
            case 6: recorder.clearTimeBase(); break;
            default: recorder.recordPauses = !recorder.recordPauses; break;
        }
        if (recorder.count() < 0 || recorder.count() > zr::kMacroEventCount) std::abort();
        for (int i = 0; i < recorder.count(); ++i)
            if (slot->events[i].key == 0) std::abort();
    }
    return 0;
}
