#pragma once

#include "config/skin/skin_documents.hpp"
#include "core/config_record.hpp"

#include <QString>

#include <functional>

namespace zr {
class KeyNames;
}

namespace zr::config {

// The name of a macro as stored in its slot: up to the first zero, at most
// the slot's 20 code units.
QString MacroSlotName(const MacroSlot& slot);
// Stores a name in the slot, zero-filled behind it; a longer name is cut so
// that a terminating zero always fits.
void SetMacroSlotName(MacroSlot& slot, const QString& name);

// The name of a macro event's key as the event list shows it.
using EventNamer = std::function<QString(const MacroEvent& event)>;

// The program's event names: the mouse names of section "VK" of the string
// table, every other key by its key name.
EventNamer MacroEventNamer(const skin::SkinDocuments& documents, KeyNames& keyNames);

// The text of a function code, from section "FUNCTION" of the string table.
QString FunctionText(const skin::SkinDocuments& documents, int code);

}  // namespace zr::config
