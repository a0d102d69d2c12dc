#pragma once

#include "hid/device/hidraw_interface.hpp"

#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace zr::hid {

// One open hidraw node: reads its input reports as they come and writes
// reports to it, both non-blocking on the loop, adding and removing report
// numbers as the device's descriptor says.
class HidrawNode : public std::enable_shared_from_this<HidrawNode> {
public:
    using ReportHandler = std::function<void(std::span<const std::uint8_t> report)>;
    using LostHandler = std::function<void()>;

    // `fd` is an open node, owned by the node from now on.
    HidrawNode(asio::io_context& loop, int fd, const HidrawInterface& interface);

    // Starts reading; `onReport` gets each input report with its report
    // number first, `onLost` is called once when the node is gone.
    void start(ReportHandler onReport, LostHandler onLost);
    void write(std::span<const std::uint8_t> report);
    void close();

private:
    void waitForReports();
    void readReports();

    asio::posix::stream_descriptor node_;
    HidrawInterface interface_;
    ReportHandler onReport_;
    LostHandler onLost_;
    std::vector<std::uint8_t> buffer_;
    bool open_ = true;
};

}  // namespace zr::hid
