#include "pawl/hook.hpp"

#include "pawl/key_message.hpp"
#include "pawl/pawl.h"
#include "platform/debug_output.hpp"
#include "platform/qt/message_event.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QVariant>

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

// The library is loaded afresh for each dialog, so what it has said is
// remembered by the application object, which lives as long as the program.
void sayOnce(const std::string& notice) {
    if (notice.empty()) return;
    QCoreApplication* application = QCoreApplication::instance();
    constexpr const char* kSaid = "zr440PawlNotices";
    QStringList said = application->property(kSaid).toStringList();
    const QString text = QString::fromStdString(notice);
    if (said.contains(text)) return;
    said.append(text);
    application->setProperty(kSaid, said);
    platform::writeStandardError(notice);
}

}  // namespace

Hook::~Hook() { remove(); }

bool Hook::install(QObject* window, const CaptureSetting& setting) {
    remove();
    if (window == nullptr || QCoreApplication::instance() == nullptr) return false;
    relay_ = std::make_unique<Relay>(window, enabled_);
    QObject* relay = relay_.get();
    const std::atomic<bool>* enabled = &enabled_;
    const KeySink sink = [relay, enabled](int linuxKey, bool pressed) {
        if (!*enabled) return;
        if (const std::optional<KeyMessage> key = keyMessage(linuxKey, pressed))
            QCoreApplication::postEvent(relay, std::make_unique<KeystrokeEvent>(*key).release());
    };
    CaptureChoice choice = chooseCapture(setting, [&sink](SourceKind kind) { return openSource(kind, sink); });
    status_ = captureStatus(setting, choice);
    sayOnce(captureNotice(setting, choice));
    source_ = std::move(choice.source);
    if (!source_) {
        relay_.reset();
        return false;
    }
    enabled_ = true;
    return true;
}

void Hook::remove() {
    enabled_ = false;
    status_ = kCaptureNone;
    source_.reset();
    relay_.reset();
}

void Hook::enable(bool on) {
    if (installed()) enabled_ = on;
}

}  // namespace zr::pawl
