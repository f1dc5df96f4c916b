// Remote payload texts are outside input: whatever arrives, parsing yields a model and
// never faults or throws.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/Debug.h"
#include "framework/Data/InterstitialCooldownPerDay.h"
#include "framework/Data/SpaceCapsuleRemoteConfig.h"
#include "framework/RemotePayloads/BubblesRemoteConfig.h"
#include "framework/RemotePayloads/RepairableRemoteConfig.h"
#include "framework/Utils/RegexUnescape.h"
#include "framework/Utils/Utilities.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression makes the call and then yields true, so the static's one-time
    // initialisation silences the console on the first input only.
    static bool quiet = (engine::Debug::SetConsoleEnabled(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // No try block surrounds this call or the loops after it, so a throw ends the run. The loops
    // also walk the parsed lists, which makes damaged contents show up and not just a failed
    // parse.
    auto bubbles = Utils::Utilities::DeserializeOrNew<BubblesRemoteConfig>(text, "fuzz");
    if (bubbles.bubbles)
        for (const auto& b : *bubbles.bubbles)
            for (const auto& t : b.tiers) (void)t.resources.size();
    auto repairables = Utils::Utilities::DeserializeOrNew<RepairableRemoteConfig>(text, "fuzz");
    for (const auto& r : repairables.bridges) (void)r.ToString();
    if (repairables.spaceship) (void)repairables.spaceship->ToString();
    (void)Utils::Utilities::DeserializeOrNew<Data::InterstitialCooldownPerDay>(text, "fuzz");
    // Unescaping is allowed to refuse the text with invalid_argument; in that case there is no
    // unescaped text to deserialise and the input counts as handled.
    try {
        auto unescaped = Utils::RegexUnescape(text);
        (void)Utils::Utilities::DeserializeOrNew<Data::SpaceCapsuleRemoteConfig>(unescaped, "fuzz");
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
