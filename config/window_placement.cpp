#include "config/window_placement.hpp"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace zr::config {
namespace {

QRect areaAround(const QWidget& window) {
    if (const QWidget* parent = window.parentWidget()) {
        const QWidget* top = parent->window();
        return {top->mapToGlobal(QPoint(0, 0)), top->size()};
    }
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// Hands the window to the window manager's move once the pointer, pressed on
// `pressed`, has moved a little: a window manager asked to move on the press
// itself may take the release of a quick click as already past and hold the
// window to the pointer until the next click. Ends with the release.
class MoveOnceDragged final : public QObject {
public:
    explicit MoveOnceDragged(QWidget& pressed)
        : QObject(&pressed), pressedAt_(pressed.mapFromGlobal(QCursor::pos())) {
        pressed.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            finish(*watched);
        } else if (event->type() == QEvent::MouseMove) {
            const auto& move = static_cast<const QMouseEvent&>(*event);
            if (!(move.buttons() & Qt::LeftButton)) {
                finish(*watched);
            } else if ((move.position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
                if (QWindow* handle = static_cast<QWidget*>(watched)->window()->windowHandle()) handle->startSystemMove();
                finish(*watched);
            }
        }
        return false;
    }

private:
    void finish(QObject& watched) {
        watched.removeEventFilter(this);
        deleteLater();
    }

    QPoint pressedAt_;
};

void followScreen(QScreen* screen, QObject& receiver, const std::function<void()>& changed) {
    QObject::connect(screen, &QScreen::geometryChanged, &receiver, changed);
}

}  // namespace

void CentreOnParent(QWidget& window) {
    const QRect area = areaAround(window);
    window.move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
}

// The pressed widget owns the watcher until the release or the move ends it.
void DragByBackground(QWidget& window) { new MoveOnceDragged(window); }

void FollowDisplayChanges(QObject& receiver, const std::function<void()>& changed) {
    for (QScreen* screen : QGuiApplication::screens()) followScreen(screen, receiver, changed);
    auto* application = qGuiApp;
    QObject::connect(application, &QGuiApplication::screenAdded, &receiver, [&receiver, changed](QScreen* screen) {
        followScreen(screen, receiver, changed);
        changed();
    });
    // Queued: the windows of a removed screen move to another one only after
    // the removal has been announced.
    QObject::connect(application, &QGuiApplication::screenRemoved, &receiver, changed, Qt::QueuedConnection);
}

}  // namespace zr::config
