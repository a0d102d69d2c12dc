/*
 * Builds the skin the dialog tests load and the pixel checks they run on screenshots. `DialogSkin`
 * writes solid-colour and corner-masked bitmaps into a folder of its own and maps each dialog's
 * section and key to those files, to control rectangles and to captions, so a test can tell from a
 * grab which picture a window drew. `cornered` and `cornerless` give the same shape twice, once as
 * a mask bitmap and once as the region a window should end up with. The counting helpers then
 * measure captions (near-white), hover glow (reddish) and exact fixture colours.
 */
#pragma once

#include "config/skin/skin_documents.hpp"
#include "skin/skin_fixture.hpp"
#include "support/temp_folder.hpp"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace zr::test {

// The colours of the fixture's pictures, told apart in screenshots.
inline constexpr QRgb kFinishNormal = 0xFF203048;
inline constexpr QRgb kLoadingNormal = 0xFF402030;
inline constexpr QRgb kReadyNormal = 0xFF1C3A2C;
inline constexpr QRgb kUnusedOver = 0xFF00C000;  // MAIN_OVER of the boxes, which they must not take
inline constexpr QRgb kSwitchOver = 0xFF283848;
inline constexpr QRgb kProgressBack = 0xFF505050;
inline constexpr QRgb kProgressBar = 0xFFE08020;

// The box and bar pictures are made at these sizes, so a window that takes its size from its
// pictures must report exactly these.
inline constexpr QSize kBoxSize(446, 200);
inline constexpr QSize kBarSize(416, 46);

// A picture of one colour whose four corners (`corner` pixels square) are white.
inline QImage cornered(QSize size, QRgb colour, int corner) {
    QImage image = filled(size.width(), size.height(), colour);
    // Each position of the corner × corner square is mirrored into all four corners; with corner 8
    // that makes 64 white pixels in each corner.
    for (int y = 0; y < corner; ++y)
        for (int x = 0; x < corner; ++x)
            for (const QPoint at : {QPoint(x, y), QPoint(size.width() - 1 - x, y), QPoint(x, size.height() - 1 - y),
                                    QPoint(size.width() - 1 - x, size.height() - 1 - y)})
                image.setPixel(at, 0xFFFFFFFF);
    return image;
}

// The shape `cornered` gives: the whole picture but its corners.
inline QRegion cornerless(QSize size, int corner) {
    // Starts from the full rectangle and cuts a corner-sized square at each corner; for kBoxSize
    // and 8 the squares start at (0,0), (438,0), (0,192) and (438,192). The tests xor a window's
    // mask with this region, which is empty only when the two are equal, so white in a mask
    // picture marks what the window leaves out.
    QRegion shape(QRect(QPoint(0, 0), size));
    for (const QPoint at : {QPoint(0, 0), QPoint(size.width() - corner, 0), QPoint(0, size.height() - corner),
                            QPoint(size.width() - corner, size.height() - corner)})
        shape -= QRect(at, QSize(corner, corner));
    return shape;
}

// A small skin for the loading, confirmation, progress and switch-key
// windows, with a runtime folder of its own for the titles they hold.
class DialogSkin {
public:
    DialogSkin() {
        // The pictures are written before `documents` is built from the folder. The three boxes
        // share one mask file, and every box MAIN_OVER entry names over.bmp, whose colour the
        // tests require never to appear.
        folder_.save("box_mask.bmp", cornered(kBoxSize, 0xFF000000, 8));
        folder_.save("finish.bmp", filled(kBoxSize.width(), kBoxSize.height(), kFinishNormal));
        folder_.save("loading.bmp", filled(kBoxSize.width(), kBoxSize.height(), kLoadingNormal));
        folder_.save("ready.bmp", filled(kBoxSize.width(), kBoxSize.height(), kReadyNormal));
        folder_.save("over.bmp", filled(kBoxSize.width(), kBoxSize.height(), kUnusedOver));
        folder_.save("switch_over.bmp", filled(kBoxSize.width(), kBoxSize.height(), kSwitchOver));
        folder_.save("progress_mask.bmp", cornered(kBarSize, 0xFF000000, 4));
        folder_.save("progress.bmp", filled(kBarSize.width(), kBarSize.height(), kProgressBack));
        folder_.save("bar.bmp", filled(kBarSize.width(), kBarSize.height(), kProgressBar));
        // Three tables: pictures per section and key, control entries whose numbers are the
        // control's x, y, width and height (BUTTON_OK of LOAD_FINISH_DLG is found at
        // 183,150,80,30), and texts. LOADING_DLG gives only a background, which a loading box
        // shows in place of finish.bmp, and PROGRESS_PIC's MAIN_OVER is the bar painted over its
        // NORMAL back.
        documents = folder_.documents(
            {
                {{u"LOAD_FINISH_DLG", u"MAIN_MASK"}, u"box_mask.bmp"},
                {{u"LOAD_FINISH_DLG", u"MAIN_NORMAL"}, u"finish.bmp"},
                {{u"LOAD_FINISH_DLG", u"MAIN_OVER"}, u"over.bmp"},
                {{u"LOADING_DLG", u"MAIN_NORMAL"}, u"loading.bmp"},
                {{u"LOAD_READ_DLG", u"MAIN_MASK"}, u"box_mask.bmp"},
                {{u"LOAD_READ_DLG", u"MAIN_NORMAL"}, u"ready.bmp"},
                {{u"LOAD_READ_DLG", u"MAIN_OVER"}, u"over.bmp"},
                {{u"PROGRESS_PIC", u"MASK"}, u"progress_mask.bmp"},
                {{u"PROGRESS_PIC", u"NORMAL"}, u"progress.bmp"},
                {{u"PROGRESS_PIC", u"MAIN_OVER"}, u"bar.bmp"},
                {{u"SWITCH_KEY_DLG", u"MAIN_MASK"}, u"box_mask.bmp"},
                {{u"SWITCH_KEY_DLG", u"MAIN_NORMAL"}, u"ready.bmp"},
                {{u"SWITCH_KEY_DLG", u"MAIN_OVER"}, u"switch_over.bmp"},
            },
            {
                {{u"LOAD_FINISH_DLG", u"BUTTON_OK"}, u"OK,183,150,80,30,,"},
                {{u"LOAD_FINISH_DLG", u"STR_PROMPT"}, u"T,20,30,406,60,,"},
                {{u"LOAD_FINISH_DLG", u"STR_LOAD_PROMPT"}, u"T,15,50,416,40,,"},
                {{u"LOAD_READ_DLG", u"STR_PROMPT"}, u"T,20,30,406,60,,"},
                {{u"LOAD_READ_DLG", u"BUTTON_OK"}, u"OK,100,150,80,30,,"},
                {{u"LOAD_READ_DLG", u"BUTTON_CANCEL"}, u"C,266,150,80,30,,"},
                {{u"SWITCH_KEY_DLG", u"STR_SWITCH_KEY"}, u"T,20,20,406,30,,"},
                {{u"SWITCH_KEY_DLG", u"BUTTON_SWITCH_KEY"}, u"K,150,60,146,50,,"},
                {{u"SWITCH_KEY_DLG", u"BUTTON_RESET"}, u"R,20,150,80,30,,"},
                {{u"SWITCH_KEY_DLG", u"BUTTON_OK"}, u"OK,183,150,80,30,,"},
                {{u"SWITCH_KEY_DLG", u"BUTTON_CANCEL"}, u"C,346,150,80,30,,"},
            },
            {
                {{u"GLOBAL", u"FONT_SIZE2"}, u"9"},
                {{u"LOAD_FINISH_DLG", u"BUTTON_OK"}, u"OK"},
                {{u"LOAD_READ_DLG", u"STR_PROMPT"}, u"Load?"},
                {{u"LOAD_READ_DLG", u"BUTTON_OK"}, u"OK"},
                {{u"LOAD_READ_DLG", u"BUTTON_CANCEL"}, u"Cancel"},
                {{u"SWITCH_KEY_DLG", u"BUTTON_RESET"}, u"Reset"},
                {{u"SWITCH_KEY_DLG", u"BUTTON_OK"}, u"OK"},
                {{u"SWITCH_KEY_DLG", u"BUTTON_CANCEL"}, u"Cancel"},
            });
    }

    skin::SkinDocuments documents;

private:
    // Members are built in declaration order, so `environment_` is set up before `folder_` and
    // torn down after it.
    TempEnvironment environment_;
    SkinFolder folder_;
};

// The points of `image` inside `area` that are nearly white, row by row.
inline QList<QPoint> whitePoints(const QImage& image, const QRect& area) {
    // Both bounds are inclusive, so `area` must lie inside `image`. A grey level above 200 counts,
    // which also takes in near-white caption edges.
    QList<QPoint> found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 200) found.append({x, y});
    return found;
}

inline int whitePixels(const QImage& image, const QRect& area) {
    return static_cast<int>(whitePoints(image, area).size());
}

// Pixels of the glow's red.
inline int reddishPixels(const QImage& image) {
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // A pixel counts when its red is above 90 and exceeds its green by more than 40; the
            // tests that expect zero on a resting button rely on the plain face failing this.
            if (qRed(p) > 90 && qRed(p) > qGreen(p) + 40) ++found;
        }
    return found;
}

// Compares the whole QRgb, alpha included, so blended pixels never match.
inline int pixelsOf(const QImage& image, QRgb colour) {
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) ++found;
    return found;
}

// What a skinned button shows while the mouse rests on it; buttons light
// up only in the active window.
inline QImage hoveredFace(QWidget& button) {
    // Activation is requested and awaited first. If the window never becomes active, an empty
    // image is returned and every count on it is zero, so hover expectations fail rather than
    // pass.
    button.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(button.window())) return {};
    const QPoint at(2, 2);
    // The move goes straight to the button at (2, 2) in its own coordinates, with no button held,
    // instead of moving the real cursor.
    QMouseEvent event(QEvent::MouseMove, at, button.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &event);
    return button.grab().toImage();
}

}  // namespace zr::test
