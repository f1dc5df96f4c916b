/*
 * Turns plain Value, Variant, Group, Segment and File structs into a finished FlatBuffers buffer.
 * Build runs Segments once for the normal list and once for the test list, and Segments calls
 * Values for the config of each group and variant. All of them write into one shared
 * FlatBufferBuilder, which can't create a string, vector or table while another table is open, so
 * children are finished first and only their offsets go into the parent.
 */
#include "OverridesBuilder.h"

namespace OverridesFixture {

namespace Schema = Nuvio::Sdk::ZuzoDir::Schema;
using flatbuffers::FlatBufferBuilder;
using flatbuffers::Offset;

Value Str(std::string key, std::optional<std::string> text) {
    return Value{std::move(key), static_cast<int8_t>(Schema::ValueType::String), std::move(text)};
}
// The type tag is set even when no value is given, so Bool("k", std::nullopt) becomes an entry
// with a key and a Bool type but no value field. Str, Long and Double act the same way.
Value Bool(std::string key, std::optional<bool> value) {
    Value v{std::move(key), static_cast<int8_t>(Schema::ValueType::Bool)};
    v.Bool = value;
    return v;
}
Value Long(std::string key, std::optional<int64_t> value) {
    Value v{std::move(key), static_cast<int8_t>(Schema::ValueType::Long)};
    v.Long = value;
    return v;
}
Value Double(std::string key, std::optional<double> value) {
    Value v{std::move(key), static_cast<int8_t>(Schema::ValueType::Double)};
    v.Double = value;
    return v;
}
// Shares the Text field with Str; only the type tag tells the two apart.
Value JsonText(std::string key, std::string text) {
    return Value{std::move(key), static_cast<int8_t>(Schema::ValueType::JSON), std::move(text)};
}

namespace {

Offset<flatbuffers::Vector<Offset<Schema::KeyValue>>> Values(FlatBufferBuilder& fbb, const std::vector<Value>& values) {
    std::vector<Offset<Schema::KeyValue>> out;
    for (const auto& v : values) {
        // Strings must exist before StartTable, because the builder doesn't allow nesting.
        auto key = v.Key ? fbb.CreateString(*v.Key) : 0;
        auto text = v.Text ? fbb.CreateString(*v.Text) : 0;
        // Written field by field so that any value type can be stored.
        const auto start = fbb.StartTable();
        if (v.Key) fbb.AddOffset(Schema::KeyValue::VT_KEY, key);
        if (v.Text) fbb.AddOffset(Schema::KeyValue::VT_TEXT_VALUE, text);
        // This form of AddElement has no default to compare with, so a set 0.0, 0 or false is
        // still stored and stays distinct from an absent value.
        if (v.Double) fbb.AddElement<double>(Schema::KeyValue::VT_DOUBLE_VALUE, *v.Double);
        if (v.Long) fbb.AddElement<int64_t>(Schema::KeyValue::VT_LONG_VALUE, *v.Long);
        if (v.Bool) fbb.AddElement<uint8_t>(Schema::KeyValue::VT_BOOL_VALUE, *v.Bool ? 1 : 0);
        // Here 0 is passed as the default, so a Type of 0 is left out of the table while any other
        // number is written as it is.
        fbb.AddElement<int8_t>(Schema::KeyValue::VT_VALUE_TYPE, v.Type, 0);
        out.push_back(Offset<Schema::KeyValue>(fbb.EndTable(start)));
    }
    return fbb.CreateVector(out);
}

Offset<flatbuffers::Vector<Offset<Schema::Segment>>> Segments(FlatBufferBuilder& fbb,
                                                              const std::vector<Segment>& segments) {
    std::vector<Offset<Schema::Segment>> out;
    for (const auto& segment : segments) {
        std::vector<Offset<Schema::SegmentConfigurationGroup>> groups;
        for (const auto& group : segment.Groups) {
            Offset<Schema::ConfigurationGroupInfo> info = 0;
            // With neither Id nor InfoWithoutId the offset stays null, the group gets no info, and
            // a Type set on it is dropped.
            if (group.Id || group.InfoWithoutId) {
                // InfoWithoutId wins over Id: a group with Id "x" and the flag set gets an info
                // table holding at most its type.
                auto id = group.Id && !group.InfoWithoutId ? fbb.CreateString(*group.Id) : 0;
                auto type = group.Type ? fbb.CreateString(*group.Type) : 0;
                const auto start = fbb.StartTable();
                if (!id.IsNull()) fbb.AddOffset(Schema::ConfigurationGroupInfo::VT_ID, id);
                if (!type.IsNull()) fbb.AddOffset(Schema::ConfigurationGroupInfo::VT_TYPE, type);
                info = Offset<Schema::ConfigurationGroupInfo>(fbb.EndTable(start));
            }
            auto config = Values(fbb, group.Config);
            std::vector<Offset<Schema::ConfigurationVariant>> variants;
            for (const auto& variant : group.Variants) {
                auto id = variant.Id ? fbb.CreateString(*variant.Id) : 0;
                auto values = Values(fbb, variant.Config);
                const auto start = fbb.StartTable();
                if (variant.Id) fbb.AddOffset(Schema::ConfigurationVariant::VT_ID, id);
                // Written even for an empty Config, so a variant always has a config vector.
                fbb.AddOffset(Schema::ConfigurationVariant::VT_CONFIG, values);
                variants.push_back(Offset<Schema::ConfigurationVariant>(fbb.EndTable(start)));
            }
            // The variants vector is an argument, so it is complete before the call opens the
            // group's table.
            groups.push_back(Schema::CreateSegmentConfigurationGroup(fbb, info, config, fbb.CreateVector(variants)));
        }
        out.push_back(Schema::CreateSegment(fbb, segment.BitPosition, fbb.CreateVector(groups)));
    }
    return fbb.CreateVector(out);
}

}  // namespace

ByteBuffer Build(const File& file, const char* identifier) {
    FlatBufferBuilder fbb;
    Offset<Schema::Overrides> root;
    // Omitting leaves both fields absent, whereas empty lists give two present vectors of length
    // 0.
    if (file.OmitSegments) {
        root = Schema::CreateOverrides(fbb);
    } else {
        auto segments = Segments(fbb, file.Segments);
        auto tests = Segments(fbb, file.TestSegments);
        root = Schema::CreateOverrides(fbb, segments, tests);
    }
    // FlatBuffers takes exactly four characters as the identifier.
    fbb.Finish(root, identifier);
    // Copied out because the builder's memory goes away with fbb.
    return ByteBuffer(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());
}

}  // namespace OverridesFixture
