#include "hid/key_functions.hpp"

#include <cstring>

namespace zr {

const KeyCell* functionCell(std::int32_t code) {
    for (const FunctionCell& entry : kFunctionTable)
        if (entry.code == code) return &entry.cell;
    return nullptr;
}

const BuiltInMacro* builtInMacro(std::int32_t code) {
    for (const BuiltInMacro& macro : kBuiltInMacros)
        if (macro.code == code) return &macro;
    return nullptr;
}

void buildBuiltInSlot(const BuiltInMacro& macro, const VirtualKeyCodes& codes, MacroSlot& slot) {
    std::memset(&slot, 0, sizeof slot);
    slot.function = macro.code;
    slot.repeatCount = 1;
    for (int s = 0; s < kBuiltInSteps && macro.steps[s].virtualKey != 0; ++s) {
        slot.events[s] = {macro.steps[s].action, codes.usage(macro.steps[s].virtualKey), 1};
    }
}

}  // namespace zr
