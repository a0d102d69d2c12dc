/*
 * Holds the key page's rules: which key indices may be remapped, and how a key's code moves
 * between the record and the display. A stored 0 stands for the key's own code: StoredKeyCode
 * writes it and ShowKey reads it back.
 */
#include "config/pages/key_assign_rules.hpp"

#include "core/key_index.hpp"

namespace zr::config {
namespace {

struct IndexRange {
    int first;
    int last;
};

// Inclusive index ranges, so index 12 is assignable and 13 is not.
constexpr IndexRange kAssignable[] = {{0, 12}, {16, 30}, {38, 51}, {58, 70}, {75, 84}, {92, 92}, {94, 94}, {97, 97}};

}  // namespace

bool IsAssignableKey(int index) {
    for (const IndexRange range : kAssignable) {
        if (index >= range.first && index <= range.last) return true;
    }
    return false;
}

ShownKey ShowKey(std::uint8_t stored, int index, bool gameMode) {
    const std::uint8_t own = defaultKeyCode(index);
    if (stored != 0 && gameMode) return {stored, stored != own};
    return {own, false};
}

std::uint8_t StoredKeyCode(std::uint8_t chosen, int index) { return chosen == defaultKeyCode(index) ? 0 : chosen; }

std::array<int, 2> OtherProfileCodes(int groupId) {
    std::array<int, 2> codes{};
    std::size_t next = 0;
    // With groupId 1 the codes are kDisplayProfile1 + 0 and kDisplayProfile1 + 2, in that order.
    for (int profile = 0; profile < kGroupCount && next < codes.size(); ++profile) {
        if (profile != groupId) codes[next++] = kDisplayProfile1 + profile;
    }
    return codes;
}

}  // namespace zr::config
