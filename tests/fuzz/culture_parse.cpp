// Number and date texts read back from saves and payloads: parsing any text in any
// culture must not crash, and what a culture writes it must read back to the same value.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/culture/DateTime.h"
#include "platform/culture/Number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform;
    std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"", "en-US", "en-GB", "fr-FR", "de-DE"}) {
        const CultureInfo& culture = CultureInfo::GetCultureInfo(name);
        if (auto d = Number::TryParseDouble(text, NumberStyles::FloatAndThousands, culture); d && !std::isnan(*d)) {
            auto back = Number::TryParseDouble(Number::ToString(*d, "R", culture), NumberStyles::FloatAndThousands, culture);
            if (!back || std::memcmp(&*back, &*d, sizeof(double)) != 0) std::abort();
        }
        if (auto f = Number::TryParseFloat(text, NumberStyles::FloatAndThousands, culture); f && !std::isnan(*f)) {
            auto back = Number::TryParseFloat(Number::ToString(*f, "", culture), NumberStyles::FloatAndThousands, culture);
            if (!back || std::memcmp(&*back, &*f, sizeof(float)) != 0) std::abort();
        }
        (void)Number::TryParseInt64(text, NumberStyles::Integer, culture);
        if (auto date = DateTime::TryParse(text, culture, DateTimeStyles::RoundtripKind)) {
            DateTime seconds(date->Ticks() - date->Ticks() % TimeSpan::TicksPerSecond);
            auto back = DateTime::TryParse(seconds.ToString(culture), culture);
            if (!back || *back != seconds) std::abort();
        }
    }
    return 0;
}
