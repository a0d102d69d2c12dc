#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace zr {

// Stored structures are plain bytes; these views let them be copied,
// compared and written as blocks without casts at every use.
template <class T>
std::span<const std::uint8_t, sizeof(T)> asBytes(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::span<const std::uint8_t, sizeof(T)>(reinterpret_cast<const std::uint8_t*>(&value), sizeof(T));
}

template <class T>
std::span<std::uint8_t, sizeof(T)> asWritableBytes(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::span<std::uint8_t, sizeof(T)>(reinterpret_cast<std::uint8_t*>(&value), sizeof(T));
}

template <class T>
bool sameBytes(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace zr
