#include "pawl/hook.hpp"

#include "pawl/key_message.hpp"
#include "pawl/pawl.h"
#include "platform/qt/message_event.hpp"

#include <QCoreApplication>
#include <QEvent>

namespace zr::pawl {
namespace {

class KeystrokeEvent final : public QEvent {
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 0x441);
    explicit KeystrokeEvent(KeyMessage message) : QEvent(kType), key(message) {}
    KeyMessage key;
};

class Relay final : public QObject {
public:
    Relay(QObject* window, const std::atomic<bool>& enabled) : window_(window), enabled_(enabled) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() != KeystrokeEvent::kType) return QObject::event(event);
        // Checked again here: nothing queued before enablehook(0) arrives after it.
        if (enabled_ && window_) {
            const KeyMessage key = static_cast<KeystrokeEvent*>(event)->key;
            platform::sendMessage(window_, kKeystroke, key.wParam, key.lParam);
        }
        return true;
    }

private:
    QPointer<QObject> window_;
    const std::atomic<bool>& enabled_;
};

}  // namespace

Hook::~Hook() { remove(); }

bool Hook::install(QObject* window, const std::vector<SourceKind>& order) {
    remove();
    if (window == nullptr || QCoreApplication::instance() == nullptr) return false;
    relay_ = std::make_unique<Relay>(window, enabled_);
    QObject* relay = relay_.get();
    const std::atomic<bool>* enabled = &enabled_;
    source_ = openCapture(order, [relay, enabled](int linuxKey, bool pressed) {
        if (!*enabled) return;
        if (const std::optional<KeyMessage> key = keyMessage(linuxKey, pressed))
            QCoreApplication::postEvent(relay, std::make_unique<KeystrokeEvent>(*key).release());
    });
    if (!source_) {
        relay_.reset();
        return false;
    }
    enabled_ = true;
    return true;
}

void Hook::remove() {
    enabled_ = false;
    source_.reset();
    relay_.reset();
}

void Hook::enable(bool on) {
    if (installed()) enabled_ = on;
}

}  // namespace zr::pawl
