// Reading what sysfs says about a hidraw node, and the report numbers the
// kernel adds to and wants from its reports.
#include "descriptors.hpp"
#include "hid/device/hidraw_interface.hpp"
#include "hid/device/report_descriptor.hpp"
#include "hid/device/uevent.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace zr::hid {
namespace {

using test::kBootKeyboardDescriptor;
using test::kNumberedDescriptor;
using test::kVendorDescriptor;

const std::string kUevent =
    "DRIVER=hid-generic\n"
    "HID_ID=0003:00000566:00003061\n"
    "HID_NAME=ZR440 Gaming Keyboard\n"
    "HID_PHYS=usb-0000:00:14.0-2/input1\n"
    "HID_UNIQ=\n"
    "MODALIAS=hid:b0003g0001v00000566p00003061\n";

TEST(ReportDescriptor, FindsTopLevelCollectionsAndReportNumbers) {
    const auto vendor = parseReportDescriptor(kVendorDescriptor);
    ASSERT_TRUE(vendor);
    EXPECT_FALSE(vendor->numbered);
    EXPECT_EQ(vendor->collections, (std::vector<TopCollection>{{0xFF00, 0x0001, 0, 0}}));

    const auto boot = parseReportDescriptor(kBootKeyboardDescriptor);
    ASSERT_TRUE(boot);
    EXPECT_EQ(boot->collections, (std::vector<TopCollection>{{0x0001, 0x0006, 0, 0}}));

    const auto numbered = parseReportDescriptor(kNumberedDescriptor);
    ASSERT_TRUE(numbered);
    EXPECT_TRUE(numbered->numbered);
    EXPECT_EQ(numbered->collections, (std::vector<TopCollection>{{0x000C, 0x0001, 3, 0}, {0xFF00, 0x0001, 4, 5}}));
}

TEST(ReportDescriptor, ExtendedUsageAndPushPopKeepTheRightPage) {
    const std::vector<std::uint8_t> descriptor = {
        0x05, 0x01,                    // Usage Page (1)
        0xA4,                          // Push
        0x06, 0x00, 0xFF,              // Usage Page (0xFF00)
        0xB4,                          // Pop: back to page 1
        0x0B, 0x01, 0x00, 0x0C, 0x00,  // Usage (0x000C:0001), four bytes
        0xA1, 0x01, 0xC0,              // Collection (Application), End
        0x09, 0x02, 0xA1, 0x01, 0xC0,  // Usage (2) on page 1
        0xFE, 0x02, 0x10, 0xAA, 0xBB,  // a long item, skipped
        0xA1, 0x01, 0xC0,              // no usage: page 1, usage 0
    };
    const auto summary = parseReportDescriptor(descriptor);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->collections,
              (std::vector<TopCollection>{{0x000C, 0x0001, 0, 0}, {0x0001, 0x0002, 0, 0}, {0x0001, 0x0000, 0, 0}}));
}

TEST(ReportDescriptor, TruncatedOrEmptyDescriptors) {
    EXPECT_FALSE(parseReportDescriptor({}));
    // Every cut of the vendor descriptor before its collection finds nothing;
    // a cut inside it keeps the collection.
    for (std::size_t cut = 0; cut < kVendorDescriptor.size(); ++cut) {
        const auto summary = parseReportDescriptor(std::span(kVendorDescriptor).first(cut));
        EXPECT_EQ(summary.has_value(), cut >= 7) << "cut at " << cut;
    }
    const std::vector<std::uint8_t> collectionsOnly = {0xA1, 0x02, 0xC0, 0xC0, 0xC0};  // logical, unbalanced
    EXPECT_FALSE(parseReportDescriptor(collectionsOnly));
}

TEST(Uevent, ValuesAndHidIds) {
    EXPECT_EQ(ueventValue(kUevent, "HID_ID"), "0003:00000566:00003061");
    EXPECT_EQ(ueventValue(kUevent, "HID_UNIQ"), "");
    EXPECT_EQ(ueventValue(kUevent, "HID"), std::nullopt);
    EXPECT_EQ(ueventValue("HID_ID=1:2:3", "HID_ID"), "1:2:3");

    EXPECT_EQ(parseHidId("0003:00000566:00003061"), (HidId{3, 0x0566, 0x3061}));
    EXPECT_EQ(parseHidId("0005:0000046D:0000B33E"), (HidId{5, 0x046D, 0xB33E}));
    for (const char* bad : {"", "0003", "0003:00000566", "0003:00010566:00003061", "0003:0000056G:00003061",
                            "0003:00000566:00003061:0", "0003::00003061", "0003:000000000566:00003061"})
        EXPECT_EQ(parseHidId(bad), std::nullopt) << bad;
}

TEST(HidrawInterface, DescribesTheWantedCollection) {
    const auto vendor = describeHidraw(kUevent, kVendorDescriptor, 0xFF00);
    ASSERT_TRUE(vendor);
    EXPECT_EQ(vendor->info, (InterfaceInfo{0x0566, 0x3061, 0xFF00, 0x0001}));
    EXPECT_FALSE(vendor->numbered);

    // The vendor collection behind a consumer collection on one interface.
    const auto numbered = describeHidraw(kUevent, kNumberedDescriptor, 0xFF00);
    ASSERT_TRUE(numbered);
    EXPECT_EQ(numbered->info.usagePage, 0xFF00);
    EXPECT_TRUE(numbered->numbered);
    EXPECT_EQ(numbered->outputReportId, 5);
    // Without a wanted page, or when it is missing, the first collection.
    EXPECT_EQ(describeHidraw(kUevent, kNumberedDescriptor, 0)->info.usagePage, 0x000C);
    EXPECT_EQ(describeHidraw(kUevent, kBootKeyboardDescriptor, 0xFF00)->info.usagePage, 0x0001);

    EXPECT_FALSE(describeHidraw("DRIVER=hid-generic\n", kVendorDescriptor, 0xFF00));
    EXPECT_FALSE(describeHidraw(kUevent, {}, 0xFF00));
}

TEST(HidrawInterface, ReportNumbersOnWriteAndRead) {
    std::vector<std::uint8_t> report(64);
    std::iota(report.begin(), report.end(), std::uint8_t{7});

    const HidrawInterface unnumbered{{}, false, 0};
    const HidrawInterface numbered{{}, true, 5};

    const auto plain = framedForWrite(unnumbered, report);
    ASSERT_EQ(plain.size(), 65u);
    EXPECT_EQ(plain[0], 0);
    EXPECT_TRUE(std::equal(report.begin(), report.end(), plain.begin() + 1));
    const auto withId = framedForWrite(numbered, report);
    ASSERT_EQ(withId.size(), 65u);
    EXPECT_EQ(withId[0], 5);

    // A read of an unnumbered device lacks the number: the service gets 0 in
    // front. A numbered device's read starts with it already.
    std::vector<std::uint8_t> buffer(100, 0xEE);
    std::copy(report.begin(), report.end(), buffer.begin() + 1);
    const auto fromPlain = inputWithNumber(unnumbered, buffer, 64);
    ASSERT_EQ(fromPlain.size(), 65u);
    EXPECT_EQ(fromPlain[0], 0);
    EXPECT_EQ(fromPlain[1], 7);
    EXPECT_EQ(fromPlain[64], 70);

    buffer[1] = 4;
    const auto fromNumbered = inputWithNumber(numbered, buffer, 65);
    ASSERT_EQ(fromNumbered.size(), 65u);
    EXPECT_EQ(fromNumbered[0], 4);

    // The length never reaches past the buffer.
    EXPECT_EQ(inputWithNumber(unnumbered, buffer, 500).size(), buffer.size());
    EXPECT_TRUE(inputWithNumber(unnumbered, {}, 3).empty());
}

}  // namespace
}  // namespace zr::hid
