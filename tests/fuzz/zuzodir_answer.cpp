// Fuzzes the texts ZuzoDir reads from outside: the configuration answer, the error
// body, the stored answer (cache file) and the environment resource. Malformed input
// must end in an exception or a "none", never in a crash.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "sdk/config/ZuzoDir/ConfigResponseData.h"
#include "sdk/config/ZuzoDir/UserSegmentation.h"
#include "sdk/config/ZuzoDir/ZuzoDirApplication.h"
#include "sdk/config/ZuzoDir/ZuzoDirConfigResponse.h"

using namespace Nuvio::Sdk::ZuzoDir;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto response = ZuzoDirConfigResponse::Parse(text);
        if (response.ConfigurationGroups) {
            for (const auto& group : *response.ConfigurationGroups) {
                try {
                    const ConfigGroup converted(group.Id, group.Hash, group.Type, group.Configuration);
                    (void)Nuvio::Sdk::Configuration::DumpJson(converted.ToJson());
                } catch (const std::exception&) {
                }
            }
        }
        if (response.Segmentation) {
            // The parser accepted the bit arrays, so they must decode.
            try {
                (void)UserSegmentation(response.Segmentation->SegmentBitArray.value_or(""),
                                       response.Segmentation->TestSegmentBitArray.value_or(""), {});
            } catch (...) {
                __builtin_trap();
            }
        }
    } catch (const std::exception&) {
    }
    (void)ZuzoDirErrorResponse::TryParse(text);
    try {
        const ConfigResponseData stored = ConfigResponseData::Parse(text);
        (void)stored.Serialize();
        (void)stored.ConfigGroups();
    } catch (const std::exception&) {
    }
    try {
        (void)Environment::Parse(text);
    } catch (const std::exception&) {
    }
    return 0;
}
