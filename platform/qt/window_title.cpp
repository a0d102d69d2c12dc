#include "platform/qt/window_title.hpp"

#include "core/names.hpp"
#include "platform/qt/message_event.hpp"

#include <QString>
#include <QWidget>

#include <algorithm>

namespace zr::platform {
namespace {

// Tokens are opaque printable text; anything else is not one.
bool isActivationToken(std::span<const std::uint8_t> block) {
    return !block.empty() && std::all_of(block.begin(), block.end(), [](std::uint8_t c) { return c > 0x20 && c < 0x7F; });
}

}  // namespace

WindowTitle::WindowTitle(QObject& window, std::string_view title)
    : window_(window), endpoint_(Endpoint::bind(title, &error_)) {
    if (!endpoint_) return;
    notifier_ = std::make_unique<QSocketNotifier>(endpoint_->fd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { drain(); });
}

WindowTitle::WindowTitle(QWidget& window, std::string_view title)
    : WindowTitle(static_cast<QObject&>(window), title) {
    window.setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
}

WindowTitle::~WindowTitle() = default;

void WindowTitle::restore() {
    auto* widget = qobject_cast<QWidget*>(&window_);
    if (widget == nullptr || widget->isHidden()) return;
    if (widget->isMinimized()) widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
    widget->raise();
    widget->activateWindow();
}

// Posting rather than handling here keeps the order of arrival even when a
// handler runs a nested event loop (a modal box) while more messages come in.
void WindowTitle::drain() {
    while (auto message = endpoint_->receive()) {
        if (message->message == msg::kSysCommand && message->wParam == msg::kRestore) {
            restore();
            continue;
        }
        // Qt's Wayland window hands the compositor the token it finds in this
        // variable when it asks to be activated; no other platform reads it,
        // and no program we start may inherit a used one.
        if (message->message == msg::kCopyData && message->copyDataTag == msg::kRestoreWithToken) {
            if (isActivationToken(message->copyData))
                qputenv("XDG_ACTIVATION_TOKEN", QByteArray(reinterpret_cast<const char*>(message->copyData.data()),
                                                           static_cast<qsizetype>(message->copyData.size())));
            restore();
            qunsetenv("XDG_ACTIVATION_TOKEN");
            continue;
        }
        postMessage(&window_, std::move(*message));
    }
}

}  // namespace zr::platform
