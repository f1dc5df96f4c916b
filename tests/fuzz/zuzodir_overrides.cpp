// Fuzzes the segmentation overrides file: verification, conversion and resolution.
// Whatever the bytes, nothing may crash, and every buffer that verifies must either
// convert into valid UTF-8 JSON or fail with an exception.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include "sdk/config/ZuzoDir/ConfigResolver.h"
#include "sdk/config/ZuzoDir/Overrides.h"
#include "sdk/config/ZuzoDir/SegmentsConfigsConverter.h"

using namespace Nuvio::Sdk::ZuzoDir;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto buffer = std::make_shared<const ByteBuffer>(data, data + size);
    const bool verified = Overrides::VerifyOverrides(*buffer);
    if (size < 4) return 0;
    const Overrides overrides = Overrides::GetRootAsOverrides(buffer);
    if (overrides.IsVerified() != verified) __builtin_trap();
    std::shared_ptr<const SegmentConfigs> configs;
    try {
        configs = SegmentsConfigsConverter().Convert(overrides);
    } catch (const std::exception&) {
        return 0;
    }
    if (!verified) __builtin_trap();  // an unverified buffer must never convert

    // Everyone in every segment with every variant seen in the file.
    std::vector<std::string> variants;
    for (const auto* list : {&configs->RegularSegments, &configs->TestSegments}) {
        for (const auto& segment : *list) {
            for (const auto& group : segment.ConfigGroups) {
                for (const auto& variant : group.VariantValues) variants.push_back(variant.VariantId);
            }
        }
    }
    const UserSegmentation everyone("____________", "____________", variants);
    const ConfigGroupList groups = ConfigResolver().ComputeConfig(everyone, *configs, {});
    for (const auto& group : groups) {
        // Strict dump: throws (and so aborts the fuzzer) on invalid UTF-8.
        if (group.Config()) (void)group.Config()->dump();
        if (group.Id()) (void)Json(*group.Id()).dump();
    }
    return 0;
}
