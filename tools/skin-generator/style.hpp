#pragma once

#include <QColor>

// One look for every picture of the skin: dark graphite surfaces, a red
// accent that matches the glow of highlighted captions, and a violet second
// accent that matches their outline.
namespace zr::skingen::palette {

inline const QColor window{0x14, 0x15, 0x1A};
inline const QColor panel{0x1E, 0x20, 0x27};
inline const QColor panelRaised{0x27, 0x2A, 0x33};
inline const QColor border{0x34, 0x38, 0x44};
inline const QColor accent{0xCB, 0x31, 0x30};
inline const QColor accentBright{0xFF, 0x4A, 0x3D};
inline const QColor violet{0x6A, 0x2A, 0x6C};
inline const QColor text{0xEC, 0xEC, 0xF0};
inline const QColor mutedText{0x8A, 0x8F, 0x9C};
inline const QColor keyCap{0x24, 0x26, 0x2E};
inline const QColor keyCapTop{0x30, 0x33, 0x3D};
// Recessed fields and wells, the light catching a raised edge, and the dark
// red that lit plates are filled with.
inline const QColor well{0x0F, 0x10, 0x14};
inline const QColor edgeLight{0x4A, 0x4F, 0x5E};
inline const QColor accentDeep{0x3A, 0x16, 0x1A};

}  // namespace zr::skingen::palette
