#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace platform {

class GzipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// gzip (RFC 1952) over zlib.
std::vector<uint8_t> GzipCompress(const uint8_t* data, size_t size);
inline std::vector<uint8_t> GzipCompress(std::string_view text) {
    return GzipCompress(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
// Throws GzipError on damaged input or when the output would pass `maxOutput` bytes.
std::vector<uint8_t> GzipDecompress(const uint8_t* data, size_t size, size_t maxOutput = 256u << 20);
inline std::vector<uint8_t> GzipDecompress(const std::vector<uint8_t>& data, size_t maxOutput = 256u << 20) {
    return GzipDecompress(data.data(), data.size(), maxOutput);
}

}  // namespace platform
