/*
 * Guards access to a FlatBuffers overrides buffer. GetRootAsOverrides verifies the buffer once and
 * keeps the outcome, and Root refuses to read tables when it was negative.
 */
#include "sdk/config/ZuzoDir/Overrides.h"

#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"

namespace Nuvio::Sdk::ZuzoDir {

// Eight bytes are the least that hold the 4-byte root offset and the 4-byte identifier.
bool Overrides::VerifyOverrides(std::span<const uint8_t> bytes) {
    // The verifier refuses (by assertion) buffers of the format's maximum size or more.
    if (bytes.size() < 8 || bytes.size() >= FLATBUFFERS_MAX_BUFFER_SIZE) return false;
    flatbuffers::Verifier verifier(bytes.data(), bytes.size(), flatbuffers::Verifier::Options{});
    return Schema::VerifyOverridesBuffer(verifier);
}

Overrides Overrides::GetRootAsOverrides(std::shared_ptr<const ByteBuffer> buffer) {
    if (!buffer || buffer->size() < sizeof(flatbuffers::uoffset_t)) {
        throw InvalidDataException("The overrides buffer is too short to hold a root table.");
    }
    // Has to run before the buffer is moved. A failed check does not throw here: a 6-byte buffer
    // gives an object whose IsVerified is false.
    const bool verified = VerifyOverrides(*buffer);
    return Overrides(std::move(buffer), verified);
}

const Schema::Overrides& Overrides::Root() const {
    if (!_verified) throw InvalidDataException("Segmentation file data do not match Overrides layout.");
    return *Schema::GetOverrides(_buffer->data());
}

}  // namespace Nuvio::Sdk::ZuzoDir
