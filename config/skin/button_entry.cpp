/*
 * Turns one entry of the button document into four 32-bit edges, a toggle flag and a tooltip, and
 * turns those edges back into a QRect. Numbers are read the way the C library's "%d" reads them,
 * and every intermediate value is held in 64 bits so that it can be clamped instead of
 * overflowing.
 */
#include "config/skin/button_entry.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace zr::skin {
namespace {

// The 32-bit limits are held as 64-bit values so that sums of two 32-bit numbers can be compared
// with them before narrowing.
constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

// One number as the C library reads "%d": leading white space, an optional
// sign, then decimal digits. Values beyond 32 bits are held at the limit.
bool readNumber(QStringView text, qsizetype& at, std::int64_t& value) {
    while (at < text.size() && isSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
    const qsizetype digits = at;
    std::int64_t magnitude = 0;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        // The cap at kMax + 1 keeps long digit strings from overflowing 64 bits and still lets the
        // minimum through: "-2147483648" gives 2147483648 and negates exactly to kMin, while
        // "99999999999" stops at 2147483648 and is clamped to kMax.
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[at].unicode() - u'0'), kMax + 1);
        ++at;
    }
    // No digits means failure, and `value` is left untouched, although `at` has already moved past
    // any white space and sign.
    if (at == digits) return false;
    value = std::clamp<std::int64_t>(negative ? -magnitude : magnitude, kMin, kMax);
    return true;
}

// For example, x 2147483000 with width 1000 gives a right edge of 2147483647 rather than a wrapped
// negative value.
std::int32_t saturatedSum(std::int64_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, kMin, kMax));
}

}  // namespace

// Widgets are at most 2^24 - 1 pixels wide; keeping every coordinate within
// 2^24 lets the rectangle's edges be computed without overflow.
constexpr std::int64_t kLimit = 1 << 24;

QRect ButtonEntry::rect() const {
    const std::int64_t x = std::clamp<std::int64_t>(left, -kLimit, kLimit);
    const std::int64_t y = std::clamp<std::int64_t>(top, -kLimit, kLimit);
    // A right edge left of the left edge gives width 0, not a negative width: left 10 and right 5
    // make an empty rectangle at x 10.
    const std::int64_t width = std::clamp<std::int64_t>(std::int64_t{right} - left, 0, kLimit);
    const std::int64_t height = std::clamp<std::int64_t>(std::int64_t{bottom} - top, 0, kLimit);
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)};
}

ButtonEntry ParseButtonEntry(QStringView entry) {
    const qsizetype firstComma = entry.indexOf(u',');
    // An entry without any comma is read as numbers from its very start.
    const QStringView rest = firstComma < 0 ? entry : entry.mid(firstComma + 1);

    std::array<std::int64_t, 4> numbers{};
    qsizetype at = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            // Each number must be followed directly by a comma, so "1 ,2" stops after 1, while "1,
            // 2" works because readNumber skips the space. Numbers not reached stay 0.
            if (at >= rest.size() || rest[at] != u',') break;
            ++at;
        }
        if (!readNumber(rest, at, numbers[i])) break;
    }

    ButtonEntry result;
    // The cast is exact because readNumber has already clamped the value to 32 bits.
    result.left = static_cast<std::int32_t>(numbers[0]);
    result.top = static_cast<std::int32_t>(numbers[1]);
    result.right = saturatedSum(numbers[0], numbers[2]);
    result.bottom = saturatedSum(numbers[1], numbers[3]);
    // The match is case-sensitive, so "true" does not make a toggle.
    result.toggle = rest.contains(u"TRUE");

    // For "1,2,3,4,Play,X" the text kept is "1,2,3,4,Play" and the tooltip is "Play". With only
    // one comma, as in "1,2", the whole kept part "1" becomes the tooltip.
    const qsizetype lastComma = rest.lastIndexOf(u',');
    if (lastComma >= 0) {
        const QStringView kept = rest.left(lastComma);
        const qsizetype tooltipComma = kept.lastIndexOf(u',');
        result.tooltip = (tooltipComma < 0 ? kept : kept.mid(tooltipComma + 1)).toString();
    }
    return result;
}

}  // namespace zr::skin
