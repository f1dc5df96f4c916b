#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// MD5 digests (for corruption checks of downloaded files; not for security).
class Md5 {
public:
    using Digest = std::array<uint8_t, 16>;
    static Digest Hash(const uint8_t* data, size_t size);
    static Digest Hash(std::string_view bytes) { return Hash(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()); }
    static Digest Hash(const std::vector<uint8_t>& bytes) { return Hash(bytes.data(), bytes.size()); }
    static std::string ToHex(const Digest& digest);  // lower case
};

}  // namespace platform
