/*
 * Generates random event ids and formats them as GUID text.
 */
#include "sdk/foundation/Orbix/EventId.h"

#include <random>

namespace RavuvEvora::Orbix {

EventId EventId::New() {
    // One engine per thread, seeded on that thread's first call, so no lock is needed.
    thread_local std::mt19937_64 engine([] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }());
    EventId id;
    for (size_t i = 0; i < id.Id.size(); i += 8) {
        // Two draws fill the 16 bytes, lowest byte first.
        uint64_t bits = engine();
        for (size_t j = 0; j < 8; ++j) id.Id[i + j] = static_cast<uint8_t>(bits >> (8 * j));
    }
    // 0xAB becomes 0x4B. This byte is therefore never zero, so IsEmpty is false for a generated
    // id.
    id.Id[6] = static_cast<uint8_t>((id.Id[6] & 0x0F) | 0x40);  // version 4
    id.Id[8] = static_cast<uint8_t>((id.Id[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return id;
}

bool EventId::IsEmpty() const {
    for (auto b : Id)
        if (b != 0) return false;
    return true;
}

std::string EventId::ToString() const {
    static constexpr char c_Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < Id.size(); ++i) {
        // Dashes go before bytes 4, 6, 8 and 10, making 32 digits plus 4 dashes, the 36 reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += c_Hex[Id[i] >> 4];
        out += c_Hex[Id[i] & 0x0F];
    }
    return out;
}

}  // namespace RavuvEvora::Orbix
