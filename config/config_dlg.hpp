#pragma once

#include "config/box_texts.hpp"
#include "config/desktop.hpp"
#include "config/load_finish_dlg.hpp"
#include "config/pages/demo_option_dlg.hpp"
#include "config/pages/key_assign_dlg.hpp"
#include "config/pages/keyboard_dlg.hpp"
#include "config/pages/light_option_dlg.hpp"
#include "config/pages/macro_manage_dlg.hpp"
#include "config/pages/macro_recorder.hpp"
#include "config/pages/lighting_texts.hpp"
#include "config/skin/bitmap_btn.hpp"
#include "config/skin/bmp_menu.hpp"
#include "config/skin/caption_table.hpp"
#include "config/skin/skin_documents.hpp"
#include "config/skin/skin_window.hpp"
#include "core/config_record.hpp"
#include "core/key_names.hpp"
#include "platform/message.hpp"
#include "platform/qt/message_event.hpp"
#include "platform/qt/window_title.hpp"

#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zr::config {

using MacroPage = CMacroManageDlg;
using KeyPage = CKeyAssignDlg;

// The 19 buttons of the main window; each one's skin key and options are in
// one table beside the window.
enum class MainButton : int {
    Help, Min, Close, Normal, Game, Macro, Assign, Light, Demo, Profile1, Profile2, Profile3,
    Import, Export, Load, Apply, Ok, Cancel, Reset,
};
inline constexpr int kMainButtonCount = static_cast<int>(MainButton::Reset) + 1;

// The main window of the configuration program, titled "ZR440 Gaming
// Keyboard": it holds the configuration being edited in two copies (the
// working copy the pages edit, and the saved copy as last loaded or applied,
// with the changes made by the keyboard's own keys), shows one of four pages
// (0 macros, 1 keys, 2 custom lighting, 3 effects), and offers the profile,
// mode, file and apply controls. It writes the working copy to the settings
// file and asks the device service to send it to the keyboard (1274) or to
// read the keyboard's configuration back (1275), and follows the service's
// reports of what the keyboard's own keys changed.
class CConfigDlg : public QDialog {
public:
    static constexpr int kPageCount = 4;

    // Builds the whole window in one step: skins it, creates the pages, loads
    // the configuration, shows page 0 and only then holds the title
    // "ZR440 Gaming Keyboard", so no message of another program reaches a
    // window without its pages. What must hold before (the keyboard is
    // connected, the skin is whole) is checked by OpenMainWindow. The
    // desktop must outlive the window.
    CConfigDlg(const std::filesystem::path& programFolder, skin::SkinDocuments documents, Desktop& desktop,
               QWidget* parent = nullptr);
    ~CConfigDlg() override;

    // Shows the current page and gives every page its part of the working
    // copy; pages refresh when their part changed or `force` is set.
    void RefreshAll(bool force);
    // Shows one page, hands it the keyboard picture (pages 1 to 3) and takes
    // the picture from the others.
    void ShowPage(int page);

    ConfigRecord& workingCopy() { return *working_; }
    const ConfigRecord& savedCopy() const { return *saved_; }
    int currentPage() const { return page_; }
    skin::CBitmapBtn& button(MainButton which) { return buttons_[static_cast<std::size_t>(which)]; }
    const skin::SkinDocuments& documents() const { return documents_; }
    skin::MenuSlot& menus() { return menus_; }
    // A page is built when it first shows; asking for one builds it at once,
    // bound to the working copy like the pages built before it.
    CKeyboardDlg& keyboard();
    MacroPage& macroPage();
    KeyPage& keyPage();
    CLightOptionDlg& lightPage();
    CDemoOptionDlg& demoPage();
    QWidget& pageWidget(int page);
    // The box of a running upload; none otherwise.
    CLoadFinishDlg* progressBox() const { return progressBox_; }
    bool holdsTitle() const { return title_ && title_->held(); }
    // Whether the buttons show their glowing captions when hovered (painted
    // right after the first frame).
    bool overCaptionsPainted() const { return overCaptionsPainted_; }

    // After a change of the display: the window and its boxes are centred again.
    void DisplayChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createButtons();
    // Ctrl+1..4 and Ctrl+Tab, Ctrl+Shift+Tab for the pages, Alt+1..3 for the
    // profiles, Ctrl+S for Apply and F1 for help: each presses its button.
    void createShortcuts();
    void paintOverCaptions();
    void setIcon();
    // Builds a page hidden at its place, stacked with the others.
    template <class Page, class... Arguments>
    void buildPage(std::unique_ptr<Page>& page, QPoint place, Arguments&&... arguments);
    // The page's widget when it has been built; none otherwise.
    QWidget* builtPage(int page) const;
    void refreshTabOrder();
    // Stacks the built pages and the keyboard picture in one fixed order,
    // whatever order they were built in.
    void stackPages();
    void bindMacroPage(bool force);
    void bindKeyPage(bool force);
    void bindLightingPages(bool force);
    void loadWorkingCopy();
    std::vector<skin::CBitmapBtn*> group(std::span<const MainButton> members);
    // Selects button `index` of a radio group.
    void selectInGroup(std::span<const MainButton> members, int index);

    // The macro editor on a copy of one slot, run modally over this window.
    bool EditMacro(MacroSlot& copy, QWidget* parent);

    bool Apply();
    void Upload();
    void Import();
    void Export();
    void Reset();
    void showMessage(BoxText text);
    void showMessage(const QString& text);
    void closeOtherWindows();
    void lightingChanged();

    std::int64_t onCommand(const platform::Message& message);
    std::int64_t onClose(const platform::Message& message);
    std::int64_t onMenuChoice(const platform::Message& message);
    std::int64_t onUpload(const platform::Message& message);
    std::int64_t onModeChanged(const platform::Message& message);
    std::int64_t onProfileChanged(const platform::Message& message);
    std::int64_t onLevelChanged(const platform::Message& message);
    std::int64_t onLightModeChanged(const platform::Message& message);

    std::filesystem::path programFolder_;
    std::filesystem::path settingsFile_;
    Desktop& desktop_;
    skin::SkinDocuments documents_;
    skin::MenuSlot menus_;
    std::optional<KeyNames> keyNames_;
    SteadyTickClock clock_;
    std::optional<platform::WindowTitle> title_;
    skin::WindowSkin skin_;
    QRegion shape_;  // held by the window system, not by the widget
    std::array<skin::CBitmapBtn, kMainButtonCount> buttons_;

    std::unique_ptr<MacroPage> macroPage_;
    std::unique_ptr<CKeyboardDlg> keyboard_;
    std::unique_ptr<KeyPage> keyPage_;
    std::unique_ptr<CLightOptionDlg> lightPage_;
    std::unique_ptr<CDemoOptionDlg> demoPage_;

    // Two records of about 180 KB each: kept apart from the window object.
    std::unique_ptr<ConfigRecord> saved_;
    std::unique_ptr<ConfigRecord> working_;
    int page_ = 0;
    QPoint keyboardPlace_;  // where the Tab chain last found the keyboard picture
    bool tabOrderStale_ = false;  // a page was built since the Tab chain was arranged
    QPointer<CLoadFinishDlg> progressBox_;
    bool painted_ = false;
    std::vector<skin::CaptionRule> overCaptions_;
    std::size_t overCaption_ = 0;  // the next one to draw
    bool overCaptionsPainted_ = false;

    static const platform::MessageHandler<CConfigDlg> kMessages[8];
};

}  // namespace zr::config
