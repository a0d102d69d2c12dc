#include "tools/skin-generator/generator.hpp"
#include "tools/skin-generator/paint_kit.hpp"
#include "tools/skin-generator/picture_files.hpp"
#include "tools/skin-generator/style.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdint>

namespace zr::skingen {
namespace {

// The pages open their menus with rows of 25 pixels and 2 pixels above the
// first and below the last row.
constexpr int kRowHeight = 25;
constexpr int kInset = 2;
constexpr int kCornerRadius = 4;
constexpr int kDividerInset = 6;

// One drop-down menu. Each picture holds exactly the rows its longest menu
// shows, so the menu rarely has to stretch or cut it; where it does (the
// G13..G17 menu, the shorter submenus), every row looks alike and the cut
// falls on a row boundary.
struct MenuLook {
    const char* base;
    int width;
    int rows;
    int markerX;                 // centre of the row marker, left of the captions
    std::uint32_t submenuRows;   // bit n: the item of row n opens a submenu
};

// The controls that open the menus are laid out to these widths: a menu
// starts 2 pixels left of its control (the modifier menu 5) and 4 pixels
// above its bottom edge.
const MenuLook kMenus[] = {
    {"KA_ProfileList", 150, 2, 11, 0},          // the two other profiles
    {"KA_INSTKEY", 126, 6, 10, 0},              // L-CTRL .. R-ALT, captions centred
    {"LO_ModeOption", 170, 2, 11, 0},           // Custom 1, Custom 2
    {"LO_AreaLight", 150, 4, 11, 0},            // 0% .. 75%
    {"DO_ModeList", 170, 5, 11, 0},             // the five effects
    {"DO_ModeOptionLight", 150, 4, 11, 0},      // 25% .. 100%
    {"DownList_1_", 170, 9, 10, 0b1110},        // functions of G1..G12; web, system and office open lists
    {"DownList_2_", 160, 17, 10, 0},            // the longest list: office, 17 functions
    {"AP_ProfileList", 224, 4, 11, 0},          // leave as it is, profiles 1 .. 3
};

int pictureHeight(const MenuLook& menu) { return menu.rows * kRowHeight + 2 * kInset; }

QRect rowRect(const MenuLook& menu, int row) { return {0, kInset + row * kRowHeight, menu.width, kRowHeight}; }

// The shape: square at the top, where the menu hangs from its control,
// rounded at the bottom.
QPainterPath outline(const QRectF& rect) {
    const qreal r = kCornerRadius;
    QPainterPath path;
    path.moveTo(rect.topLeft());
    path.lineTo(rect.topRight());
    path.lineTo(rect.right(), rect.bottom() - r);
    path.quadTo(rect.bottomRight(), QPointF(rect.right() - r, rect.bottom()));
    path.lineTo(rect.left() + r, rect.bottom());
    path.quadTo(rect.bottomLeft(), QPointF(rect.left(), rect.bottom() - r));
    path.closeSubpath();
    return path;
}

void paintRowSurface(QPainter& painter, const QRect& row, bool lastRow) {
    QLinearGradient fill(0, row.top(), 0, row.bottom());
    fill.setColorAt(0, palette::panelRaised.darker(108));
    fill.setColorAt(1, palette::panel);
    painter.fillRect(row, fill);
    // Dividers stop short of the edges, so the rows read as one surface.
    const QRect inner = row.adjusted(kDividerInset, 0, -kDividerInset, 0);
    painter.fillRect(QRect(inner.left(), row.top(), inner.width(), 1), withAlpha(Qt::white, 10));
    if (!lastRow) painter.fillRect(QRect(inner.left(), row.bottom(), inner.width(), 1), palette::window);
}

void paintMarker(QPainter& painter, QPointF centre, bool hovered) {
    QPainterPath diamond;
    const qreal r = hovered ? 3.2 : 2.6;
    diamond.moveTo(centre.x(), centre.y() - r);
    diamond.lineTo(centre.x() + r, centre.y());
    diamond.lineTo(centre.x(), centre.y() + r);
    diamond.lineTo(centre.x() - r, centre.y());
    diamond.closeSubpath();
    painter.fillPath(diamond, hovered ? palette::accentBright : palette::border.lighter(135));
}

void paintChevron(QPainter& painter, QPointF centre, bool hovered) {
    QPainterPath chevron;
    chevron.moveTo(centre.x() - 2, centre.y() - 4);
    chevron.lineTo(centre.x() + 2, centre.y());
    chevron.lineTo(centre.x() - 2, centre.y() + 4);
    painter.setPen(QPen(hovered ? palette::text : palette::mutedText, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(chevron);
}

// The hovered row glows from a red bar at its left edge.
void paintHover(QPainter& painter, const QRect& row) {
    QLinearGradient glow(row.left(), 0, row.right(), 0);
    glow.setColorAt(0, withAlpha(palette::accent, 120));
    glow.setColorAt(0.55, withAlpha(palette::accent, 45));
    glow.setColorAt(1, withAlpha(palette::violet, 40));
    painter.fillRect(row.adjusted(0, 0, 0, -1), glow);
    painter.fillRect(QRect(row.left(), row.top(), row.width(), 1), withAlpha(palette::accentBright, 110));
    painter.fillRect(QRect(row.left(), row.bottom() - 1, row.width(), 1), withAlpha(palette::accent, 70));
    painter.fillRect(QRect(row.left() + 1, row.top() + 3, 3, row.height() - 7), palette::accentBright);
}

void paintFrame(QPainter& painter, QSize size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette::fieldEdge, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1)));
    painter.restore();
    QLinearGradient edge(0, 0, size.width(), 0);
    edge.setColorAt(0, palette::accentBright);
    edge.setColorAt(0.6, palette::accent);
    edge.setColorAt(1, palette::violet);
    painter.fillRect(QRect(0, 0, size.width(), 1), edge);
    painter.fillRect(QRect(0, 1, size.width(), 1), withAlpha(palette::accent, 70));
}

QImage menuPicture(const MenuLook& menu, bool hovered) {
    QImage picture(menu.width, pictureHeight(menu), QImage::Format_RGB32);
    picture.fill(palette::panel);
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, menu.width, kInset), palette::panel);
    for (int row = 0; row < menu.rows; ++row) {
        const QRect rect = rowRect(menu, row);
        paintRowSurface(painter, rect, row == menu.rows - 1);
        if (hovered) paintHover(painter, rect);
        painter.setRenderHint(QPainter::Antialiasing);
        paintMarker(painter, QPointF(menu.markerX + 0.5, rect.center().y() + 0.5), hovered);
        if ((menu.submenuRows >> row) & 1U)
            paintChevron(painter, QPointF(menu.width - 12.5, rect.center().y() + 0.5), hovered);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    painter.fillRect(QRect(0, picture.height() - kInset, menu.width, kInset), palette::panel);
    paintFrame(painter, picture.size());
    return picture;
}

// Non-white pixels are the menu's shape.
QImage menuMask(const MenuLook& menu) {
    QImage mask(menu.width, pictureHeight(menu), QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter painter(&mask);
    painter.fillPath(outline(QRectF(QPointF(0, 0), QSizeF(mask.size()))), Qt::black);
    return mask;
}

}  // namespace

bool writeMenuPictures(const QDir& programFolder) {
    bool written = true;
    for (const MenuLook& menu : kMenus) {
        const QString base = QStringLiteral("skins/Menu/") + QLatin1String(menu.base);
        written = writePicture(programFolder, base + "Normal.jpg", menuPicture(menu, false), "JPEG", 95) && written;
        written = writePicture(programFolder, base + "Over.jpg", menuPicture(menu, true), "JPEG", 95) && written;
        written = writePicture(programFolder, base + "Mask.bmp", menuMask(menu), "BMP") && written;
    }
    return written;
}

}  // namespace zr::skingen
