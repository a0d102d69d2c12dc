#pragma once

#include "hid/device/interface_table.hpp"

#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct udev;
struct udev_monitor;
struct udev_device;

namespace zr::hid {

class HidrawNode;

// The keyboards on the machine: every hidraw node present at start and every
// one plugged in later becomes an interface of the table, when the filter
// takes it and the node opens; it leaves when udev reports it gone or a read
// finds the node gone. Everything runs on the given loop.
class UdevSource : public std::enable_shared_from_this<UdevSource> {
public:
    // Watches for nodes coming and going; nothing when udev cannot be reached.
    static std::shared_ptr<UdevSource> start(asio::io_context& loop, InterfaceTable& table);

    UdevSource(asio::io_context& loop, InterfaceTable& table);
    ~UdevSource();

    // One arrival for every matching node present; the monitor already runs,
    // so a node plugged in meanwhile is not missed.
    void announcePresent();

    // Closes the monitor and every node without notifying anything.
    void shutdown();

    // A node whose read failed: it is gone.
    void nodeLost(const std::string& syspath);

private:
    void waitForEvents();
    void readEvents();
    void plugged(udev_device* device);
    void unplugged(const std::string& syspath);

    asio::io_context& loop_;
    InterfaceTable& table_;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    asio::posix::stream_descriptor events_;
    struct Plugged {
        std::shared_ptr<HidrawNode> node;
        std::uint16_t id = 0;
    };

    std::map<std::string, Plugged> nodes_;  // by sysfs path
    bool open_ = true;
};

}  // namespace zr::hid
