// Looking at message values byte by byte.
#pragma once

#include <zephyra/values.hpp>

#include <array>
#include <cstdint>
#include <cstring>

namespace valuetests {

using ValueBytes = std::array<unsigned char, 16>;

inline ValueBytes BytesOf(const KitValue& value) {
    ValueBytes bytes;
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// What a sender writes: the type code, the low payload word, zeros elsewhere.
inline ValueBytes Image(VARTYPE type, uint32_t payload) {
    ValueBytes bytes{};
    std::memcpy(&bytes[0], &type, sizeof type);
    std::memcpy(&bytes[8], &payload, sizeof payload);
    return bytes;
}

inline uint32_t AddressOf(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

inline LONG BlockCount(const char* chars) { return KitTextHeader(chars)->count; }

// Fills the reserved words and the payload bytes past `payloadBytes` with a
// pattern, as a sender that does not clear its values would leave them.
inline void Scribble(KitValue& value, size_t payloadBytes) {
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    std::memset(bytes + 2, 0xA5, 6);
    std::memset(bytes + 8 + payloadBytes, 0x5A, 8 - payloadBytes);
}

}  // namespace valuetests
