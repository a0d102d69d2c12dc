#pragma once

#include "platform/qt/message_event.hpp"
#include "platform/qt/window_title.hpp"
#include "tray/auto_profile_dlg.hpp"
#include "tray/auto_profile_watch.hpp"

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>

namespace zr::tray {

// The mouse messages that the tray icon's notification carries in lParam.
inline constexpr std::int64_t kLeftButtonDown = 0x201;
inline constexpr std::int64_t kLeftButtonDoubleClick = 0x203;
inline constexpr std::int64_t kRightButtonDown = 0x204;

// The two kinds of notification area a status icon sits in. An XEmbed tray
// passes the mouse on: one click, a double click, the right button (the
// tray shows the menu itself). A StatusNotifierItem host turns a click into
// `Activate` (a double click into two) and asks for the menu with `ContextMenu`.
enum class TrayKind { XEmbed, StatusNotifier };

// The mouse message the icon's activation stands for: on a
// StatusNotifierItem host one `Activate` is what a double click is on
// XEmbed. 0 for what the icon ignores.
std::int64_t mouseMessageOf(QSystemTrayIcon::ActivationReason reason, TrayKind tray);

// The tray program's hidden main window, titled "ZR440 Lantern", and its
// status icon. Other programs close it with WM_CLOSE; the icon's clicks
// arrive as the notification message 2025; the menu's two commands open
// Config or end it and the tray.
class CLanternWnd final : public QWidget {
public:
    static constexpr int kTrayIconId = 129;
    static constexpr int kCommandLaunch = 6001;
    static constexpr int kCommandExit = 6006;
    static constexpr int kCommandAutoSwitch = 6002;
    static constexpr int kCommandAutoRules = 6003;

    // `whenEnded` runs once the window has closed and its icon is gone.
    CLanternWnd(std::filesystem::path programFolder, std::function<void()> whenEnded);
    ~CLanternWnd() override;

    bool titleHeld() const { return title_.held(); }
    const QSystemTrayIcon& trayIcon() const { return trayIcon_; }
    TrayKind trayKind() const { return trayKind_; }
    QMenu& menu() { return menu_; }
    const AutoProfileWatch& autoProfiles() const { return autoProfiles_; }
    CAutoProfileDlg* autoProfileDialog() const { return autoProfileDlg_.data(); }

    void OnCommand(int id);

protected:
    bool event(QEvent* event) override;

private:
    std::int64_t OnClose(const platform::Message& message);
    std::int64_t OnTrayNotify(const platform::Message& message);
    void Launch();
    void Exit();
    void OpenAutoProfiles();
    void PopUpMenu();
    QWidget* LastActivePopup();

    std::filesystem::path programFolder_;
    std::function<void()> whenEnded_;
    platform::WindowTitle title_;
    QMenu menu_;
    QAction* autoSwitch_ = nullptr;
    // Decided before the icon, as Qt decides it when the icon is made.
    TrayKind trayKind_;
    QSystemTrayIcon trayIcon_;
    AutoProfileWatch autoProfiles_;
    QPointer<CAutoProfileDlg> autoProfileDlg_;
    bool ended_ = false;
};

}  // namespace zr::tray
