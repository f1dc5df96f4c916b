// Texts that reach the SDK foundation from outside: URIs from configuration and the
// date-times of cache bookkeeping files. Parsing must never crash, and what parses must
// format and parse back to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sdk/foundation/Http/Uri.h"
#include "sdk/foundation/Time/UtcTimeText.h"

using namespace Nuvio::Sdk::Foundation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    Uri uri;
    if (Uri::TryParse(text, uri)) {
        Uri again;
        if (!Uri::TryParse(uri.ToString(), again) || again.ToString() != uri.ToString()) std::abort();
        (void)uri.WithQueryParameters({{text, text}}).PathAndQuery();
    }

    if (auto time = UtcTimeText::Parse(text)) {
        auto formatted = UtcTimeText::Format(*time);
        auto back = UtcTimeText::Parse(formatted);
        if (!back || UtcTimeText::Format(*back) != formatted) std::abort();
    }
    return 0;
}
