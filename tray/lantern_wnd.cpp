#include "tray/lantern_wnd.hpp"

#include "core/names.hpp"
#include "platform/endpoint.hpp"
#include "platform/folders.hpp"
#include "platform/running_applications.hpp"
#include "tray/lantern_texts.hpp"
#include "tray/open_config.hpp"
#include "tray/status_notifier_host.hpp"

#include <QApplication>
#include <QCursor>
#include <QIcon>

#include <cstdio>
#include <string>
#include <utility>

namespace zr::tray {
namespace {

void bringToFront(QWidget& window) {
    if (window.isMinimized()) window.showNormal();
    window.raise();
    window.activateWindow();
}

}  // namespace

std::int64_t mouseMessageOf(QSystemTrayIcon::ActivationReason reason, TrayKind tray) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            return tray == TrayKind::StatusNotifier ? kLeftButtonDoubleClick : kLeftButtonDown;
        case QSystemTrayIcon::DoubleClick: return kLeftButtonDoubleClick;
        case QSystemTrayIcon::Context: return kRightButtonDown;
        default: return 0;
    }
}

CLanternWnd::CLanternWnd(std::filesystem::path programFolder, std::function<void()> whenEnded)
    : programFolder_(std::move(programFolder)),
      whenEnded_(std::move(whenEnded)),
      title_(*this, names::kTitleLantern),
      trayKind_(statusNotifierHostPresent() ? TrayKind::StatusNotifier : TrayKind::XEmbed),
      autoProfiles_(platform::settingsFile(),
                    [](int profile) { platform::post(names::kTitleHid, msg::kSwitchProfile, 0, profile); }) {
    setGeometry(100, 100, 100, 100);

    const LanternTexts texts = loadLanternTexts(programFolder_);
    QAction* launch = menu_.addAction(texts.launch, this, [this] { OnCommand(kCommandLaunch); });
    menu_.addSeparator();
    autoSwitch_ = menu_.addAction(texts.autoSwitch, this, [this] { OnCommand(kCommandAutoSwitch); });
    autoSwitch_->setCheckable(true);
    autoSwitch_->setChecked(autoProfiles_.rules().enabled);
    autoProfiles_.onRulesChanged([this] {
        autoSwitch_->setChecked(autoProfiles_.rules().enabled);
        if (autoProfileDlg_) autoProfileDlg_->reload();
    });
    menu_.addAction(texts.autoRules, this, [this] { OnCommand(kCommandAutoRules); });
    menu_.addSeparator();
    menu_.addAction(texts.exit, this, [this] { OnCommand(kCommandExit); });
    menu_.setDefaultAction(launch);
    // Its rows read as the action texts already; the menu itself is read as the product.
    menu_.setAccessibleName(texts.name);

    const auto icon = platform::resolveProgramPath(programFolder_, "res\\" + std::to_string(kTrayIconId) + ".png");
    trayIcon_.setIcon(QIcon(QString::fromStdString(icon.string())));
    trayIcon_.setToolTip(texts.name);
    trayIcon_.setContextMenu(&menu_);
    QObject::connect(&trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (const std::int64_t mouse = mouseMessageOf(reason, trayKind_); mouse != 0)
            platform::postMessage(this, msg::kTrayNotify, kTrayIconId, mouse);
    });
    trayIcon_.show();
    // The icon appears by itself when a notification area starts later.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        std::fprintf(stderr,
                     "lantern: this desktop shows no notification area; the tray icon waits for one. "
                     "The keyboard's settings open from the desktop's application list: \"%s\"\n",
                     names::kProductName.data());
}

CLanternWnd::~CLanternWnd() {
    if (autoProfileDlg_) autoProfileDlg_->close();
    trayIcon_.hide();
}

bool CLanternWnd::event(QEvent* event) {
    static constexpr platform::MessageHandler<CLanternWnd> kMessageMap[] = {
        {msg::kClose, &CLanternWnd::OnClose},
        {msg::kTrayNotify, &CLanternWnd::OnTrayNotify},
    };
    if (platform::dispatchMessage(*this, kMessageMap, event)) return true;
    return QWidget::event(event);
}

std::int64_t CLanternWnd::OnClose(const platform::Message&) {
    if (ended_) return 0;
    ended_ = true;
    if (autoProfileDlg_) autoProfileDlg_->close();
    trayIcon_.hide();
    if (whenEnded_) whenEnded_();
    return 0;
}

std::int64_t CLanternWnd::OnTrayNotify(const platform::Message& message) {
    switch (message.lParam) {
        case kLeftButtonDown:
            bringToFront(*LastActivePopup());
            break;
        case kLeftButtonDoubleClick:
            Launch();
            break;
        case kRightButtonDown:
            bringToFront(*LastActivePopup());
            // An XEmbed icon opens the menu at the cursor itself; a host that
            // asks for it leaves it to the item.
            if (trayKind_ == TrayKind::StatusNotifier) PopUpMenu();
            break;
        default:
            break;
    }
    return 0;
}

// The click was in the panel, another program: on Wayland the menu has no
// window of ours to open from, so it becomes a window of its own, which a
// tiling compositor floats only at a fixed size.
void CLanternWnd::PopUpMenu() {
    menu_.ensurePolished();
    menu_.setFixedSize(menu_.sizeHint());
    menu_.popup(QCursor::pos());
}

void CLanternWnd::OnCommand(int id) {
    if (id == kCommandLaunch) Launch();
    if (id == kCommandExit) Exit();
    // The item has already flipped its check mark; the file decides.
    if (id == kCommandAutoSwitch) {
        autoProfiles_.setEnabled(autoSwitch_->isChecked());
        autoSwitch_->setChecked(autoProfiles_.rules().enabled);
    }
    if (id == kCommandAutoRules) OpenAutoProfiles();
}

// The dialog exists only while it is open, so the tray holds neither its
// pictures nor the process list the rest of the time.
void CLanternWnd::OpenAutoProfiles() {
    if (autoProfileDlg_ == nullptr) {
        autoProfileDlg_ = new CAutoProfileDlg(skin::LoadSkinDocuments(programFolder_), platform::settingsFile(),
                                              platform::runningApplications());
        autoProfileDlg_->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(autoProfileDlg_, &QDialog::finished, autoProfileDlg_, &QObject::deleteLater);
        autoProfileDlg_->show();
    }
    bringToFront(*autoProfileDlg_);
}

void CLanternWnd::Launch() { OpenConfig(programFolder_); }

void CLanternWnd::Exit() {
    trayIcon_.hide();
    platform::post(names::kTitleConfig, msg::kClose, 0, 0);
    platform::postMessage(this, msg::kClose);
}

// The window never shows itself; a visible window of the program (none
// but the menu while it is open) is what the user last worked in.
QWidget* CLanternWnd::LastActivePopup() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible() && window->isActiveWindow()) return window;
    return this;
}

}  // namespace zr::tray
