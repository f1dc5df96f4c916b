#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Base64 (RFC 4648 section 4, padded) and base64url (section 5, unpadded on output,
// padding optional on input).
class Base64 {
public:
    static std::string Encode(const uint8_t* data, size_t size);
    static std::string Encode(std::string_view bytes) {
        return Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    static std::string Encode(const std::vector<uint8_t>& bytes) { return Encode(bytes.data(), bytes.size()); }
    // Empty on malformed input (bad character, bad length, bad padding).
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);

    static std::string EncodeUrl(const uint8_t* data, size_t size);
    static std::string EncodeUrl(std::string_view bytes) {
        return EncodeUrl(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    static std::optional<std::vector<uint8_t>> DecodeUrl(std::string_view text);
};

}  // namespace platform
