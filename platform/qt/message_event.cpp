/*
 * Carries numbered window messages between Qt objects as MessageEvent. postMessage hands a heap
 * event to the receiver's event queue. sendMessage delivers an event synchronously and reads back
 * the answer that the handler stored with setResult. handleOf turns an object's address into a
 * value that fits in a message parameter.
 */
#include "platform/qt/message_event.hpp"

#include <QCoreApplication>

#include <cstdint>
#include <memory>

namespace zr::platform {

void postMessage(QObject* receiver, Message message) {
    if (receiver == nullptr) return;
    // Qt takes the event over and deletes it once delivered.
    QCoreApplication::postEvent(receiver, std::make_unique<MessageEvent>(std::move(message)).release());
}

void postMessage(QObject* receiver, std::uint32_t number, std::int64_t wParam, std::int64_t lParam) {
    postMessage(receiver, Message{number, wParam, lParam, 0, {}});
}

std::int64_t sendMessage(QObject* receiver, std::uint32_t number, std::int64_t wParam, std::int64_t lParam) {
    if (receiver == nullptr) return 0;
    // The event lives on the stack because sendEvent returns only after delivery, so result()
    // already holds the handler's answer.
    MessageEvent event(number, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &event);
    return event.result();
}

std::int64_t handleOf(const QObject* object) {
    return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(object));
}

}  // namespace zr::platform
