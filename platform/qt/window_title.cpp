#include "platform/qt/window_title.hpp"

#include "core/names.hpp"
#include "platform/qt/message_event.hpp"

#include <QString>
#include <QWidget>

namespace zr::platform {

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
        postMessage(&window_, std::move(*message));
    }
}

}  // namespace zr::platform
