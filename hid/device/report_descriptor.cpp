/*
 * Walks a HID report descriptor and records each outermost Application collection with its usage
 * page, usage and report ids. parseReportDescriptor splits the bytes into items and passes each
 * short item to Parser::item, which tracks the global usage page and report id (with Push and
 * Pop), the first usage since the last main item, and collection depth. finish() yields the
 * summary only when a collection was recorded.
 */
#include "hid/device/report_descriptor.hpp"

#include <array>
#include <cstddef>

namespace zr::hid {
namespace {

// Item prefixes with the size bits cleared.
constexpr std::uint8_t kInput = 0x80;
constexpr std::uint8_t kOutput = 0x90;
constexpr std::uint8_t kCollection = 0xA0;
constexpr std::uint8_t kEndCollection = 0xC0;
constexpr std::uint8_t kUsagePage = 0x04;
constexpr std::uint8_t kReportId = 0x84;
constexpr std::uint8_t kPush = 0xA4;
constexpr std::uint8_t kPop = 0xB4;
constexpr std::uint8_t kUsage = 0x08;
constexpr std::uint8_t kLongItem = 0xFE;
constexpr std::uint8_t kApplication = 0x01;

// Deeper nesting than this is no real device; the parser just stops tracking.
constexpr std::size_t kMaxGlobalStack = 16;

// A Usage item's data; extended when it came as four bytes, page and usage together.
struct Usage {
    std::uint32_t value = 0;
    bool extended = false;
};

// The global state Push saves and Pop restores.
struct Globals {
    std::uint32_t usagePage = 0;
    std::uint8_t reportId = 0;
};

class Parser {
public:
    void item(std::uint8_t tag, std::uint32_t value, std::size_t size) {
        switch (tag) {
        case kUsagePage: globals_.usagePage = value; break;
        case kReportId:
            globals_.reportId = static_cast<std::uint8_t>(value);
            summary_.numbered = true;
            break;
        case kPush:
            // With the stack full the push is dropped, so the matching Pop restores an older
            // level.
            if (stackDepth_ < stack_.size()) stack_[stackDepth_++] = globals_;
            break;
        case kPop:
            if (stackDepth_ > 0) globals_ = stack_[--stackDepth_];
            break;
        case kUsage:
            // Only the first Usage before a collection or report counts; main items reset it.
            if (!firstUsage_) firstUsage_ = Usage{value, size == 4};
            break;
        case kCollection: collection(value); break;
        case kEndCollection:
            if (depth_ > 0) --depth_;
            // Leaving the outermost collection stops attribution, so reports outside any top-level
            // collection are not recorded.
            if (depth_ == 0) current_.reset();
            firstUsage_.reset();
            break;
        case kInput:
        case kOutput: report(tag); break;
        default: break;
        }
    }

    std::optional<DescriptorSummary> finish() && {
        if (summary_.collections.empty()) return std::nullopt;
        return std::move(summary_);
    }

private:
    void collection(std::uint32_t type) {
        // Nested collections and other collection types only change the depth.
        if (depth_ == 0 && type == kApplication) {
            // A four-byte usage carries its own page in the high half; a
            // shorter one takes the page in force at the collection.
            std::uint32_t usage = globals_.usagePage << 16;
            // Page 0x12 with a two-byte usage 0x34 gives 0x00120034; a four-byte usage 0x00560078
            // is taken whole as page 0x56, usage 0x78.
            if (firstUsage_) usage = firstUsage_->extended ? firstUsage_->value : usage | (firstUsage_->value & 0xFFFF);
            summary_.collections.push_back(
                TopCollection{static_cast<std::uint16_t>(usage >> 16), static_cast<std::uint16_t>(usage & 0xFFFF), 0, 0});
            current_ = summary_.collections.size() - 1;
        }
        ++depth_;
        firstUsage_.reset();
    }

    void report(std::uint8_t tag) {
        firstUsage_.reset();
        if (!current_) return;
        TopCollection& top = summary_.collections[*current_];
        // The first nonzero report id for each direction stays; later ids do not replace it.
        std::uint8_t& id = tag == kInput ? top.inputReportId : top.outputReportId;
        if (id == 0) id = globals_.reportId;
    }

    DescriptorSummary summary_;
    std::optional<std::size_t> current_;
    Globals globals_;
    std::array<Globals, kMaxGlobalStack> stack_{};
    std::size_t stackDepth_ = 0;
    std::size_t depth_ = 0;
    std::optional<Usage> firstUsage_;
};

}  // namespace

std::optional<DescriptorSummary> parseReportDescriptor(std::span<const std::uint8_t> descriptor) {
    Parser parser;
    std::size_t at = 0;
    while (at < descriptor.size()) {
        const std::uint8_t prefix = descriptor[at];
        if (prefix == kLongItem) {
            // Long items: size byte, tag byte, data. None of them matter here.
            if (at + 1 >= descriptor.size()) break;
            // Three bytes of prefix, size and tag precede the data: data size 2 at offset 10 puts
            // the next item at 15.
            const std::size_t next = at + 3 + descriptor[at + 1];
            if (next > descriptor.size()) break;
            at = next;
            continue;
        }
        // Size code 3 means four data bytes: prefix 0x26 carries 2, 0x27 carries 4.
        const std::size_t size = (prefix & 0x03) == 3 ? 4 : (prefix & 0x03);
        if (at + 1 + size > descriptor.size()) break;
        std::uint32_t value = 0;
        // Data is little-endian: bytes 0x34 0x12 give 0x1234.
        for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(descriptor[at + 1 + i]) << (8 * i);
        // Clearing the size bits leaves type and tag, the form the constants above use.
        parser.item(static_cast<std::uint8_t>(prefix & 0xFC), value, size);
        at += 1 + size;
    }
    return std::move(parser).finish();
}

}  // namespace zr::hid
