// The virtual bus's packets, and what the library makes of any packet a
// virtual keyboard sends.
#include "hid/device/bus_packet.hpp"
#include "hid/device/bus_peer.hpp"
#include "library_rig.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace zr::hid {
namespace {

using test::kBoot;
using test::kVendor;
using test::numberedBytes;

// Each packet kind round-trips, so decoding the encoded bytes gives back an equal packet. The
// bytes also show the header the tests rely on: the kind in byte 0, the interface number in byte 1
// and the body length in byte 2.
TEST(BusPacket, EncodesAndDecodesEveryKind) {
    const auto announce = encodeBusPacket(announcePacket(2, kVendor));
    // The announcement's body is the 8 bytes after a 4-byte header. Pinning the exact bytes keeps
    // both ends of the bus agreeing on the encoding.
    EXPECT_EQ(announce, (std::vector<std::uint8_t>{1, 2, 8, 0, 0x66, 0x05, 0x61, 0x30, 0x00, 0xFF, 0x01, 0x00}));
    EXPECT_EQ(decodeBusPacket(announce), announcePacket(2, kVendor));

    const auto report = numberedBytes(1);
    for (BusKind kind : {BusKind::InputReport, BusKind::OutputReport}) {
        const auto packet = reportPacket(kind, 7, report);
        ASSERT_TRUE(packet);
        const auto bytes = encodeBusPacket(*packet);
        // A report packet fills kMaxBusPacket bytes, with 64 in byte 2 as its body length.
        ASSERT_EQ(bytes.size(), kMaxBusPacket);
        EXPECT_EQ(bytes[0], static_cast<std::uint8_t>(kind));
        EXPECT_EQ(bytes[2], 64);
        EXPECT_EQ(decodeBusPacket(bytes), packet);
    }
    // reportPacket takes only bodies of exactly 64 bytes, so 63 gives no packet.
    EXPECT_FALSE(reportPacket(BusKind::InputReport, 0, std::span(report).first(63)));
    // It also takes only the two report kinds, so Announce and Refused give none.
    EXPECT_FALSE(reportPacket(BusKind::Announce, 0, report));

    // A refusal has no interface number, info or body, so it encodes to the bare header.
    const BusPacket refused{BusKind::Refused, 0, {}, {}};
    EXPECT_EQ(encodeBusPacket(refused), (std::vector<std::uint8_t>{4, 0, 0, 0}));
    EXPECT_EQ(decodeBusPacket(encodeBusPacket(refused)), refused);
    // Decoding checks the length byte against the kind, so a refusal claiming one body byte fails
    // even though that byte is present.
    EXPECT_FALSE(decodeBusPacket(std::vector<std::uint8_t>{4, 0, 1, 0, 9})) << "a refusal carries nothing";
    EXPECT_FALSE(reportPacket(BusKind::Refused, 0, report));
}

// Decoding needs the exact total size, a known kind and a length byte that fits the kind. Each
// variant below starts from a valid report and breaks one of these.
TEST(BusPacket, RefusesWrongSizesAndKinds) {
    const auto good = encodeBusPacket(*reportPacket(BusKind::InputReport, 0, numberedBytes(0)));
    const std::vector<std::uint8_t> shortened(good.begin(), good.end() - 1);
    auto lengthened = good;
    lengthened.push_back(0);
    auto wrongKind = good;
    wrongKind[0] = 9;
    auto wrongSize = good;
    // The length byte says 63 while 64 body bytes follow.
    wrongSize[2] = 63;
    auto announceSizedAsReport = good;
    announceSizedAsReport[0] = static_cast<std::uint8_t>(BusKind::Announce);

    // The last two cases are no bytes at all, and a header claiming 64 bytes with no body after
    // it.
    for (const auto& bytes : {shortened, lengthened, wrongKind, wrongSize, announceSizedAsReport,
                              std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{2, 0, 64}})
        EXPECT_FALSE(decodeBusPacket(bytes)) << bytes.size();
}

// A virtual keyboard's packets against the table: only announced interfaces
// that the filter takes are listed, and nothing it sends out of turn counts.
class BusPeerTest : public ::testing::Test {
protected:
    // Only kVendor passes this filter, because kBoot's usage page is 0x0001. Both handlers copy
    // what they get, so the checks can run after the call returns.
    BusPeerTest() {
        table.setFilter(DeviceFilter{0x0566, 0x3061, 1, 1, 0xFF00});
        table.setNotificationHandler([this](const DEVICE_STATE& s) { states.push_back(s); });
        table.setInputHandler([this](std::uint32_t id, std::span<const std::uint8_t> r) {
            inputs.push_back({id, std::vector<std::uint8_t>(r.begin(), r.end())});
        });
    }

    // Feeds the peer the bytes a bus client would send and returns the peer's verdict, which is
    // false for a refused packet.
    bool send(const BusPacket& packet) { return peer.receive(encodeBusPacket(packet)); }
    // numberedBytes(first) counts up from first, so byte i holds first + i, modulo 256.
    bool sendReport(std::uint8_t number, std::uint8_t first = 0) {
        return send(*reportPacket(BusKind::InputReport, number, numberedBytes(first)));
    }

    struct Input {
        std::uint32_t id;
        std::vector<std::uint8_t> report;
    };

    InterfaceTable table;
    std::vector<DEVICE_STATE> states;
    std::vector<Input> inputs;
    std::vector<std::vector<std::uint8_t>> sent;
    // Declared after table, so it is built after the table and destroyed before it. Packets the
    // peer sends back are kept in sent.
    BusPeer peer{table, [this](std::span<const std::uint8_t> p) { sent.emplace_back(p.begin(), p.end()); }};
};

TEST_F(BusPeerTest, OnlyTheFiltersMatchArrivesAndReportsFlowBothWays) {
    EXPECT_TRUE(send(announcePacket(0, kBoot)));
    EXPECT_TRUE(send(announcePacket(1, kVendor)));
    // The boot interface on number 0 fails the filter, so only interface 1 produced an arrival.
    ASSERT_EQ(states.size(), 1u);
    const std::uint32_t id = states[0].deviceId;
    EXPECT_EQ(states[0].usagePage, 0xFF00u);

    // Input of the unlisted boot interface is dropped; the vendor's arrives
    // with report number 0 in front.
    EXPECT_TRUE(sendReport(0));
    // With first = 10 the body runs 10..73. The handler gets 65 bytes with 0 at index 0, so index
    // 1 is 10 and index 64 is 73.
    EXPECT_TRUE(sendReport(1, 10));
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].id, id);
    ASSERT_EQ(inputs[0].report.size(), 65u);
    EXPECT_EQ(inputs[0].report[0], 0);
    EXPECT_EQ(inputs[0].report[1], 10);
    EXPECT_EQ(inputs[0].report[64], 73);

    const auto out = numberedBytes(100);
    // A write through the table reaches the peer, which sends it out as an output report for
    // interface 1.
    EXPECT_TRUE(table.write(id, out));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(decodeBusPacket(sent[0]), reportPacket(BusKind::OutputReport, 1, out));

    // Leaving removes each interface the peer added, with one removal notice each, here just one.
    peer.leave();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1].state, kInterfaceRemoved);
    EXPECT_EQ(states[1].deviceId, id);
    EXPECT_EQ(table.size(), 0u);
}

TEST_F(BusPeerTest, GarbageIsRefusedAndChangesNothing) {
    ASSERT_TRUE(send(announcePacket(1, kVendor)));
    auto truncated = encodeBusPacket(*reportPacket(BusKind::InputReport, 1, numberedBytes(0)));
    truncated.resize(20);

    EXPECT_FALSE(send(announcePacket(1, kVendor)));  // announced twice
    EXPECT_FALSE(sendReport(2));                    // never announced
    EXPECT_FALSE(send(*reportPacket(BusKind::OutputReport, 1, numberedBytes(0))));  // wrong direction
    EXPECT_FALSE(peer.receive(truncated));
    EXPECT_FALSE(peer.receive(std::vector<std::uint8_t>(300, 1)));
    EXPECT_EQ(states.size(), 1u);
    EXPECT_TRUE(inputs.empty());

    for (std::uint8_t n = 2; n <= BusPeer::kMaxInterfaces; ++n) EXPECT_TRUE(send(announcePacket(n, kVendor)));
    EXPECT_FALSE(send(announcePacket(200, kVendor)));
    EXPECT_EQ(table.size(), BusPeer::kMaxInterfaces);
    peer.leave();
    EXPECT_EQ(table.size(), 0u);
}

}  // namespace
}  // namespace zr::hid
