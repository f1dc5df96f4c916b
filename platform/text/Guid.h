#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A 128-bit identifier. Text forms as .NET writes them, lower-case hex:
// "D" 8-4-4-4-12 (default), "N" 32 digits, "B" {D}, "P" (D).
class Guid {
public:
    Guid() = default;
    explicit Guid(const std::array<uint8_t, 16>& bytes) : m_bytes(bytes) {}

    // A random (version 4, RFC 4122 variant) identifier.
    static Guid NewGuid();
    static Guid Empty() { return Guid(); }
    // Accepts the four text forms above, any letter case, surrounding blanks.
    static std::optional<Guid> TryParse(std::string_view text);
    static Guid Parse(std::string_view text);  // throws std::invalid_argument

    std::string ToString(char format = 'D') const;
    const std::array<uint8_t, 16>& Bytes() const { return m_bytes; }
    bool IsEmpty() const { return *this == Guid(); }
    int Version() const { return m_bytes[6] >> 4; }

    auto operator<=>(const Guid&) const = default;

private:
    std::array<uint8_t, 16> m_bytes{};
};

}  // namespace platform

template <>
struct std::hash<platform::Guid> {
    size_t operator()(const platform::Guid& guid) const noexcept {
        size_t h = 1469598103934665603ull;  // FNV-1a over the 16 bytes
        for (uint8_t b : guid.Bytes()) h = (h ^ b) * 1099511628211ull;
        return h;
    }
};
