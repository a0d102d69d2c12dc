#pragma once

#include <QRect>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace zr::skin {

// One entry of the button document: "name,x,y,width,height[,...],tooltip,last".
struct ButtonEntry {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool toggle = false;
    QString tooltip;

    QRect rect() const;
    bool operator==(const ButtonEntry&) const = default;
};

// Reads an entry: everything up to the first comma is a name and ignored;
// then x, y, width and height as decimal numbers (missing or unreadable ones
// stay 0); "TRUE" anywhere after the first comma makes a toggle button; the
// tooltip is the text between the last two commas.
ButtonEntry ParseButtonEntry(QStringView entry);

}  // namespace zr::skin
