#pragma once

#include "config/skin/skin_documents.hpp"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <optional>

namespace zr::skin {

// The pictures a control cuts its own from, in the order controls take them:
// normal, (unused), hover, pressed, disabled.
struct ImageSet {
    const QImage* normal = nullptr;
    const QImage* unused = nullptr;
    const QImage* hover = nullptr;
    const QImage* pressed = nullptr;
    const QImage* disabled = nullptr;
};

// The two backgrounds of a skinned window.
struct WindowSkin {
    QImage normal;  // "MAIN_NORMAL": the picture at rest; its size is the window's size
    QImage over;    // "MAIN_OVER": where hover and pressed pictures are cut from

    // {normal, nothing, over, over, normal}: what a window's buttons are cut from.
    ImageSet buttonImages() const { return {&normal, nullptr, &over, &over, &normal}; }
    // Once every control has cut its pictures, only `normal` is drawn: the
    // pieces cut from `over` are all of it that the window still needs.
    void ReleaseOver() { over = QImage(); }
};

enum class Shape { FromMask, None };

// Which backgrounds a window reads as it is skinned: a window whose first
// frame shows nothing of "MAIN_OVER" reads it when first needed
// (LoadOverBackground).
enum class Backgrounds { Both, NormalOnly };

// Skins a window from section `section` of the skin document: its shape from
// "MAIN_MASK" (unless `shape` is None: child pages have none), its two
// backgrounds from "MAIN_NORMAL" and "MAIN_OVER", and its place at (0, 0) of
// its parent with the normal background's size. A mask that gives no shape
// shows the message "error" and leaves the window rectangular.
WindowSkin SkinWindow(QWidget& window, const SkinDocuments& documents, QStringView section,
                      Shape shape = Shape::FromMask, Backgrounds backgrounds = Backgrounds::Both);

// Reads "MAIN_OVER" of `section` into the skin.
void LoadOverBackground(WindowSkin& skin, const SkinDocuments& documents, QStringView section);

// Gives the window the shape of the mask picture at `maskPath`; false (with
// the window left as it was) when the file gives no shape.
bool SetShapeFromMask(QWidget& window, const std::filesystem::path& maskPath);

// Clears the picture outside the window's shape when the window is
// translucent: where the window system draws a window whole and takes its
// shape only for clicks, its cut-outs then show what lies behind it.
void ClearOutsideShape(QImage& picture, const QWidget& window);

// The message box a failure of the skin machinery shows: the one word "error",
// with the `detail` below it when there is one.
void ShowSkinError(QWidget* parent, const QString& detail = {});

}  // namespace zr::skin
