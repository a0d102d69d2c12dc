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
// Green marks what goes up (a released key in the macro list).
inline const QColor positive{0x4C, 0xE0, 0x7E};
inline const QColor positiveDeep{0x1F, 0x9E, 0x4F};
// Recessed fields and wells, and the light catching a raised edge.
inline const QColor well{0x0F, 0x10, 0x14};
inline const QColor edgeLight{0x4A, 0x4F, 0x5E};
// The rim of an unset field, box or radio circle, of a tab, of the macro
// list and of an open menu: light enough to stand 3:1 off every surface it
// sits on, up to panelRaised, so the part can be found before it is chosen.
inline const QColor fieldEdge{0x7E, 0x84, 0x92};
// The red rim of a control under the mouse or chosen, a lighter accent:
// JPEG keeps colour at half the resolution, which dulls a one-pixel line,
// and what is left must still stand 3:1 off the surfaces around the control.
inline const QColor litEdge{0xFF, 0x66, 0x56};

}  // namespace zr::skingen::palette
