/*
 * Checks how stored ZuzoDir groups become configuration patches under the control of a bindings
 * file. A test writes the cached answer and the bindings to disk first and then creates the
 * source, because initialising reads both. Reading the patch gives merge operations, which are
 * flattened to strings so that their order, target and value can be compared at once. Later
 * fetches through the shared service must show up in the patch and in its identity until the
 * source is deinitialised.
 */
#include <gtest/gtest.h>

#include "sdk/config/Patching/MergePatchOperation.h"
#include "sdk/config/ZuzoDir/PatchSource/ZuzoDirPatchSource.h"
#include "support/sdk/ZuzoDirFixture.h"

using namespace Nuvio::Sdk::ZuzoDir;
using namespace Nuvio::Sdk::ZuzoDir::PatchSource;
using Nuvio::Sdk::Configuration::MergePatchOperation;
using Nuvio::Sdk::Logging::LogLevel;
using Nuvio::Sdk::Testing::Await;
using outpost::test::ZuzoDirTestServer;

namespace {

// The helpers have an order: Stored and Bindings write files, and Source must come after them,
// since it initialises the source before returning it.
class ZuzoDirPatchSourceTest : public Nuvio::Sdk::Testing::ZuzoDirFixture {
protected:
    std::string BindingsFile() const { return streaming / ZuzoDirPatchSource::c_BindingsFilePath; }
    void Bindings(const std::string& text) { WriteFile(BindingsFile(), text); }
    void Stored(const Json& groups) { WriteFile(CacheFile(), StoredAnswer(groups)); }
    // Uses whatever `service` holds at the time of the call, so a test that swaps the service must
    // call this again to get a source that follows the new one.
    std::unique_ptr<ZuzoDirPatchSource> Source() {
        auto source = std::make_unique<ZuzoDirPatchSource>(files, service, StreamingAssets(), nullptr, logger);
        source->Initialize();
        return source;
    }
    // "config-id path value" for each operation of the patch.
    static std::vector<std::string> Operations(const Nuvio::Sdk::Configuration::Patch& patch) {
        std::vector<std::string> out;
        for (const auto& operation : patch.Operations()) {
            // A cast to a reference throws std::bad_cast for another kind of operation, so an
            // unexpected kind fails the test instead of being skipped. An empty property path
            // leaves two spaces in a row, as in "whole  {...}".
            const auto& merge = dynamic_cast<const MergePatchOperation&>(*operation);
            out.push_back(merge.TargetConfigId() + " " + merge.GetPropertyPath().ToString() + " " + merge.NewValue().dump());
        }
        return out;
    }
    // Gives the stored group an explicit type, which the group type bindings select by. The hash
    // is the same for each group, as these tests tell groups apart by id.
    static Json StoredTyped(const char* id, const char* type, Json config) {
        Json group = StoredGroup(id, "h", std::move(config));
        group["Type"] = type;
        return group;
    }

    // The address refuses connections, so by default the groups can only come from the cache file
    // a test has written.
    std::shared_ptr<ZuzoDirService> service = MakeService(outpost::test::RefusingUrl());
};

}  // namespace

TEST_F(ZuzoDirPatchSourceTest, BindingsTurnTheGroupsInPlaceIntoMergeOperationsInFileOrder) {
    // The "offer" groups are stored with b before a and with "shop" between them, so the expected
    // list shows that stored order is kept and nothing is sorted. The "__id" inside "general" must
    // lose to the real group id.
    Stored(Json::array({StoredTyped("general", "general", {{"SPEED", 2}, {"__id", "spoofed"}, {"TABLE", {{"a", 1}}}}),
                        StoredTyped("offer-b", "offer", {{"P", 2}}), StoredTyped("shop", "shop", {{"S", 1}}),
                        StoredTyped("offer-a", "offer", {{"P", 1}})}));
    // An empty or null GroupId selects "general", and an empty VariableName takes the whole
    // config. Member names match regardless of case and the unknown member is ignored. Bindings to
    // a missing group, variable or type add no operation, and the path "a..b" is rejected without
    // stopping the bindings after it.
    Bindings(R"({
      "SimpleBindings": [
        {"GroupId": "", "VariableName": "", "ConfigId": "whole", "ConfigPropertyPath": ""},
        {"GroupId": null, "VariableName": "TABLE", "ConfigId": "table", "ConfigPropertyPath": "Inner.Table"},
        {"groupid": "shop", "variablename": "", "configid": "shop-config", "configpropertypath": "Shop"},
        {"GroupId": "missing", "VariableName": "", "ConfigId": "never", "ConfigPropertyPath": ""},
        {"GroupId": "shop", "VariableName": "NOPE", "ConfigId": "never", "ConfigPropertyPath": ""},
        {"GroupId": "shop", "VariableName": "S", "ConfigId": "broken", "ConfigPropertyPath": "a..b"}
      ],
      "GroupTypeBindings": [
        {"GroupType": "offer", "ConfigId": "offers", "ConfigPropertyPath": "List", "Unknown": 1},
        {"GroupType": "none", "ConfigId": "never", "ConfigPropertyPath": "List"}
      ]
    })");
    auto source = Source();
    EXPECT_EQ(source->DefaultPatchPriority(), 10);
    // A whole config gets the group id as "__id": it replaces "spoofed" where it stood and is
    // appended where there was none. A single variable such as TABLE gets no id. The two offers
    // end up as one operation holding an array.
    EXPECT_EQ(Operations(source->ReadPatchAsync()),
              (std::vector<std::string>{
                  R"(whole  {"SPEED":2,"__id":"general","TABLE":{"a":1}})",
                  R"(table Inner.Table {"a":1})",
                  R"(shop-config Shop {"S":1,"__id":"shop"})",
                  R"(offers List [{"P":2,"__id":"offer-b"},{"P":1,"__id":"offer-a"}])",
              }));
    EXPECT_EQ(logger->Count(LogLevel::Error, "Error when creating patch operation for single value binding to shop:S"), 1u);
}

TEST_F(ZuzoDirPatchSourceTest, AMissingOrBrokenBindingsFileGivesAnEmptyRegistry) {
    Stored(Json::array({StoredTyped("general", "general", {{"SPEED", 2}})}));
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* engineError;
    } cases[] = {
        {"no file", nullptr, nullptr},
        {"not JSON", "{ nope", "Exception reading the bindings registry: "},
        {"wrong kind", R"({"SimpleBindings": 3})", "Exception reading the bindings registry: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file left by the previous case; removing a file that does not exist is not an
        // error. With no text the file then stays absent.
        std::filesystem::remove(BindingsFile());
        if (c.text) Bindings(c.text);
        // Must come before Source, because the bindings are read, and a failure logged, while the
        // source initialises.
        m_Log.Clear();
        auto source = Source();
        // A failed read still leaves a registry, only an empty one. Having none at all is the
        // state after Deinitialize.
        ASSERT_TRUE(source->Registry());
        EXPECT_TRUE(source->Registry()->SimpleBindings.empty());
        EXPECT_TRUE(source->ReadPatchAsync().Operations().empty());
        // Checked in both directions: a broken file must be reported, and a missing one must not
        // be.
        EXPECT_EQ(m_Log.Count(engine::LogType::Error, "Exception reading the bindings registry: ") > 0,
                  c.engineError != nullptr);
    }
}

TEST_F(ZuzoDirPatchSourceTest, InitialisationWaitsForTheStoredConfigurationAndUpdatesChangeTheIdentity) {
    Stored(Json::array({StoredTyped("general", "general", {{"SPEED", 2}})}));
    Bindings(R"({"SimpleBindings": [{"VariableName": "SPEED", "ConfigId": "speed", "ConfigPropertyPath": "Value"}]})");
    auto source = Source();
    // Blocking: the stored groups are in place when Initialize returns.
    EXPECT_EQ(Operations(source->ReadPatchAsync()), std::vector<std::string>{"speed Value 2"});
    EXPECT_FALSE(source->PatchGuid().IsEmpty());

    // A fetch that changes a group announces it; the identity changes.
    service = MakeService();  // a reachable server this time
    // The earlier source was built on the unreachable service, so a new one is needed to see the
    // fetches below. The identity to compare against is taken from this new source.
    source = Source();
    const auto before = source->PatchGuid();
    ScriptAnswer(ZuzoDirTestServer::Answer(Json::array({Group("general", "h9", {{"SPEED", 3}}, "general")})));
    Await(service->FetchConfig("user-1"));
    const auto changed = source->PatchGuid();
    EXPECT_NE(changed, before);
    EXPECT_EQ(Operations(source->ReadPatchAsync()), std::vector<std::string>{"speed Value 3"});
    // An answer that changes nothing leaves it.
    ScriptAnswer(ZuzoDirTestServer::Answer(Json::array({Group("general", "h9", nullptr, "general")})));
    Await(service->FetchConfig("user-1"));
    EXPECT_EQ(source->PatchGuid(), changed);

    // Deinitialised, it no longer follows ZuzoDir.
    source->Deinitialize();
    EXPECT_FALSE(source->Registry());
    // Hash h10 and SPEED 4 would count as a change for an initialised source. The identity staying
    // the same shows that the announcement no longer reaches it.
    ScriptAnswer(ZuzoDirTestServer::Answer(Json::array({Group("general", "h10", {{"SPEED", 4}}, "general")})));
    Await(service->FetchConfig("user-1"));
    EXPECT_EQ(source->PatchGuid(), changed);
}

TEST_F(ZuzoDirPatchSourceTest, WithoutAServiceItPatchesNothing) {
    Bindings(R"({"SimpleBindings": [{"VariableName": "SPEED", "ConfigId": "speed", "ConfigPropertyPath": ""}]})");
    // Clears the shared instance too, so that neither the null argument nor the instance offers a
    // service. The binding itself is valid, which leaves the absent service as the reason for the
    // empty patch.
    ZuzoDirService::SetInstance(nullptr);
    ZuzoDirPatchSource source(files, nullptr, StreamingAssets());
    source.Initialize();
    EXPECT_TRUE(source.ReadPatchAsync().Operations().empty());
}
