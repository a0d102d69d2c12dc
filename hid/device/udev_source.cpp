/*
 * Turns hidraw nodes reported by udev into interfaces of an InterfaceTable. The constructor opens
 * a udev context and a netlink monitor filtered to the hidraw subsystem, and hands a duplicate of
 * the monitor's descriptor to an asio stream_descriptor so that readiness is awaited on the loop;
 * start then arms the first wait. announcePresent feeds nodes already present to plugged, and add
 * events from readEvents feed later ones; remove events and failed reads both reach nodeLost.
 * Clearing open_ in shutdown stops the event chain, the enumeration and a pending plugged from
 * going on.
 */
#include "hid/device/udev_source.hpp"

#include "core/file_update.hpp"
#include "hid/device/hidraw_node.hpp"

#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <span>

namespace zr::hid {
namespace {

constexpr const char* kSubsystem = "hidraw";

// Owns one reference to a udev_device and drops it on scope exit, so every continue or return in
// the loops below still unreferences the device; copying is deleted so the reference is dropped
// once. A null device is allowed.
struct DeviceRef {
    explicit DeviceRef(udev_device* device) : device_(device) {}
    DeviceRef(const DeviceRef&) = delete;
    DeviceRef& operator=(const DeviceRef&) = delete;
    ~DeviceRef() {
        if (device_ != nullptr) udev_device_unref(device_);
    }
    udev_device* get() const { return device_; }

private:
    udev_device* device_;
};

// What the hidraw node is, from the files of its HID device in sysfs.
std::optional<HidrawInterface> describe(udev_device* hidraw, std::uint32_t wantedUsagePage) {
    // The parent belongs to the child; it is not unreferenced here.
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
    // A hidraw node without a HID parent in sysfs cannot be described and is skipped.
    if (hid == nullptr) return std::nullopt;
    const std::filesystem::path folder = udev_device_get_syspath(hid);
    const auto uevent = readRegularFile(folder / "uevent");
    const auto descriptor = readRegularFile(folder / "report_descriptor");
    if (!uevent || !descriptor) return std::nullopt;
    // Views the descriptor's chars as bytes without copying; descriptor outlives the call below.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(descriptor->data()), descriptor->size());
    return describeHidraw(*uevent, bytes, wantedUsagePage);
}

}  // namespace

std::shared_ptr<UdevSource> UdevSource::start(asio::io_context& loop, InterfaceTable& table) {
    auto source = std::make_shared<UdevSource>(loop, table);
    // Any failed constructor step leaves monitor_ null, which start turns into a null result.
    if (source->monitor_ == nullptr) return nullptr;
    // The wait captures shared_from_this, so it can only be armed once a shared_ptr owns the
    // object, never in the constructor.
    source->waitForEvents();
    return source;
}

UdevSource::UdevSource(asio::io_context& loop, InterfaceTable& table)
    : loop_(loop), table_(table), udev_(udev_new()), events_(loop) {
    if (udev_ == nullptr) return;
    // Events from udev itself come after its rules ran, so the node already
    // carries the permissions the rules give it.
    udev_monitor* monitor = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor == nullptr) return;
    const int fd = udev_monitor_get_fd(monitor);
    // The stream_descriptor closes what it holds, while the monitor keeps its own descriptor until
    // it is unreferenced, so asio gets a close-on-exec duplicate; a negative fd marks the copy
    // failed.
    const int copy = fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor, kSubsystem, nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0 || copy < 0) {
        // On failure the duplicate and the monitor are released and monitor_ stays null; udev_ is
        // left for the destructor.
        if (copy >= 0) ::close(copy);
        udev_monitor_unref(monitor);
        return;
    }
    monitor_ = monitor;
    events_.assign(copy);
}

UdevSource::~UdevSource() {
    shutdown();
    if (monitor_ != nullptr) udev_monitor_unref(monitor_);
    if (udev_ != nullptr) udev_unref(udev_);
}

void UdevSource::shutdown() {
    open_ = false;
    asio::error_code ignored;
    events_.close(ignored);
    // Nodes are closed without table_.remove, so the table is not told.
    for (const auto& [path, plugged] : nodes_) plugged.node->close();
    nodes_.clear();
}

void UdevSource::announcePresent() {
    udev_enumerate* enumeration = udev_enumerate_new(udev_);
    if (enumeration == nullptr) return;
    udev_enumerate_add_match_subsystem(enumeration, kSubsystem);
    udev_enumerate_scan_devices(enumeration);
    // Syspaths are copied out and the enumeration released before any arrival runs, since plugged
    // calls into the table, whose handler may stop this source.
    std::vector<std::string> paths;
    for (udev_list_entry* entry = udev_enumerate_get_list_entry(enumeration); entry != nullptr;
         entry = udev_list_entry_get_next(entry))
        paths.emplace_back(udev_list_entry_get_name(entry));
    udev_enumerate_unref(enumeration);

    for (const std::string& path : paths) {
        // Checked before each node, because an earlier arrival may have shut the source down.
        if (!open_) return;
        const DeviceRef device(udev_device_new_from_syspath(udev_, path.c_str()));
        if (device.get() != nullptr) plugged(device.get());
    }
}

void UdevSource::waitForEvents() {
    // The handler's shared_ptr keeps the source alive while a wait is pending; the cancellation
    // from shutdown arrives as an error and ends the chain.
    events_.async_wait(asio::posix::stream_descriptor::wait_read, [self = shared_from_this()](const asio::error_code& error) {
        if (!error && self->open_) self->readEvents();
    });
}

void UdevSource::readEvents() {
    // Drains events until the monitor yields no device, checking open_ each turn because handling
    // one may shut the source down.
    while (open_) {
        const DeviceRef device(udev_monitor_receive_device(monitor_));
        if (device.get() == nullptr) break;
        const char* action = udev_device_get_action(device.get());
        const char* syspath = udev_device_get_syspath(device.get());
        // Actions other than add and remove are ignored.
        if (action == nullptr || syspath == nullptr) continue;
        if (std::strcmp(action, "add") == 0) plugged(device.get());
        else if (std::strcmp(action, "remove") == 0) unplugged(syspath);
    }
    if (open_) waitForEvents();
}

void UdevSource::plugged(udev_device* device) {
    const char* syspath = udev_device_get_syspath(device);
    const char* devnode = udev_device_get_devnode(device);
    // The nodes_ check makes a node seen by both enumeration and monitor arrive once.
    if (syspath == nullptr || devnode == nullptr || nodes_.contains(syspath)) return;
    const auto interface = describe(device, table_.filter().usagePage);
    if (!interface || !table_.accepts(interface->info)) return;

    const int fd = ::open(devnode, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    auto node = std::make_shared<HidrawNode>(loop_, fd, *interface);
    const std::string path = syspath;
    // Recorded with id 0 before table_.add so the node is known while the table's handler runs.
    nodes_[path] = Plugged{node, 0};
    // Holds only a weak_ptr, so a report written after the node was dropped goes nowhere.
    const auto id = table_.add(interface->info, [weakNode = std::weak_ptr(node)](std::span<const std::uint8_t> report) {
        if (auto n = weakNode.lock()) n->write(report);
    });
    // The arrival handler may have stopped everything already.
    const auto plugged = nodes_.find(path);
    // Shutdown or a removal during the handler already closed and erased the node.
    if (!open_ || plugged == nodes_.end()) return;
    if (!id) {
        node->close();
        nodes_.erase(plugged);
        return;
    }
    plugged->second.id = *id;
    // The input callback holds the table by reference, so the table must outlive the started node;
    // the lost callback holds this source only weakly.
    node->start([&table = table_, id = *id](std::span<const std::uint8_t> report) { table.input(id, report); },
                [weak = weak_from_this(), path] {
                    if (auto self = weak.lock()) self->nodeLost(path);
                });
}

void UdevSource::unplugged(const std::string& syspath) { nodeLost(syspath); }

// Reached by both remove events and failed reads, so a second call for the same syspath finds
// nothing and returns.
void UdevSource::nodeLost(const std::string& syspath) {
    const auto plugged = nodes_.find(syspath);
    if (plugged == nodes_.end()) return;
    plugged->second.node->close();
    const std::uint16_t id = plugged->second.id;
    nodes_.erase(plugged);
    table_.remove(id);
}

}  // namespace zr::hid
