#pragma once

#include "platform/endpoint.hpp"

#include <QObject>
#include <QSocketNotifier>

#include <memory>
#include <optional>
#include <string_view>

class QWidget;

namespace zr::platform {

// The title of one window of a Qt program, held through its endpoint while
// this object lives. Messages that other programs post to the title arrive
// on the window as message events, queued in the order they were posted.
// WM_SYSCOMMAND SC_RESTORE is the window system's business, as on Windows:
// a titled widget is restored when minimised, raised and activated. The same
// request with an xdg-activation token activates it with that token.
class WindowTitle {
public:
    WindowTitle(QObject& window, std::string_view title);
    // Also names the widget by the title, as the window's caption.
    WindowTitle(QWidget& window, std::string_view title);
    WindowTitle(const WindowTitle&) = delete;
    WindowTitle& operator=(const WindowTitle&) = delete;
    ~WindowTitle();

    // False when the title could not be held (another program holds it, or
    // the runtime folder is unusable); the window then receives nothing.
    bool held() const { return endpoint_.has_value(); }
    BindError error() const { return error_; }

private:
    void drain();
    void restore();

    QObject& window_;
    BindError error_ = BindError::None;
    std::optional<Endpoint> endpoint_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace zr::platform
