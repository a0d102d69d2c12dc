#pragma once

#include "config/skin/bitmap_btn.hpp"
#include "config/skin/bmp_menu.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_window.hpp"
#include "core/config_record.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"

#include <QWidget>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>

namespace zr::config {

// Runs the macro editor modally on a copy of one slot; true when it ended with OK.
using MacroEditorRun = std::function<bool(MacroSlot& copy, QWidget* parent)>;

// The macro page of the main window: the seventeen G-keys of the current
// profile, each with its function. A click opens the function menu of the
// key: G1..G12 take any function (MACRO opens the macro editor on a copy of
// the slot), G13..G17 only STANDARD or DISABLED. The keys can be edited only
// in game mode. The key under the mouse lights up, following the moves the
// page and its keys see, so an idle page runs no timer.
class CMacroManageDlg : public QWidget {
public:
    static constexpr int kGKeys = 17;

    CMacroManageDlg(const skin::SkinDocuments& documents, skin::MenuSlot& menus, MacroEditorRun editMacro,
                    QWidget* parent = nullptr);
    ~CMacroManageDlg() override;

    // The main window's refresh: the group of the working record being shown
    // (refreshed when it changed or `force` is set) and the game mode.
    void SetGroup(GroupBlock* group, bool force = false);
    void SetGameMode(bool gameMode);
    // Shows every G-key's function.
    void Refresh();
    // The hover feedback for the cursor at `screenPoint`.
    // menuGoing: called while the open menu is being destroyed, so it no longer counts.
    void UpdateHover(QPoint screenPoint, bool menuGoing = false);

    // The function of G-key g (0..16).
    int FunctionOf(int g) const;
    int selected() const { return selected_; }
    bool gameMode() const { return gameMode_; }
    skin::CBitmapBtn& button(int g) { return buttons_[static_cast<std::size_t>(g)]; }
    skin::CBitmapBtn& picture(int g) { return pictures_[static_cast<std::size_t>(g)]; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::int64_t onCommand(const platform::Message& message);
    std::int64_t onMenuChoice(const platform::Message& message);
    std::int64_t onMouseMove(const platform::Message& message);
    void openMenu(int g);
    void showFunction(int g, int code);
    void setChecked(skin::CBitmapBtn& control, bool checked);
    void readOverBackground();
    int gKeyOf(std::int64_t handle, bool& isPicture) const;
    // The text of a function, read from the string document once per page.
    const QString& functionText(int code);

    const skin::SkinDocuments& documents_;
    skin::MenuSlot& menus_;
    MacroEditorRun editMacro_;
    skin::WindowSkin skin_;
    std::array<skin::CBitmapBtn, kGKeys> buttons_;
    std::array<skin::CBitmapBtn, kGKeys> pictures_;
    GroupBlock* group_ = nullptr;
    bool gameMode_ = true;
    int selected_ = -1;
    // Where the mouse was last seen over the page; off the screen once it left.
    QPoint pointer_;
    std::array<QString, 256> functionTexts_;
    std::bitset<256> functionTextRead_;
    bool overRead_ = false;
    bool overQueued_ = false;

    static const platform::MessageHandler<CMacroManageDlg> kMessages[3];
};

}  // namespace zr::config
