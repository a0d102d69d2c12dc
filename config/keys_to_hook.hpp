#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

namespace zr::config {

// While a dialog listens to the hook library, the keys are the user's
// answer, not commands: its controls get none of them (no Tab, Space,
// Escape). The window-level copy of each key event still passes, since the
// hook's in-program source reads that one. A press may still be looked at
// by `onPress` (a key that ends the listening).
class KeysToHook final : public QObject {
public:
    explicit KeysToHook(QWidget& window) : window_(&window) {}
    ~KeysToHook() override { stop(); }

    void start();
    void stop();
    bool active() const { return active_; }

    std::function<void(const QKeyEvent&)> onPress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    bool active_ = false;
};

}  // namespace zr::config
