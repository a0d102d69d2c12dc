// Real keyboards through udev and hidraw, on devices that umockdev emulates:
// sysfs with the HID devices' uevent and report descriptor, hidraw nodes, and
// udev's hot-plug events. The test runs itself again under umockdev's
// preload library, which the emulation needs.
#include "../support/process.hpp"
#include "../support/temp_folder.hpp"
#include "descriptors.hpp"
#include "hid/device/hid_device.hpp"
#include "library_rig.hpp"

#include <asio/io_context.hpp>
#include <gtest/gtest.h>
#include <umockdev.h>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace zr::hid {
namespace {

using test::kKeyboardFilter;

// One emulated HID device with its hidraw node.
struct EmulatedNode {
    std::string hidPath;
    std::string hidrawPath;
    std::string devnode;
};

class Testbed {
public:
    Testbed() : bed_(umockdev_testbed_new()) {}
    Testbed(const Testbed&) = delete;
    Testbed& operator=(const Testbed&) = delete;
    ~Testbed() { g_object_unref(bed_); }

    EmulatedNode add(int number, const char* hidId, std::vector<std::uint8_t> descriptor) {
        const std::string hidName = std::string(hidId).substr(0, 4) + ":0566:3061.000" + std::to_string(number);
        char* hid = umockdev_testbed_add_device(bed_, "hid", hidName.c_str(), nullptr, nullptr, "HID_ID", hidId,
                                                "DRIVER", "hid-generic", nullptr);
        umockdev_testbed_set_attribute_binary(bed_, hid, "report_descriptor", descriptor.data(),
                                              static_cast<int>(descriptor.size()));
        // A node given this way is emulated by a pseudo-terminal.
        const std::string name = "hidraw" + std::to_string(number);
        const std::string devnode = "/dev/" + name;
        const std::string hidraw = std::string(hid).substr(4) + "/hidraw/" + name;
        const std::string record = "P: " + hidraw + "\nN: " + name + "\nE: DEVNAME=" + devnode +
                                   "\nE: SUBSYSTEM=hidraw\nE: MAJOR=241\nE: MINOR=" + std::to_string(number) +
                                   "\nA: dev=241:" + std::to_string(number) + "\n";
        EXPECT_TRUE(umockdev_testbed_add_from_string(bed_, record.c_str(), nullptr));
        EmulatedNode node{hid, "/sys" + hidraw, devnode};
        g_free(hid);
        return node;
    }

    // Unplugging: udev's "remove" event, then the device is gone from sysfs.
    void remove(const EmulatedNode& node) {
        umockdev_testbed_uevent(bed_, node.hidrawPath.c_str(), "remove");
        umockdev_testbed_remove_device(bed_, node.hidrawPath.c_str());
    }

    // The far end of the node: what the library writes comes out here, and
    // what is written here the library reads.
    // The terminal passes bytes through untouched, as a hidraw node would.
    int far(const EmulatedNode& node) {
        const int fd = umockdev_testbed_get_dev_fd(bed_, node.devnode.c_str());
        termios raw{};
        if (::tcgetattr(fd, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(fd, TCSANOW, &raw);
        }
        return fd;
    }

private:
    UMockdevTestbed* bed_;
};

class UdevSourceTest : public test::LibraryRig {
protected:
    // Reads what the library wrote to a node, up to `want` bytes.
    static std::vector<std::uint8_t> readFar(int fd, std::size_t want) {
        std::vector<std::uint8_t> bytes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (bytes.size() < want && std::chrono::steady_clock::now() < deadline) {
            pollfd pfd{fd, POLLIN, 0};
            if (::poll(&pfd, 1, 100) <= 0) continue;
            std::uint8_t buffer[256];
            const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, want - bytes.size()));
            if (n <= 0) break;
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        return bytes;
    }

    zr::test::TempEnvironment environment;
    Testbed bed;
};

// Under the preload library the test itself runs; otherwise it starts itself
// again under it and passes on the result.
bool runEmulated() {
    if (umockdev_in_mock_environment()) return true;
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string filter =
        std::string("--gtest_filter=") + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
        "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // AddressSanitizer wants to come first among the libraries; the preload
    // library comes first here, which is harmless.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
    ::setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
    zr::test::Process child("/usr/bin/umockdev-wrapper", {self.string(), filter});
    const std::string output = child.readAll();
    const int status = child.wait();
    if (asan != nullptr) ::setenv("ASAN_OPTIONS", asan, 1); else ::unsetenv("ASAN_OPTIONS");
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    return false;
}

TEST_F(UdevSourceTest, PresentAndPluggedKeyboardsArriveReportAndLeave) {
    if (!runEmulated()) return;

    // A keyboard present before the start: its boot and vendor interfaces.
    bed.add(0, "0003:00000566:00003061", test::kBootKeyboardDescriptor);
    const EmulatedNode vendor = bed.add(1, "0003:00000566:00003061", test::kVendorDescriptor);
    bed.add(2, "0003:0000046D:0000C31C", test::kVendorDescriptor);  // another vendor's
    ASSERT_TRUE(start());
    ASSERT_EQ(states.size(), 1u) << "only the keyboard's vendor interface passes the filter";
    const DEVICE_STATE arrived = states[0];
    EXPECT_EQ(arrived.state, kInterfaceArrived);
    EXPECT_EQ(arrived.usagePage, 0xFF00u);
    EXPECT_EQ(arrived.usage, 1u << 16);

    // Written reports get report number 0 in front.
    std::vector<std::uint8_t> report(64);
    std::iota(report.begin(), report.end(), std::uint8_t{1});
    device.writeReport(arrived.deviceId, report);
    const auto written = readFar(bed.far(vendor), 65);
    ASSERT_EQ(written.size(), 65u);
    EXPECT_EQ(written[0], 0);
    EXPECT_TRUE(std::equal(report.begin(), report.end(), written.begin() + 1));

    // Reports read get it too.
    ASSERT_EQ(::write(bed.far(vendor), report.data(), report.size()), 64);
    ASSERT_TRUE(runUntil([&] { return !inputs.empty(); }));
    EXPECT_EQ(inputs[0].id, arrived.deviceId);
    ASSERT_EQ(inputs[0].report.size(), 65u);
    EXPECT_EQ(inputs[0].report[0], 0);
    EXPECT_EQ(inputs[0].report[1], 1);

    // A second keyboard, numbered, plugged in later: udev's "add" event.
    const EmulatedNode numbered = bed.add(3, "0003:00000566:00003061", test::kNumberedDescriptor);
    ASSERT_TRUE(runUntil([&] { return states.size() == 2; }));
    const DEVICE_STATE second = states[1];
    EXPECT_EQ(second.state, kInterfaceArrived);
    EXPECT_NE(second.deviceId, arrived.deviceId);
    device.writeReport(second.deviceId, report);
    const auto writtenNumbered = readFar(bed.far(numbered), 65);
    ASSERT_EQ(writtenNumbered.size(), 65u);
    EXPECT_EQ(writtenNumbered[0], 5);

    // Its reads carry their number already.
    std::vector<std::uint8_t> numberedReport{4};
    numberedReport.insert(numberedReport.end(), report.begin(), report.end());
    ASSERT_EQ(::write(bed.far(numbered), numberedReport.data(), numberedReport.size()), 65);
    ASSERT_TRUE(runUntil([&] { return inputs.size() == 2; }));
    EXPECT_EQ(inputs[1].id, second.deviceId);
    EXPECT_EQ(inputs[1].report, numberedReport);

    bed.remove(vendor);
    ASSERT_TRUE(runUntil([&] { return states.size() == 3; }));
    EXPECT_EQ(states[2].state, kInterfaceRemoved);
    EXPECT_EQ(states[2].deviceId, arrived.deviceId);

    // A node whose read fails is gone, even before udev says so.
    ::close(bed.far(numbered));
    ASSERT_TRUE(runUntil([&] { return states.size() == 4; }));
    EXPECT_EQ(states[3].state, kInterfaceRemoved);
    EXPECT_EQ(states[3].deviceId, second.deviceId);
    bed.remove(numbered);
    settle();
    EXPECT_EQ(states.size(), 4u) << "one removal only";
}

}  // namespace
}  // namespace zr::hid
