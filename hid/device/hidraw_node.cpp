/*
 * Wraps one hidraw descriptor. start() stores the handlers and arms a readiness wait; each wake-up
 * drains reads until the node would block, then rearms. A failed wait or read closes the node
 * before calling onLost_. start() needs a node owned by a shared_ptr, since each wait captures
 * shared_from_this() and keeps the node alive until its callback runs.
 */
#include "hid/device/hidraw_node.hpp"

#include <unistd.h>

#include <cerrno>

namespace zr::hid {
namespace {

// The longest report the kernel hands out, plus the byte kept free for the
// report number.
constexpr std::size_t kReadBufferSize = 16384 + 1;

}  // namespace

HidrawNode::HidrawNode(asio::io_context& loop, int fd, const HidrawInterface& interface)
    : node_(loop, fd), interface_(interface), buffer_(kReadBufferSize) {}

void HidrawNode::start(ReportHandler onReport, LostHandler onLost) {
    onReport_ = std::move(onReport);
    onLost_ = std::move(onLost);
    waitForReports();
}

void HidrawNode::write(std::span<const std::uint8_t> report) {
    if (!open_) return;
    const auto bytes = framedForWrite(interface_, report);
    // Retries only when a signal interrupted the call; any other result is dropped, as
    // ReportWriter reports no failures.
    ssize_t n;
    do {
        n = ::write(node_.native_handle(), bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
}

void HidrawNode::close() {
    open_ = false;
    asio::error_code ignored;
    node_.close(ignored);
}

void HidrawNode::waitForReports() {
    node_.async_wait(asio::posix::stream_descriptor::wait_read, [self = shared_from_this()](const asio::error_code& error) {
        // A close() while the wait was pending lands here and returns without onLost_, so stopping
        // is never reported as a loss.
        if (!self->open_) return;
        if (error) {
            self->close();
            self->onLost_();
            return;
        }
        self->readReports();
    });
}

void HidrawNode::readReports() {
    while (open_) {
        // Reads at offset 1 so buffer_[0] stays free for inputWithNumber.
        const ssize_t n = ::read(node_.native_handle(), buffer_.data() + 1, buffer_.size() - 1);
        if (n < 0 && errno == EINTR) continue;
        // Nothing left to read: leave the loop and wait again.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            // ENODEV, EIO, end of file: the device went away under us.
            close();
            onLost_();
            return;
        }
        // The handler may close the node; the loop condition then stops reading.
        onReport_(inputWithNumber(interface_, buffer_, static_cast<std::size_t>(n)));
    }
    // No new wait once a handler has closed the node.
    if (open_) waitForReports();
}

}  // namespace zr::hid
