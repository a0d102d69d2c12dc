// Virtual keyboards plugging into the library over the bus socket, end to
// end on a fresh runtime folder.
#include "../support/temp_folder.hpp"
#include "hid/device/bus_client.hpp"
#include "hid/device/hid_device.hpp"
#include "library_rig.hpp"
#include "platform/socket_address.hpp"

#include <asio/io_context.hpp>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <numeric>
#include <thread>
#include <vector>

namespace zr::hid {
namespace {

using test::kBoot;
using test::kKeyboardFilter;
using test::kVendor;
using test::numberedBytes;

// The library as the service uses it, with real keyboards left out.
class VirtualBusTest : public test::LibraryRig {
protected:
    // Only the bus feeds the table, so everything the tests see comes from BusClient connections.
    VirtualBusTest() { device.setUdevEnabled(false); }

    // Waits up to the given time for the client's socket to become readable. Returns nullopt on
    // timeout or poll error; otherwise returns whatever receive gives.
    static std::optional<BusPacket> receiveWithin(BusClient& client, int milliseconds) {
        pollfd pfd{client.fd(), POLLIN, 0};
        if (::poll(&pfd, 1, milliseconds) <= 0) return std::nullopt;
        return client.receive();
    }

    zr::test::TempEnvironment environment;
};

TEST_F(VirtualBusTest, PlugReportBothWaysAndUnplug) {
    // start() registers the rig's notification recorder and opens the bus socket that connect()
    // reaches.
    ASSERT_TRUE(start());
    auto client = BusClient::connect();
    ASSERT_TRUE(client);
    ASSERT_TRUE(client->announce(0, kBoot));
    ASSERT_TRUE(client->announce(1, kVendor));
    ASSERT_TRUE(runUntil([&] { return !states.empty(); }));
    // settle() gives a late second arrival time to show up, so the size check proves the boot
    // interface was filtered out.
    settle();
    ASSERT_EQ(states.size(), 1u) << "only the vendor interface passes the filter";
    const DEVICE_STATE arrived = states[0];
    EXPECT_EQ(arrived.state, kInterfaceArrived);
    EXPECT_EQ(arrived.usagePage, 0xFF00u);
    EXPECT_EQ(arrived.usage, 0x0001u << 16);
    EXPECT_NE(arrived.deviceId, 0u);

    // Keyboard to service: report number 0, then the 64 bytes.
    ASSERT_TRUE(client->sendReport(0, numberedBytes(50)));  // the unlisted boot interface
    // numberedBytes(8) runs 8..71, so the 65-byte input has 0 first, 8 at index 1 and 71 at index
    // 64.
    ASSERT_TRUE(client->sendReport(1, numberedBytes(8)));
    ASSERT_TRUE(runUntil([&] { return !inputs.empty(); }));
    EXPECT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].id, arrived.deviceId);
    ASSERT_EQ(inputs[0].report.size(), 65u);
    EXPECT_EQ(inputs[0].report[0], 0);
    EXPECT_EQ(inputs[0].report[1], 8);
    EXPECT_EQ(inputs[0].report[64], 71);

    // Service to keyboard: the 64 bytes as written, to the right interface;
    // other lengths and ids are dropped.
    const auto out = numberedBytes(7);
    // 63 bytes is not a report, so this write is dropped.
    device.writeReport(arrived.deviceId, std::span(out).first(63));
    // No interface holds this id, so this write is dropped too.
    device.writeReport(arrived.deviceId + 1, out);
    device.writeReport(arrived.deviceId | 0x10000, out);  // only the low 16 bits count
    // The one packet that arrives is from the third write, whose id is arrived.deviceId in its low
    // 16 bits.
    const auto received = receiveWithin(*client, 1000);
    ASSERT_TRUE(received);
    // Interface 1 is the vendor interface's number as the client announced it.
    EXPECT_EQ(received->interfaceNumber, 1);
    EXPECT_EQ(received->report, out);
    // Nothing else follows, so the first two writes really were dropped.
    EXPECT_FALSE(receiveWithin(*client, 50));

    // Destroying the client closes its connection, which the library treats as unplugging.
    client.reset();
    ASSERT_TRUE(runUntil([&] { return states.size() == 2; }));
    EXPECT_EQ(states[1].state, kInterfaceRemoved);
    EXPECT_EQ(states[1].deviceId, arrived.deviceId);
}

TEST_F(VirtualBusTest, TwoKeyboardsGetDistinctIdsAndLeaveApart) {
    ASSERT_TRUE(start());
    auto first = BusClient::connect();
    auto second = BusClient::connect();
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->announce(3, kVendor));
    // Interface numbers belong to a connection, so both may use 3 and still get distinct ids.
    ASSERT_TRUE(second->announce(3, kVendor));
    ASSERT_TRUE(runUntil([&] { return states.size() == 2; }));
    EXPECT_NE(states[0].deviceId, states[1].deviceId);

    device.writeReport(states[1].deviceId, numberedBytes(1));
    // A write reaches only the connection that owns the id.
    EXPECT_FALSE(receiveWithin(*first, 50));
    EXPECT_TRUE(receiveWithin(*second, 1000));

    second.reset();
    ASSERT_TRUE(runUntil([&] { return states.size() == 3; }));
    EXPECT_EQ(states[2].state, kInterfaceRemoved);
    EXPECT_EQ(states[2].deviceId, states[1].deviceId);
}

TEST_F(VirtualBusTest, ABurstOfReportsArrivesWholeAndInOrder) {
    ASSERT_TRUE(start());
    auto client = BusClient::connect();
    ASSERT_TRUE(client && client->announce(0, kVendor));
    ASSERT_TRUE(runUntil([&] { return states.size() == 1; }));
    // The keyboard sends faster than the loop reads, from a thread of its own.
    constexpr int kReports = 300;
    // Sends from off the loop's thread, so the socket fills while the loop reads. sendReport's
    // results are ignored, since sends may fail once monitoring stops.
    std::thread keyboard([&client] {
        for (int i = 0; i < kReports; ++i) client->sendReport(0, numberedBytes(static_cast<std::uint8_t>(i)));
    });
    const bool all = runUntil([&] { return inputs.size() == kReports; });
    device.stopMonitoring();  // a keyboard still blocked in sending gets its error
    keyboard.join();
    ASSERT_TRUE(all) << inputs.size();
    // Each report's first body byte is i cast to 8 bits, so 299 gives 43. Casting on both sides
    // keeps the order check valid past 255.
    for (int i = 0; i < kReports; ++i) EXPECT_EQ(inputs[i].report[1], static_cast<std::uint8_t>(i));
}

TEST_F(VirtualBusTest, LastReportsOfALeavingKeyboardStillArrive) {
    ASSERT_TRUE(start());
    auto client = BusClient::connect();
    ASSERT_TRUE(client && client->announce(0, kVendor));
    ASSERT_TRUE(runUntil([&] { return states.size() == 1; }));
    // The keyboard leaves with a report of ours unread, right after its own.
    device.writeReport(states[0].deviceId, numberedBytes(0));
    ASSERT_TRUE(client->sendReport(0, numberedBytes(9)));
    client.reset();
    ASSERT_TRUE(runUntil([&] { return states.size() == 2; }));
    // The report sent just before closing still counts, despite the close.
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].report[1], 9);
}

TEST_F(VirtualBusTest, GarbageIsRefusedWithoutHarm) {
    ASSERT_TRUE(start());
    const auto path = busSocketPath();
    ASSERT_TRUE(path);
    const auto address = platform::socketAddress(*path);
    // A SOCK_SEQPACKET socket keeps message boundaries, so each send below arrives as one packet,
    // however malformed.
    UniqueFd raw(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    ASSERT_EQ(::connect(raw.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address), 0);
    auto sendRaw = [&](const std::vector<std::uint8_t>& bytes) {
        ASSERT_EQ(::send(raw.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    };

    const auto announce = encodeBusPacket(announcePacket(4, kVendor));
    const auto report = encodeBusPacket(*reportPacket(BusKind::InputReport, 4, numberedBytes(0)));
    auto wrongKind = report;
    wrongKind[0] = 0x7F;
    auto badId = report;
    badId[1] = 9;
    sendRaw(report);  // before any announcement
    // One byte, shorter than any header.
    sendRaw({1});
    // Far larger than any packet.
    sendRaw(std::vector<std::uint8_t>(5000, 0xAB));
    sendRaw(wrongKind);
    // An announcement one byte short.
    sendRaw(std::vector<std::uint8_t>(announce.begin(), announce.end() - 1));
    sendRaw(announce);
    sendRaw(announce);  // twice
    // Interface 9 was never announced.
    sendRaw(badId);
    // Output reports only go from the library to a keyboard.
    sendRaw(encodeBusPacket(*reportPacket(BusKind::OutputReport, 4, numberedBytes(0))));
    sendRaw(report);  // the one good report
    ASSERT_TRUE(runUntil([&] { return !inputs.empty(); }));
    // The duplicate announcement added nothing, leaving one arrival.
    EXPECT_EQ(states.size(), 1u);
    // Only the final report counted, because the first came before the announcement.
    EXPECT_EQ(inputs.size(), 1u);

    // The keyboard that sent it all is still plugged in and still leaves cleanly.
    raw = UniqueFd();
    // Closing the raw socket unplugs its one interface.
    ASSERT_TRUE(runUntil([&] { return states.size() == 2; }));
    EXPECT_EQ(states[1].state, kInterfaceRemoved);
}

TEST_F(VirtualBusTest, RestartAnnouncesWhatIsPresentAndStopUnplugsSilently) {
    ASSERT_TRUE(start());
    auto client = BusClient::connect();
    ASSERT_TRUE(client && client->announce(0, kVendor));
    ASSERT_TRUE(runUntil([&] { return states.size() == 1; }));

    // Starting again while monitoring (the service does after losing its
    // keyboard) keeps the connection and announces the interface once more.
    ASSERT_TRUE(start());
    // start() while monitoring is not refused: it reports the present interface as arriving again,
    // with the same id.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1].state, kInterfaceArrived);
    EXPECT_EQ(states[1].deviceId, states[0].deviceId);

    // Stopping removes the socket file and drops connections without removal notices, so states
    // stays at 2.
    device.stopMonitoring();
    EXPECT_FALSE(device.monitoring());
    EXPECT_FALSE(std::filesystem::exists(*busSocketPath()));
    EXPECT_FALSE(receiveWithin(*client, 1000));
    EXPECT_FALSE(client->connected());
    settle();
    EXPECT_EQ(states.size(), 2u);
    // This write goes to an id from before the stop; the test only needs it to return.
    device.writeReport(states[0].deviceId, numberedBytes(0));
}

TEST_F(VirtualBusTest, HandlersMayStopOrWriteFromInside) {
    device.setInputHandler([this](std::uint32_t id, std::span<const std::uint8_t> r) {
        inputs.push_back({id, std::vector<std::uint8_t>(r.begin(), r.end())});
        // Echoes the body without its leading report number, which leaves 64 bytes.
        device.writeReport(id, r.subspan(1));
        // Stopping inside the handler ends reading, so the second report is never delivered.
        device.stopMonitoring();
    });
    ASSERT_TRUE(start());
    auto client = BusClient::connect();
    ASSERT_TRUE(client && client->announce(0, kVendor));
    ASSERT_TRUE(client->sendReport(0, numberedBytes(3)));
    ASSERT_TRUE(client->sendReport(0, numberedBytes(4)));
    ASSERT_TRUE(runUntil([&] { return !inputs.empty(); }));
    const auto echoed = receiveWithin(*client, 1000);
    ASSERT_TRUE(echoed);
    // The echo is the first report's body, numbered from 3.
    EXPECT_EQ(echoed->report, numberedBytes(3));
    settle();
    EXPECT_EQ(inputs.size(), 1u);
    EXPECT_FALSE(device.monitoring());
}

TEST_F(VirtualBusTest, OneLibraryHoldsTheBus) {
    ASSERT_TRUE(start());
    HidDevice other(loop);
    other.setUdevEnabled(false);
    // A second library on the same loop cannot start while the first holds the bus.
    EXPECT_FALSE(other.startMonitoring({}));
    device.stopMonitoring();
    // Once the first stops and gives up the bus, the second can take it.
    EXPECT_TRUE(other.startMonitoring({}));
}

}  // namespace
}  // namespace zr::hid
