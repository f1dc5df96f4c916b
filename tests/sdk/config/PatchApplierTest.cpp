/*
 * Checks the way from a patch and its source to a changed JSON catalog. CompletePatchDataFactory
 * joins a Patch to its source and works out a priority from static configuration, so Initialize
 * has to come before Create and the fixture clears that state around each test. PatchApplier
 * orders the operations of the resulting CompletePatchData by priority, runs them on one shared
 * catalog and hands failures to an IPatchingReport. The PatchApplier and PatchingReport suites
 * construct CompletePatchData with an explicit priority and so do not depend on the factory.
 */
#include <gtest/gtest.h>

#include "support/sdk/config/TestGuid.h"
#include "engine/Debug.h"
#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/Patching/CompletePatchData.h"
#include "sdk/config/Patching/MergePatchOperation.h"
#include "sdk/config/Patching/PatchApplier.h"
#include "sdk/config/Patching/PatchingConfig.h"
#include "sdk/config/Patching/PatchingReport.h"

namespace Nuvio::Sdk::Configuration::Testing {

// The tests hand their patches over directly, so only the priority and the concrete class of a
// source matter here; the reading and life-cycle methods do nothing.
class FakeSource : public IPatchSource {
public:
    explicit FakeSource(int32_t priority) : _priority(priority) {}
    int32_t DefaultPatchPriority() const override { return _priority; }
    Guid PatchGuid() const override { return {}; }
    void Initialize() override {}
    Patch ReadPatchAsync() override { return {}; }
    void Deinitialize() override {}

private:
    int32_t _priority;
};
// Two separate classes are needed because the included list holds types, not instances, and
// because the reported source name is the class name.
class SourceA final : public FakeSource {
    using FakeSource::FakeSource;
};
class SourceB final : public FakeSource {
    using FakeSource::FakeSource;
};

}  // namespace Nuvio::Sdk::Configuration::Testing

using namespace Nuvio::Sdk::Configuration;
using namespace Nuvio::Sdk::Configuration::Testing;

namespace {

Json J(const char* text) { return Json::parse(text); }

// The value is JSON text, so a string needs quotes of its own: "\"B\"" sets the string B, while
// "1" sets a number.
std::shared_ptr<IPatchOperation> Merge(const char* id, const char* path, const char* value) {
    return std::make_shared<MergePatchOperation>(id, PropertyPath::Parse(path), J(value));
}

Patch MakePatch(uint64_t id, std::vector<std::shared_ptr<IPatchOperation>> ops) {
    return Patch(Nuvio::Sdk::Testing::NumberedGuid(id), std::move(ops));
}

// Joins target id, source name and full error text with "|", so one comparison covers all three.
// The error text includes the inner exception after " ---> ".
class RecordingReport final : public IPatchingReport {
public:
    void LogFailedOperation(const IPatchOperation& operation, const CompletePatchData& patch,
                            const std::exception_ptr& error) override {
        Failures.push_back(operation.TargetConfigId() + "|" + patch.SourceName() + "|" + ExceptionFullText(error));
    }
    std::vector<std::string> Failures;
};

class PatchFactoryTest : public ::testing::Test {
protected:
    // The reset before a test lets RefusesUseBeforeInitialisation find an uninitialised factory
    // whatever ran earlier; the reset afterwards keeps the configuration from leaking into other
    // suites.
    void SetUp() override { CompletePatchDataFactory::ResetForTests(); }
    void TearDown() override { CompletePatchDataFactory::ResetForTests(); }

    // May be called repeatedly within a test: the newest configuration replaces the former one
    // without a reset. The order of the included types is significant.
    static void UseConfig(bool useAll, std::vector<Type> included = {}) {
        auto config = std::make_shared<PatchingConfig>();
        config->UseAllPatchSources = useAll;
        config->IncludedPatchSources = std::move(included);
        CompletePatchDataFactory::Initialize(config);
    }
};

TEST_F(PatchFactoryTest, RefusesUseBeforeInitialisation) {
    // A try block is used instead of a throw assertion because the text of the exception is
    // checked too; FAIL() ends the test if nothing was thrown.
    try {
        CompletePatchDataFactory::Create(Patch(), std::make_shared<SourceA>(1));
        FAIL();
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "CompletePatchDataFactory must be initialized before use.");
    }
    try {
        CompletePatchDataFactory::Initialize(nullptr);
        FAIL();
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "patchingConfig");
    }
}

TEST_F(PatchFactoryTest, PriorityFromTheSourceOrFromTheIncludedList) {
    UseConfig(true);
    auto a = CompletePatchDataFactory::Create(Patch(), std::make_shared<SourceA>(10));
    EXPECT_EQ(a.Priority(), 10);
    EXPECT_EQ(a.SourceName(), "SourceA");

    // With an included list the priority is the index in it: SourceB is at 0 and SourceA at 1, and
    // their own 99 and 10 are ignored.
    UseConfig(false, {Type::Of<SourceB>(), Type::Of<SourceA>()});
    EXPECT_EQ(CompletePatchDataFactory::Create(Patch(), std::make_shared<SourceA>(10)).Priority(), 1);
    EXPECT_EQ(CompletePatchDataFactory::Create(Patch(), std::make_shared<SourceB>(99)).Priority(), 0);

    // A source missing from the list is not an error for Create; it gets priority -1.
    UseConfig(false, {Type::Of<SourceB>()});
    EXPECT_EQ(CompletePatchDataFactory::Create(Patch(), std::make_shared<SourceA>(10)).Priority(), -1);
}

TEST_F(PatchFactoryTest, IncludedListOrderDecidesWhoWins) {
    // Listed [A, B]: B comes last and overwrites A, whatever their default priorities.
    UseConfig(false, {Type::Of<SourceA>(), Type::Of<SourceB>()});
    std::vector<CompletePatchData> patches;
    // B is added first and has the lower default (-5 against 50), so neither insertion order nor
    // defaults could make it win. Only the list indices, A = 0 and B = 1, put B last.
    patches.push_back(CompletePatchDataFactory::Create(MakePatch(2, {Merge("cfg", "v", "\"B\"")}),
                                                       std::make_shared<SourceB>(-5)));
    patches.push_back(CompletePatchDataFactory::Create(MakePatch(1, {Merge("cfg", "v", "\"A\"")}),
                                                       std::make_shared<SourceA>(50)));
    auto catalog = std::make_shared<Json>(J(R"({"cfg":{"v":"default"}})"));
    PatchApplier::ApplyPatches(catalog, patches, nullptr);
    EXPECT_EQ(DumpJson(*catalog), R"({"cfg":{"v":"B"}})");
}

TEST(PatchApplier, AppliesByAscendingPriorityStableAndInOperationOrder) {
    auto low = std::make_shared<SourceA>(1);
    auto high = std::make_shared<SourceB>(5);
    std::vector<CompletePatchData> patches;
    // The patch with priority 5 stands first so that sorting has to move it, and the other two
    // share priority 1 so that only a stable sort keeps their order.
    patches.emplace_back(MakePatch(1, {Merge("cfg", "who", "\"high\""), Merge("cfg", "n", "1")}), high, 5);
    patches.emplace_back(MakePatch(2, {Merge("cfg", "who", "\"first-equal\""), Merge("cfg", "order", "[1]")}), low, 1);
    patches.emplace_back(MakePatch(3, {Merge("cfg", "order", "[2]"), Merge("cfg", "order", "[3]")}), low, 1);

    auto sorted = PatchApplier::GetSortedPatchOperations(patches);
    // Three patches with two operations each give six entries: 0-1 from patches[1], 2-3 from
    // patches[2], 4-5 from patches[0]. The entries point into the vector, so it must not be
    // resized while they are in use.
    ASSERT_EQ(sorted.size(), 6u);
    EXPECT_EQ(sorted[0].Patch, &patches[1]);
    EXPECT_EQ(sorted[2].Patch, &patches[2]);
    EXPECT_EQ(sorted[4].Patch, &patches[0]);

    auto catalog = std::make_shared<Json>(J(R"({"cfg":{"who":"none"}})"));
    PatchingResult result = PatchApplier::ApplyPatches(catalog, patches, nullptr);
    EXPECT_EQ(result.Catalog, catalog);
    // "who" goes from none to first-equal to high, and "order" from [1] to [2] to [3], which shows
    // that merging an array replaces it instead of joining the items.
    EXPECT_EQ(DumpJson(*catalog), R"({"cfg":{"who":"high","order":[3],"n":1}})");
    EXPECT_EQ(result.ModifiedConfigIds, (std::set<std::string>{"cfg"}));
}

TEST(PatchApplier, ReportsFailuresAndGoesOn) {
    auto source = std::make_shared<SourceA>(0);
    std::vector<CompletePatchData> patches;
    // Three operations fail: a path with an index, a target that is the number 5, and an array
    // merged at the empty path. "same" writes the value already present, and "good" comes last to
    // show that earlier failures do not stop the run.
    patches.emplace_back(MakePatch(1,
                                   {
                                       Merge("bad-path", "a[0]", "1"),
                                       Merge("scalar", "x", "1"),
                                       std::make_shared<MergePatchOperation>("whole", PropertyPath(), J("[1]")),
                                       Merge("same", "v", "1"),
                                       Merge("good", "v", "2"),
                                   }),
                         source, 0);
    auto catalog = std::make_shared<Json>(J(R"({"scalar":5,"same":{"v":1}})"));
    RecordingReport report;
    PatchingResult result = PatchApplier::ApplyPatches(catalog, patches, &report);

    ASSERT_EQ(report.Failures.size(), 3u);
    EXPECT_EQ(report.Failures[0],
              "bad-path|SourceA|Failed to apply merge operation.\nConfigId: 'bad-path'\nPath: 'a[0]'\n ---> "
              "Path contains index which is not supported.");
    // Searching backwards from position 0 is a starts-with test, so the wording of these two
    // errors stays free.
    EXPECT_EQ(report.Failures[1].rfind("scalar|SourceA|", 0), 0u) << report.Failures[1];
    EXPECT_EQ(report.Failures[2].rfind("whole|SourceA|", 0), 0u) << report.Failures[2];
    // Failed targets that were absent stay as new empty objects; a non-object is left alone.
    EXPECT_EQ(DumpJson(*catalog), R"({"scalar":5,"same":{"v":1},"bad-path":{},"whole":{},"good":{"v":2}})");
    // "same" succeeded but changed nothing, and the failed targets do not count even where an
    // empty object was created for them.
    EXPECT_EQ(result.ModifiedConfigIds, (std::set<std::string>{"good"}));
}

TEST(PatchingReport, WritesOneEngineError) {
    // The capture has to exist before the patches are applied, or the report's error would be
    // missed. The whole multi-line text counts as one entry.
    engine::LogCapture capture;
    auto source = std::make_shared<SourceB>(0);
    std::vector<CompletePatchData> patches;
    patches.emplace_back(MakePatch(1, {Merge("cfg", "a[0]", "1")}), source, 0);
    auto catalog = std::make_shared<Json>(Json::object());
    PatchingReport report;
    PatchApplier::ApplyPatches(catalog, patches, &report);
    EXPECT_EQ(capture.Lines(engine::LogType::Error),
              std::vector<std::string>{"Failed to apply patch operation 'MergePatchOperation'\nConfig Id: cfg\n"
                                       "Source: SourceB\nFailed to apply merge operation.\nConfigId: 'cfg'\n"
                                       "Path: 'a[0]'\n ---> Path contains index which is not supported."});
}

}  // namespace
