// The filter, the ids and the records every source's interfaces go through.
#include "hid/device/id_allocator.hpp"
#include "hid/device/interface_table.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace zr::hid {
namespace {

// Vendor 0x0566 and product 0x3061; the last field is the usage page the filter wants, 0xFF00.
constexpr DeviceFilter kKeyboardFilter{0x0566, 0x3061, 1, 1, 0xFF00};
// InterfaceInfo holds vendor, product, usage page and usage. Of these two interfaces of one
// device, only kVendor passes kKeyboardFilter.
constexpr InterfaceInfo kVendor{0x0566, 0x3061, 0xFF00, 0x0001};
constexpr InterfaceInfo kBoot{0x0566, 0x3061, 0x0001, 0x0006};

struct Recorder {
    std::vector<DEVICE_STATE> states;
    NotificationHandler handler() {
        return [this](const DEVICE_STATE& s) { states.push_back(s); };
    }
};

TEST(DeviceFilter, MatchesVendorProductAndUsagePage) {
    struct Case {
        InterfaceInfo info;
        bool matches;
    };
    const Case cases[] = {
        {kVendor, true},
        {kBoot, false},
        {{0x0567, 0x3061, 0xFF00, 1}, false},
        {{0x0566, 0x3062, 0xFF00, 1}, false},
        {{0x0566, 0x3061, 0xFF00, 0x77}, true},  // the usage does not matter
    };
    // On failure the usage page is printed, to tell which case broke.
    for (const Case& c : cases) EXPECT_EQ(filterMatches(kKeyboardFilter, c.info), c.matches) << c.info.usagePage;
    // Zero fields match anything.
    EXPECT_TRUE(filterMatches(DeviceFilter{0x0566, 0, 0, 0, 0}, kBoot));
    // Here the vendor field alone decides, and 1 is not 0x0566.
    EXPECT_FALSE(filterMatches(DeviceFilter{0x0566, 0, 0, 0, 0}, InterfaceInfo{1, 2, 3, 4}));
}

// Ids count up from 1, so after releasing 50 the allocator moves on rather than handing 50 back at
// once.
TEST(IdAllocator, IdsAreUniqueNonZeroAndNotReusedAtOnce) {
    IdAllocator ids;
    std::set<std::uint16_t> seen;
    for (int i = 0; i < 100; ++i) {
        const auto id = ids.acquire();
        ASSERT_TRUE(id);
        EXPECT_NE(*id, 0);
        EXPECT_TRUE(seen.insert(*id).second);
    }
    ids.release(50);
    EXPECT_NE(ids.acquire(), 50);
}

TEST(IdAllocator, WrapsAroundPastPresentIdsAndRunsOut) {
    IdAllocator ids;
    // Every nonzero 16-bit id, 1 through 0xFFFF, comes out in order. Once all are taken, the
    // allocator returns nullopt instead of a taken id.
    for (std::uint32_t i = 1; i <= 0xFFFF; ++i) ASSERT_EQ(ids.acquire(), i);
    EXPECT_EQ(ids.acquire(), std::nullopt);
    ids.release(3);
    ids.release(0xFFFE);
    // The counter has wrapped: the first free id after it is 3, then 0xFFFE.
    EXPECT_EQ(ids.acquire(), 3);
    EXPECT_EQ(ids.acquire(), 0xFFFE);
    // With both freed ids taken again, it is full once more.
    EXPECT_EQ(ids.acquire(), std::nullopt);
}

TEST(InterfaceTable, ArrivalRemovalAndRecords) {
    InterfaceTable table;
    Recorder recorder;
    table.setFilter(kKeyboardFilter);
    table.setNotificationHandler(recorder.handler());

    // An interface the filter refuses gets no id and no notification.
    EXPECT_FALSE(table.add(kBoot, {}));
    const auto id = table.add(kVendor, {});
    ASSERT_TRUE(id);
    ASSERT_EQ(recorder.states.size(), 1u);
    const DEVICE_STATE& arrived = recorder.states[0];
    EXPECT_EQ(arrived.state, kInterfaceArrived);
    EXPECT_EQ(arrived.deviceId, *id);
    // The usage goes in the upper 16 bits: 0x0001 << 16 = 0x00010000.
    EXPECT_EQ(arrived.usage, 0x0001u << 16);
    EXPECT_EQ(arrived.usagePage, 0xFF00u);

    table.remove(0x4242);  // not listed: nothing
    table.remove(*id);
    table.remove(*id);  // once only
    // Removing an id twice notifies only once, and the removal notice still carries the
    // interface's usage page.
    ASSERT_EQ(recorder.states.size(), 2u);
    EXPECT_EQ(recorder.states[1].state, kInterfaceRemoved);
    EXPECT_EQ(recorder.states[1].deviceId, *id);
    EXPECT_EQ(recorder.states[1].usagePage, 0xFF00u);
}

TEST(InterfaceTable, WritesAndInputReachOnlyListedInterfaces) {
    // No filter is set here, so both interfaces are admitted.
    InterfaceTable table;
    std::vector<std::pair<std::uint32_t, std::size_t>> inputs;
    table.setInputHandler([&](std::uint32_t id, std::span<const std::uint8_t> r) { inputs.emplace_back(id, r.size()); });
    std::vector<int> written;
    const auto a = table.add(kVendor, [&](std::span<const std::uint8_t>) { written.push_back(1); });
    const auto b = table.add(kBoot, [&](std::span<const std::uint8_t>) { written.push_back(2); });
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);

    const std::uint8_t report[64] = {};
    EXPECT_TRUE(table.write(*b, report));
    EXPECT_TRUE(table.write(*a, report));
    // Id 0 is never given out. The table compares full 32-bit ids, so 0x10000 plus a valid id is
    // refused.
    EXPECT_FALSE(table.write(0, report));
    EXPECT_FALSE(table.write(0x10000u + *a, report));
    // Each write went to the writer given with its own interface, in call order.
    EXPECT_EQ(written, (std::vector<int>{2, 1}));

    table.input(*a, report);
    table.remove(*a);
    table.input(*a, report);
    // Input for a removed id is dropped, so only the first call reached the handler, with 64
    // bytes.
    EXPECT_EQ(inputs, (std::vector<std::pair<std::uint32_t, std::size_t>>{{*a, 64}}));
}

TEST(InterfaceTable, AnnounceAllRepeatsArrivalsInOrderAndSurvivesHandlersThatClear) {
    InterfaceTable table;
    const auto a = table.add(kVendor, {});
    ASSERT_TRUE(table.add(kBoot, {}));
    std::vector<std::uint32_t> announced;
    table.setNotificationHandler([&](const DEVICE_STATE& s) {
        announced.push_back(s.deviceId);
        table.clear();
    });
    table.announceAll();
    // announceAll notifies in order of addition. The handler clears the table during the first
    // notice, so the second interface is never announced.
    EXPECT_EQ(announced, (std::vector<std::uint32_t>{*a}));
    EXPECT_EQ(table.size(), 0u);
}

TEST(InterfaceTable, HandlerMayReplaceItselfWhileRunning) {
    InterfaceTable table;
    const auto id = table.add(kVendor, {});
    int calls = 0;
    table.setInputHandler([&](std::uint32_t, std::span<const std::uint8_t>) {
        ++calls;
        // The service reopens the device from its input handler and registers
        // a fresh handler there; the running one must survive that.
        table.setInputHandler([&](std::uint32_t, std::span<const std::uint8_t>) { calls += 10; });
        ++calls;
    });
    const std::uint8_t report[65] = {};
    table.input(*id, report);
    table.input(*id, report);
    // The first input counts 1, swaps the handler and counts 1 more, giving 2. The second input
    // runs the new handler, adding 10, for 12.
    EXPECT_EQ(calls, 12);
}

}  // namespace
}  // namespace zr::hid
