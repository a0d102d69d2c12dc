/*
 * Reads the tray's texts from the LANTERN section of the program folder's `Strings.xml`, and cuts
 * the name to `kTooltipLength` characters for the tool tip.
 */
#include "tray/lantern_texts.hpp"

#include "core/xml_document.hpp"

namespace zr::tray {

LanternTexts loadLanternTexts(const std::filesystem::path& programFolder) {
    XmlDocument strings;
    strings.load(programFolder / "Strings.xml");
    const auto text = [&](std::string_view key) {
        return QString::fromStdU16String(strings.lookupText(std::string_view("LANTERN"), key));
    };
    return {text("NAME").left(kTooltipLength), text("LAUNCH"), text("EXIT"), text("AUTO_SWITCH"), text("AUTO_RULES")};
}

}  // namespace zr::tray
