#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sdk/config/ZuzoDir/Overrides_generated.h"

namespace Nuvio::Sdk::ZuzoDir {

// The bytes of a segmentation overrides file.
using ByteBuffer = std::vector<uint8_t>;

// The root of a segmentation overrides file (a FlatBuffers buffer, identifier "OVRD"),
// read in place over its bytes, which it keeps alive. The bytes may be anything: only
// after a successful verification (IsVerified) may the tables be read.
class Overrides {
public:
    static constexpr const char* c_FileIdentifier = "OVRD";

    // Whether the bytes are a sound overrides file: identifier "OVRD" at bytes 4 to 7
    // and every table, vector and string inside the buffer, with the runtime verifier's
    // default limits (depth 64, 1,000,000 tables, alignment checked). Never throws.
    static bool VerifyOverrides(std::span<const uint8_t> bytes);
    static bool VerifyOverrides(const ByteBuffer& bytes) { return VerifyOverrides(std::span<const uint8_t>(bytes)); }

    // The root over the buffer; the buffer is verified once here. Throws
    // InvalidDataException when the buffer is null or shorter than 4 bytes.
    static Overrides GetRootAsOverrides(std::shared_ptr<const ByteBuffer> buffer);

    const std::shared_ptr<const ByteBuffer>& Buffer() const { return _buffer; }
    bool IsVerified() const { return _verified; }
    // The root table; throws InvalidDataException unless the buffer verified.
    const Schema::Overrides& Root() const;

private:
    Overrides(std::shared_ptr<const ByteBuffer> buffer, bool verified)
        : _buffer(std::move(buffer)), _verified(verified) {}
    std::shared_ptr<const ByteBuffer> _buffer;
    bool _verified = false;
};

}  // namespace Nuvio::Sdk::ZuzoDir
