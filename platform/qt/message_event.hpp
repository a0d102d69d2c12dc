#pragma once

#include "platform/message.hpp"

#include <QEvent>
#include <QObject>

#include <cstddef>
#include <cstdint>

namespace zr::platform {

// A window message inside a Qt program: the message number, its two
// parameters and, for WM_COPYDATA, the copied block. Every numbered message
// between controls, windows and programs travels as this one event type.
class MessageEvent final : public QEvent {
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 0x440);

    explicit MessageEvent(Message message) : QEvent(kType), message_(std::move(message)) {}
    MessageEvent(std::uint32_t number, std::int64_t wParam, std::int64_t lParam)
        : MessageEvent(Message{number, wParam, lParam, 0, {}}) {}

    const Message& message() const { return message_; }
    std::uint32_t number() const { return message_.message; }
    std::int64_t wParam() const { return message_.wParam; }
    std::int64_t lParam() const { return message_.lParam; }

    // What the handler answers; a sender gets it back from sendMessage.
    std::int64_t result() const { return result_; }
    void setResult(std::int64_t result) { result_ = result; }

private:
    Message message_;
    std::int64_t result_ = 0;
};

// Queues the message behind everything already waiting for the receiver, like
// a posted window message. Safe from any thread. A null receiver drops it.
void postMessage(QObject* receiver, Message message);
void postMessage(QObject* receiver, std::uint32_t number, std::int64_t wParam = 0, std::int64_t lParam = 0);

// Handles the message at once and returns the handler's answer (0 when the
// receiver is null or has no handler for it), like a sent window message.
std::int64_t sendMessage(QObject* receiver, std::uint32_t number, std::int64_t wParam = 0, std::int64_t lParam = 0);

// A control's window handle as it travels in a message parameter: receivers
// tell their controls apart by it.
std::int64_t handleOf(const QObject* object);

// One entry of a window's message map: the message number and the member
// that handles it. The member's return value is the message's answer.
template <class Window>
struct MessageHandler {
    std::uint32_t number;
    std::int64_t (Window::*handle)(const Message& message);
};

// Routes a message event to the window's handler for its number; a window's
// event() calls it first. True when the event was a message event (handled
// or not: a message nobody maps is answered with 0, never passed on).
template <class Window, std::size_t N>
bool dispatchMessage(Window& window, const MessageHandler<Window> (&map)[N], QEvent* event) {
    if (event->type() != MessageEvent::kType) return false;
    auto& message = static_cast<MessageEvent&>(*event);
    for (const auto& entry : map) {
        if (entry.number == message.number()) {
            message.setResult((window.*entry.handle)(message.message()));
            break;
        }
    }
    return true;
}

}  // namespace zr::platform
