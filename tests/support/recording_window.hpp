#pragma once

#include "platform/qt/message_event.hpp"

#include <QCoreApplication>
#include <QWidget>

#include <vector>

namespace zr::test {

// A window that records every message event it receives, sent or posted, in order.
class RecordingWindow : public QWidget {
public:
    using QWidget::QWidget;
    std::vector<platform::Message> received;

    // Delivers what has been posted to this window so far.
    void deliverPosted() { QCoreApplication::sendPostedEvents(this, platform::MessageEvent::kType); }

    std::vector<platform::Message> withNumber(std::uint32_t number) const {
        std::vector<platform::Message> found;
        for (const auto& m : received)
            if (m.message == number) found.push_back(m);
        return found;
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() != platform::MessageEvent::kType) return QWidget::event(event);
        received.push_back(static_cast<platform::MessageEvent*>(event)->message());
        return true;
    }
};

}  // namespace zr::test
