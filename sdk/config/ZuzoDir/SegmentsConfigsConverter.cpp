/*
 * Copies the segmentation overrides from their FlatBuffers form into plain structures. Convert
 * runs Segments once for the regular and once for the test list; Segments walks groups and
 * variants and builds their value maps with ValueMap, which converts each entry through ValueOf.
 * Strings are copied on the way, so the result does not point into the buffer. An exception at any
 * depth leaves Convert without a result.
 */
#include "sdk/config/ZuzoDir/SegmentsConfigsConverter.h"

#include "platform/text/Utf8.h"
#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"

namespace Nuvio::Sdk::ZuzoDir {

namespace {

using KeyValues = flatbuffers::Vector<flatbuffers::Offset<Schema::KeyValue>>;

// Expects a non-null string. The stored size is used, so embedded zero characters do not cut the
// text short.
std::string Text(const flatbuffers::String* s) { return platform::Utf8::Sanitize(std::string_view(s->data(), s->size())); }

Json ValueOf(const Schema::KeyValue& entry) {
    switch (entry.value_type()) {
        case Schema::ValueType::String:
            // A missing text becomes null, whereas a missing Bool, Long or Double below becomes
            // false, 0 or 0.0.
            return entry.text_value() ? Json(Text(entry.text_value())) : Json(nullptr);
        case Schema::ValueType::Bool: return Json(entry.bool_value().value_or(false));
        case Schema::ValueType::Long: return Json(entry.long_value().value_or(0));
        case Schema::ValueType::Double: return Json(entry.double_value().value_or(0.0));
        case Schema::ValueType::JSON: {
            const auto* text = entry.text_value();
            // Strings inside the document must be UTF-8 as well.
            return ParseJson(text ? platform::Utf8::Sanitize(std::string_view(text->data(), text->size())) : std::string());
        }
    }
    // Each case returns, so this is reached only when the type number read from the file matches
    // none of them.
    throw ArgumentOutOfRangeException("Unknown value type " + std::to_string(static_cast<int>(entry.value_type())) +
                                          " in the segmentation file.",
                                      "ValueType");
}

Json ValueMap(const KeyValues* entries) {
    Json map = Json::object();
    // An absent vector and an empty one both give {}.
    if (!entries) return map;
    for (const auto* entry : *entries) {
        if (!entry->key()) throw InvalidDataException("A value of the segmentation file has no key.");
        // Keys are compared after sanitising, so two keys that differ only in invalid bytes can
        // fall on the same member.
        map[Text(entry->key())] = ValueOf(*entry);  // a later entry replaces an earlier one
    }
    return map;
}

std::vector<SegmentData> Segments(const flatbuffers::Vector<flatbuffers::Offset<Schema::Segment>>* segments) {
    std::vector<SegmentData> out;
    if (!segments) return out;
    out.reserve(segments->size());
    for (const auto* segment : *segments) {
        SegmentData data;
        // The segment is kept even when it has no groups, so the output has one item for each
        // input segment, in the same order.
        data.BitPosition = segment->bit_position();
        if (const auto* groups = segment->configuration_groups()) {
            for (const auto* group : *groups) {
                const auto* info = group->info();
                if (!info) continue;  // a group without info converts to nothing
                SegmentConfigGroup converted;
                converted.Id = Text(info->id());
                // An absent type stays none, which keeps it distinct from an empty one.
                if (info->type()) converted.Type = Text(info->type());
                converted.DefaultValue = ValueMap(group->config());
                if (const auto* variants = group->variants()) {
                    for (const auto* variant : *variants) {
                        // Variants keep their file order, and repeated ids are not merged.
                        converted.VariantValues.push_back({Text(variant->id()), ValueMap(variant->config())});
                    }
                }
                data.ConfigGroups.push_back(std::move(converted));
            }
        }
        out.push_back(std::move(data));
    }
    return out;
}

}  // namespace

std::shared_ptr<const SegmentConfigs> SegmentsConfigsConverter::Convert(const Overrides& overrides) const {
    // The root is fetched first, so an unverified buffer throws before anything is converted.
    const Schema::Overrides& root = overrides.Root();
    auto configs = std::make_shared<SegmentConfigs>();
    configs->RegularSegments = Segments(root.segments());
    configs->TestSegments = Segments(root.test_segments());
    return configs;
}

}  // namespace Nuvio::Sdk::ZuzoDir
