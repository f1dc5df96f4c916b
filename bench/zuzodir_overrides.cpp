// The segmentation overrides file on its hot path: verification of a downloaded file,
// conversion into SegmentConfigs, and resolution of one player's groups.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/config/ZuzoDir/ConfigResolver.h"
#include "sdk/config/ZuzoDir/Overrides.h"
#include "sdk/config/ZuzoDir/SegmentsConfigsConverter.h"

namespace Schema = Nuvio::Sdk::ZuzoDir::Schema;
using namespace Nuvio::Sdk::ZuzoDir;

namespace {

// `segments` segments, each overriding `groups` groups of 20 values, with 4 variants each.
std::shared_ptr<const ByteBuffer> MakeFile(int segments, int groups) {
    // FlatBuffers does not allow a string, vector or table to be started while another table is
    // open. The file is therefore built from the inside out: values, variants, groups, segments,
    // then the root.
    flatbuffers::FlatBufferBuilder fbb;
    // Writes one vector of 20 values, five of each type. The seed changes just the Long entries:
    // with seed 3, VARIABLE_1 holds 4 and VARIABLE_5 holds 8, while the text, double and JSON
    // entries are alike in each vector.
    auto values = [&](int seed) {
        std::vector<flatbuffers::Offset<Schema::KeyValue>> out;
        for (int k = 0; k < 20; ++k) {
            const std::string key = "VARIABLE_" + std::to_string(k);
            switch (k % 4) {
                case 0: out.push_back(Schema::CreateKeyValueDirect(fbb, key.c_str(), "some text", {}, {}, {}, Schema::ValueType::String)); break;
                case 1: out.push_back(Schema::CreateKeyValueDirect(fbb, key.c_str(), nullptr, {}, seed + k, {}, Schema::ValueType::Long)); break;
                case 2: out.push_back(Schema::CreateKeyValueDirect(fbb, key.c_str(), nullptr, {}, {}, 0.5 * k, Schema::ValueType::Double)); break;
                default: out.push_back(Schema::CreateKeyValueDirect(fbb, key.c_str(), R"({"tiers":[1,2,3],"on":true})", {}, {}, {}, Schema::ValueType::JSON)); break;
            }
        }
        return fbb.CreateVector(out);
    };
    std::vector<flatbuffers::Offset<Schema::Segment>> list;
    for (int s = 0; s < segments; ++s) {
        std::vector<flatbuffers::Offset<Schema::SegmentConfigurationGroup>> groupList;
        for (int g = 0; g < groups; ++g) {
            std::vector<flatbuffers::Offset<Schema::ConfigurationVariant>> variants;
            for (int v = 0; v < 4; ++v) {
                const std::string id = std::to_string(v);
                // Both the id string and the values vector are arguments, so they are finished
                // before the variant's table is opened, whichever is evaluated first.
                variants.push_back(Schema::CreateConfigurationVariant(fbb, fbb.CreateString(id), values(v)));
            }
            // Group ids restart in each segment, so group-0 to group-9 recur and a player in
            // several segments gets several overrides for the same group.
            const std::string id = "group-" + std::to_string(g);
            auto info = Schema::CreateConfigurationGroupInfoDirect(fbb, id.c_str(), "type");
            groupList.push_back(Schema::CreateSegmentConfigurationGroup(fbb, info, values(g), fbb.CreateVector(variants)));
        }
        list.push_back(Schema::CreateSegment(fbb, s, fbb.CreateVector(groupList)));
    }
    // The second segment list is present but empty.
    auto root = Schema::CreateOverrides(fbb, fbb.CreateVector(list), fbb.CreateVector(std::vector<flatbuffers::Offset<Schema::Segment>>{}));
    Schema::FinishOverridesBuffer(fbb, root);
    // Copies the bytes out, because the builder frees its buffer when this function returns.
    return std::make_shared<const ByteBuffer>(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());
}

// The argument is the number of segments, with 10 groups in each. A group holds five vectors of 20
// values, its own and those of 4 variants, so 8 segments carry 8,000 values and 64 carry 64,000.
void BM_Verify(benchmark::State& state) {
    const auto file = MakeFile(static_cast<int>(state.range(0)), 10);
    for (auto _ : state) benchmark::DoNotOptimize(Overrides::VerifyOverrides(*file));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file->size()));
    state.counters["file_bytes"] = static_cast<double>(file->size());
}
BENCHMARK(BM_Verify)->Arg(8)->Arg(64);

void BM_Convert(benchmark::State& state) {
    const auto file = MakeFile(static_cast<int>(state.range(0)), 10);
    // The root and the converter are prepared once, so the loop times Convert alone.
    const Overrides overrides = Overrides::GetRootAsOverrides(file);
    const SegmentsConfigsConverter converter;
    for (auto _ : state) benchmark::DoNotOptimize(converter.Convert(overrides));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file->size()));
}
BENCHMARK(BM_Convert)->Arg(8)->Arg(64);

void BM_Resolve(benchmark::State& state) {
    const auto file = MakeFile(static_cast<int>(state.range(0)), 10);
    // Conversion happens ahead of the loop and is not part of the resolve figure.
    const auto configs = SegmentsConfigsConverter().Convert(Overrides::GetRootAsOverrides(file));
    const UserSegmentation player("qqqq", "", {"1", "3"});  // every other segment of the first 32
    // The starting list has one group, named general, which matches none of the group ids MakeFile
    // writes.
    const ConfigGroupList initial = {ConfigGroup("general", "h", "general", Json::parse(R"({"A":1})"))};
    const ConfigResolver resolver;
    for (auto _ : state) benchmark::DoNotOptimize(resolver.ComputeConfig(player, *configs, initial));
}
BENCHMARK(BM_Resolve)->Arg(8)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
