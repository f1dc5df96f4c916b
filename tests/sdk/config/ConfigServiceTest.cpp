/*
 * Runs a ConfigService through whole update cycles. Scripted sources supply patches, Initialize or
 * a request applies them over the shipped catalogue, and handles of configs whose content changed
 * are told. Tests look at both ends: reads and initialisations counted by the sources, and raised
 * events, logged errors and config values on the service side. Updates end asynchronously, so a
 * test awaits a task or uses a waiting helper before it asserts; tests of overlapping calls hold
 * the source's reads to stop an update midway.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "support/sdk/config/TestGuid.h"
#include "sdk/config/Expandable/ExpandableConfig.h"
#include "sdk/foundation/Caching/ContentDownloader.h"
#include "sdk/config/Serialization/Type.h"
#include "support/sdk/config/ConfigServiceFixture.h"

namespace Nuvio::Sdk::Testing {

// A config whose creation fails while `Broken` is set.
struct FragileConfig {
    static constexpr const char* ConfigId = "test-fragile";
    // Static, so it outlives the test that sets it. It must be false while a handle is being
    // created and has to be put back afterwards, or later constructions would throw as well.
    static inline bool Broken = false;
    int32_t Value = 0;
    FragileConfig() {
        if (Broken) throw std::runtime_error("fragile config cannot be built");
    }
    static void DescribeMembers(Configuration::MemberTable<FragileConfig>& t) { t.Field("Value", &FragileConfig::Value); }
};

// The catalogue lists patch sources by registered type name, so a test that picks between sources
// needs a separate C++ type for each listed one.
class SourceA final : public ScriptedPatchSource {
public:
    using ScriptedPatchSource::ScriptedPatchSource;
};
class SourceB final : public ScriptedPatchSource {
public:
    using ScriptedPatchSource::ScriptedPatchSource;
};

}  // namespace Nuvio::Sdk::Testing

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::Configuration;
using namespace Nuvio::Sdk::Testing;
using Merge = ScriptedPatchSource::Merge;

namespace {

// The content that patches are laid over and that returns when a patch stops writing a value.
// Tests rely on the exact values: a patch setting Rate to 0.25, for example, changes nothing.
const char* c_Catalogue = R"({
    "test-alpha": {"Value": 2, "Name": "shipped"},
    "test-beta": {"Enabled": false},
    "test-gamma": {"Rate": 0.25}
})";

class ConfigServiceTest : public ConfigServiceFixture {
protected:
    // Returns after the first update has ended. Handles taken from the result therefore start with
    // the patched values, a Watched made afterwards counts from 0, and m_CatalogUpdates already
    // stands at 1.
    std::shared_ptr<ConfigService> InitializedService(std::vector<std::shared_ptr<IPatchSource>> sources) {
        auto service = MakeService(c_Catalogue, std::move(sources));
        Await(service->Initialize());
        return service;
    }
    std::shared_ptr<ConfigService> InitializedService() { return InitializedService({m_Source}); }
};

// Counts the UpdateAvailable raises of one handle.
template <class T>
struct Watched {
    std::shared_ptr<IConfigHandle<T>> handle;
    int raised = 0;
    // Declared last, so it is destroyed before the counter and the handle that its handler and
    // event depend on.
    engine::Subscription subscription;
    explicit Watched(std::shared_ptr<IConfigHandle<T>> h) : handle(std::move(h)) {
        // The handler holds this, so a Watched must stay where it was built; a copy would leave
        // the counting in the old object.
        subscription = handle->UpdateAvailable().Subscribe([this] { ++raised; });
    }
};

TEST_F(ConfigServiceTest, HandlesHoldTheShippedContentUntilTheFirstUpdateIsAdopted) {
    m_Source->SetPatch(1, {{"test-alpha", "Value", Json(7)}});
    auto service = MakeService(c_Catalogue, {m_Source});
    // Taken before Initialize on purpose: a handle created afterwards would start with 7 and have
    // nothing to adopt.
    Watched<AlphaConfig> alpha(service->GetHandle<AlphaConfig>());
    int initialized = 0;
    auto subscription = service->Initialized().Subscribe([&] { ++initialized; });

    EXPECT_EQ(alpha.handle->Config()->Value, 2);
    Await(service->Initialize());

    EXPECT_EQ(m_Source->InitializeCount, 1);
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(m_CatalogUpdates, 1);
    EXPECT_EQ(alpha.raised, 1);
    EXPECT_FALSE(alpha.handle->IsUpToDate());
    EXPECT_EQ(alpha.handle->Config()->Value, 2);
    // Adoption is the handle owner's step. The patch writes just Value, so the adopted object
    // joins the patched 7 with the shipped name.
    alpha.handle->UpdateConfig();
    EXPECT_EQ(alpha.handle->Config()->Value, 7);
    EXPECT_EQ(alpha.handle->Config()->Name, "shipped");
    EXPECT_EQ(service->GetConfig<AlphaConfig>()->Value, 7);
}

TEST_F(ConfigServiceTest, InitialisationInstallsTheExternValueCacheAndDownloader) {
    m_Source->SetPatch(1, {{"sdk-config-expandable", "ExternCacheRetentionSessions", Json(3)}});
    auto service = MakeService(c_Catalogue, {m_Source});
    // The provider exists from the start, but its value is filled in by initialisation, so a user
    // has to expect null before that.
    EXPECT_EQ(service->DownloaderProvider()->Value(), nullptr);

    Await(service->Initialize());

    ASSERT_NE(service->ExternValueCache(), nullptr);
    const auto directory = std::filesystem::path(m_Dir.Path()) / "nq-extern-config-cache";
    EXPECT_EQ(service->ExternValueCache()->BaseDirectory(), directory.string());
    // The cache writes its bookkeeping file in the background; without this wait the check for
    // cache.json could run too early.
    Await(service->ExternValueCache()->PendingBookkeepingWrite());
    EXPECT_TRUE(std::filesystem::exists(directory / "cache.json"));
    auto downloader = service->DownloaderProvider()->Value();
    ASSERT_NE(downloader, nullptr);
    // Downloader and service must share one cache, or files fetched by the one would be unknown to
    // the other.
    EXPECT_EQ(downloader->Cache(), service->ExternValueCache());
    EXPECT_EQ(service->GetConfig<ExpandableConfig>()->ExternCacheRetentionSessions, 3);
}

TEST_F(ConfigServiceTest, AChangedPatchNotifiesExactlyTheHandlesOfChangedConfigs) {
    m_Source->SetPatch(1, {{"test-alpha", "Value", Json(7)}, {"test-beta", "Enabled", Json(true)}});
    auto service = InitializedService();
    Watched<AlphaConfig> olderAlpha(service->GetHandle<AlphaConfig>());
    Watched<AlphaConfig> newerAlpha(service->GetHandle<AlphaConfig>());
    Watched<BetaConfig> beta(service->GetHandle<BetaConfig>());
    Watched<GammaConfig> gamma(service->GetHandle<GammaConfig>());
    EXPECT_TRUE(beta.handle->Config()->Enabled);

    // Alpha changes, beta is written again with the same value, gamma is not touched.
    m_Source->SetPatch(2, {{"test-alpha", "Value", Json(8)}, {"test-beta", "Enabled", Json(true)}});
    RequestAndWait(service);

    EXPECT_EQ(olderAlpha.raised, 1);
    EXPECT_EQ(newerAlpha.raised, 1);
    // Content decides, not the mere presence of an operation: beta is true before and after, so
    // its handle stays silent, while alpha goes from 7 to 8.
    EXPECT_EQ(beta.raised, 0);
    EXPECT_EQ(gamma.raised, 0);
    // One update from initialisation and one from the request.
    EXPECT_EQ(m_CatalogUpdates, 2);
    olderAlpha.handle->UpdateConfig();
    newerAlpha.handle->UpdateConfig();
    EXPECT_EQ(olderAlpha.handle->Config()->Value, 8);
    // Both handles receive the same object, so they can be compared by pointer.
    EXPECT_EQ(olderAlpha.handle->Config().get(), newerAlpha.handle->Config().get());
}

TEST_F(ConfigServiceTest, RequestsWithUnchangedPatchesDoNothing) {
    m_Source->SetPatch(1, {{"test-alpha", "Value", Json(7)}});
    auto service = InitializedService();
    EXPECT_EQ(m_Source->ReadCount, 1);

    RequestAndWait(service);
    RequestAndWait(service);

    // The patch was already applied, which is found out without reading it again. No update runs,
    // so CatalogUpdated is not raised either.
    EXPECT_EQ(m_Source->ReadCount, 1);
    EXPECT_EQ(m_CatalogUpdates, 1);
}

TEST_F(ConfigServiceTest, ADroppedTargetFallsBackToTheShippedContentAndIsNotified) {
    m_Source->SetPatch(1, {{"test-alpha", "Value", Json(7)}, {"test-gamma", "Rate", Json(0.25)}});
    auto service = InitializedService();
    Watched<AlphaConfig> alpha(service->GetHandle<AlphaConfig>());
    Watched<GammaConfig> gamma(service->GetHandle<GammaConfig>());

    // A new patch without operations. The update starts again from the shipped content and not
    // from the last result, so alpha returns from 7 to 2.
    m_Source->SetPatch(2, {});
    RequestAndWait(service);

    EXPECT_EQ(alpha.raised, 1);
    EXPECT_EQ(gamma.raised, 0);  // its patched value equalled the shipped one
    alpha.handle->UpdateConfig();
    EXPECT_EQ(alpha.handle->Config()->Value, 2);
}

TEST_F(ConfigServiceTest, AnEmptyGuidIsNeverRecordedSoEveryRequestPatchesAgain) {
    m_Source->SetPatch(0, {{"test-alpha", "Value", Json(7)}});
    auto service = InitializedService();
    Watched<AlphaConfig> alpha(service->GetHandle<AlphaConfig>());

    RequestAndWait(service);
    RequestAndWait(service);

    // One read from initialisation and two from the requests. With no guid recorded there is
    // nothing to recognise the patch by, yet the repeated result is equal to the last one, so the
    // handle is not raised.
    EXPECT_EQ(m_Source->ReadCount, 3);
    EXPECT_TRUE(service->Catalog()->AppliedPatches().empty());
    EXPECT_EQ(alpha.raised, 0);
}

TEST_F(ConfigServiceTest, PatchesOfAnIdWithoutConfigTypeAreAppliedAndNotifyNobody) {
    m_Source->SetPatch(1, {{"not-a-config", "Value", Json(1)}});
    auto service = InitializedService();
    // Read from the raw JSON, because no config type is registered for this id.
    EXPECT_EQ(service->Catalog()->CatalogJson()->at("not-a-config").at("Value"), 1);
}

TEST_F(ConfigServiceTest, AFailedPatchReadLeavesEverythingAsItWas) {
    m_Source->SetPatch(1, {{"test-alpha", "Value", Json(7)}});
    auto service = InitializedService();
    Watched<AlphaConfig> alpha(service->GetHandle<AlphaConfig>());
    // Kept to show that a failed update publishes no new document.
    auto published = service->Catalog()->CatalogJson();

    m_Source->SetPatch(2, {{"test-alpha", "Value", Json(8)}});
    m_Source->FailNextRead();
    RequestAndWait(service);

    EXPECT_EQ(ErrorCount("Error updating catalog"), 1u);
    EXPECT_EQ(service->Catalog()->CatalogJson(), published);
    // Guid 1 is still the recorded one. Had the failed patch 2 been recorded, the next request
    // would take it as applied and alpha would stay at 7.
    EXPECT_EQ(service->Catalog()->AppliedPatches().count(NumberedGuid(1)), 1u);
    EXPECT_EQ(alpha.raised, 0);

    // The next request still sees changed patches and applies them.
    RequestAndWait(service);
    EXPECT_EQ(alpha.raised, 1);
    EXPECT_EQ(service->GetConfig<AlphaConfig>()->Value, 8);
}

TEST_F(ConfigServiceTest, TwoPatchesWithOneGuidFailTheUpdate) {
    auto other = std::make_shared<ScriptedPatchSource>(20);
    // Both sources use number 5, so the clash appears when their patches are brought together, not
    // within either source.
    m_Source->SetPatch(5, {{"test-alpha", "Value", Json(7)}});
    other->SetPatch(5, {{"test-beta", "Enabled", Json(true)}});
    auto service = MakeService(c_Catalogue, {m_Source, other});

    EXPECT_THROW(Await(service->Initialize()), ArgumentException);
    EXPECT_EQ(service->GetConfig<AlphaConfig>()->Value, 2);
    EXPECT_TRUE(service->Catalog()->AppliedPatches().empty());
    // The flag must be cleared on failure too, or later requests would queue behind an update that
    // never ends.
    EXPECT_FALSE(service->Catalog()->IsUpdateInProgress());
}

TEST_F(ConfigServiceTest, RequestBeforeInitialisationIsLogged) {
    auto service = MakeService(c_Catalogue, {m_Source});
    // The call does not throw; its error is found in the log entry, with the reason in the
    // exception text.
    service->RequestCatalogUpdate();
    auto entries = m_Logger->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "Error updating catalog");
    EXPECT_NE(entries[0].exception.find("ConfigService is not initialized."), std::string::npos);
    EXPECT_EQ(m_Source->ReadCount, 0);
}

TEST_F(ConfigServiceTest, ARequestDuringARunningUpdateIsRunAfterItWhenThePatchesChanged) {
    m_Source->SetPatch(1, {{"test-alpha", "Value", Json(7)}});
    auto service = InitializedService();
    Watched<AlphaConfig> alpha(service->GetHandle<AlphaConfig>());

    m_Source->HoldReads();
    m_Source->SetPatch(2, {{"test-alpha", "Value", Json(8)}});
    service->RequestCatalogUpdate();
    // Initialisation made the first read, so the second one belongs to patch 2. Waiting for it to
    // start makes sure that the next request really falls into a running update.
    m_Source->WaitForReadsStarted(2);
    ASSERT_TRUE(service->Catalog()->IsUpdateInProgress());
    // A newer patch arrives while the worker still reads the previous one.
    m_Source->SetPatch(3, {{"test-alpha", "Value", Json(9)}});
    service->RequestCatalogUpdate();
    m_Source->ReleaseReads();
    // Three reads and three updates are expected: initialisation, patch 2, and patch 3 as the
    // follow-up.
    ASSERT_TRUE(outpost::test::PumpUntil([&] { return m_Source->ReadCount == 3 && m_CatalogUpdates == 3; }));
    WaitForIdle(service);

    EXPECT_EQ(service->GetConfig<AlphaConfig>()->Value, 9);
    EXPECT_EQ(service->Catalog()->AppliedPatches().count(NumberedGuid(3)), 1u);
    // The handle still holds 7 here. Patches 2 and 3 were both delivered, and a single adoption
    // goes straight to 9.
    alpha.handle->UpdateConfig();
    EXPECT_EQ(alpha.handle->Config()->Value, 9);
}

// A reader that must see the patches already asked for (the adverts after the first answer)
// waits for the running update, and the one it requested behind it, to end.
TEST_F(ConfigServiceTest, WhenCatalogUpdatedWaitsForTheRunningUpdateAndTheOneRequestedDuringIt) {
    m_Source->SetPatch(1, {{"test-alpha", "Value", Json(7)}});
    auto service = InitializedService();
    platform::Task<void> idle = service->WhenCatalogUpdated();
    // Without a running update the task is complete at once, so a caller does not wait for some
    // future request.
    EXPECT_TRUE(idle.IsCompleted()) << "no update runs";

    m_Source->HoldReads();
    m_Source->SetPatch(2, {{"test-alpha", "Value", Json(8)}});
    service->RequestCatalogUpdate();
    m_Source->WaitForReadsStarted(2);
    // Taken while just the update for patch 2 is running. Patch 3 is requested afterwards and
    // still has to delay this same task, so its end cannot be tied to the one update that was
    // running when it was created.
    platform::Task<void> settled = service->WhenCatalogUpdated();
    m_Source->SetPatch(3, {{"test-alpha", "Value", Json(9)}});
    service->RequestCatalogUpdate();
    EXPECT_FALSE(settled.IsCompleted());
    m_Source->ReleaseReads();
    ASSERT_TRUE(outpost::test::PumpUntil([&] { return settled.IsCompleted(); }));
    EXPECT_EQ(m_Source->ReadCount, 3) << "released only once the newest patch is in";
    EXPECT_EQ(service->GetConfig<AlphaConfig>()->Value, 9);
}

TEST_F(ConfigServiceTest, ARequestDuringARunningUpdateWithTheSamePatchesIsNotRepeated) {
    m_Source->SetPatch(1, {{"test-alpha", "Value", Json(7)}});
    auto service = InitializedService();

    m_Source->HoldReads();
    m_Source->SetPatch(2, {{"test-alpha", "Value", Json(8)}});
    service->RequestCatalogUpdate();
    m_Source->WaitForReadsStarted(2);
    // Asks again for the patch that is being read. Once the running update ends, guid 2 is
    // recorded and the remembered request finds nothing new, so the reads stay at 2: one for
    // initialisation, one for patch 2.
    service->RequestCatalogUpdate();
    m_Source->ReleaseReads();
    WaitForIdle(service);

    EXPECT_EQ(m_Source->ReadCount, 2);
    EXPECT_EQ(m_CatalogUpdates, 2);
}

TEST_F(ConfigServiceTest, ASecondInitializeSharesARunningInitialisation) {
    m_Source->SetPatch(1, {{"test-alpha", "Value", Json(7)}});
    auto service = MakeService(c_Catalogue, {m_Source});
    m_Source->HoldReads();

    auto first = service->Initialize();
    auto second = service->Initialize();
    // True as soon as Initialize has begun, while the source is still being read. Code that needs
    // the patched content must wait for the task and not test this flag.
    EXPECT_TRUE(service->IsInitialized());
    EXPECT_FALSE(second.IsCompleted());

    m_Source->ReleaseReads();
    Await(second);
    // Awaiting the second task is enough to complete the first, since both stand for the same run.
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(m_Source->InitializeCount, 1);
    EXPECT_NE(service->DownloaderProvider()->Value(), nullptr);
}

TEST_F(ConfigServiceTest, ASecondInitializeAfterAFailureReportsTheFailure) {
    m_Source->FailInitialize = true;
    auto service = MakeService(c_Catalogue, {m_Source});

    EXPECT_THROW(Await(service->Initialize()), std::runtime_error);
    // The flag stays set after a failure, so it does not tell whether initialisation succeeded.
    EXPECT_TRUE(service->IsInitialized());
    auto again = service->Initialize();
    // Complete without pumping: the stored failure is handed back and the source is not
    // initialised a second time.
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_TRUE(again.IsFaulted());
    EXPECT_THROW(again.Get(), std::runtime_error);
    EXPECT_EQ(m_Source->InitializeCount, 1);
    // The downloader is not installed when initialisation fails.
    EXPECT_EQ(service->DownloaderProvider()->Value(), nullptr);
}

TEST_F(ConfigServiceTest, AFailingTypeDoesNotKeepTheOtherChangedTypesStale) {
    ConfigInfo::Register<FragileConfig>();
    FragileConfig::Broken = false;
    // An empty patch, so the first update leaves all three configs at their unpatched values and
    // patch 2 changes each of them.
    m_Source->SetPatch(1, {});
    auto service = InitializedService();
    Watched<FragileConfig> fragile(service->GetHandle<FragileConfig>());
    Watched<AlphaConfig> alpha(service->GetHandle<AlphaConfig>());
    Watched<GammaConfig> gamma(service->GetHandle<GammaConfig>());

    // Set after the handles exist, because creating the fragile one builds the config and would
    // throw here.
    FragileConfig::Broken = true;
    // "test-alpha" < "test-fragile" < "test-gamma": the broken type sits between the others.
    m_Source->SetPatch(2, {{"test-alpha", "Value", Json(8)},
                           {"test-fragile", "Value", Json(3)},
                           {"test-gamma", "Rate", Json(0.75)}});
    // The constructor throws while the update builds the object for the handles. Alpha before it
    // and gamma after it must still be delivered, so the error has to be caught for each type and
    // not around the whole loop.
    RequestAndWait(service);
    FragileConfig::Broken = false;

    EXPECT_EQ(fragile.raised, 0);
    EXPECT_EQ(alpha.raised, 1);
    EXPECT_EQ(gamma.raised, 1);
    EXPECT_EQ(ErrorCount("Error notifying the handles of config 'test-fragile'"), 1u);
    // A broken type is logged under its own id and does not fail the update, which is why
    // CatalogUpdated still reaches 2.
    EXPECT_EQ(ErrorCount("Error updating catalog"), 0u);
    EXPECT_EQ(m_CatalogUpdates, 2);
}

TEST_F(ConfigServiceTest, ThrowingEventHandlersAreLoggedAndTheOthersStillRun) {
    m_Source->SetPatch(1, {});
    auto service = MakeService(c_Catalogue, {m_Source});
    int laterInitialized = 0;
    int laterUpdated = 0;
    // For both events the throwing handler is subscribed ahead of the counting one, so a count of
    // 1 shows that the exception did not stop the rest.
    auto s1 = service->Initialized().Subscribe([] { throw std::runtime_error("initialised handler"); });
    auto s2 = service->Initialized().Subscribe([&] { ++laterInitialized; });
    auto s3 = service->CatalogUpdated().Subscribe([] { throw std::runtime_error("updated handler"); });
    auto s4 = service->CatalogUpdated().Subscribe([&] { ++laterUpdated; });

    Await(service->Initialize());

    EXPECT_EQ(laterInitialized, 1);
    EXPECT_EQ(laterUpdated, 1);
    EXPECT_EQ(ErrorCount("Error invoking ConfigService.Initialized event."), 1u);
    EXPECT_EQ(ErrorCount("Error invoking CatalogUpdated event"), 1u);
}

TEST_F(ConfigServiceTest, AMalformedCatalogueIsReadAsEmptyAndPatchesApplyOnTop) {
    m_Source->SetPatch(1, {{"test-alpha", "Value", Json(7)}});
    // The text breaks off after the colon and cannot be parsed.
    auto service = MakeService(std::string("{\"test-alpha\": "), {m_Source});
    // With an empty catalogue the config shows its built-in defaults, 1 and "alpha"; the patch
    // later replaces the 1 and leaves the name.
    EXPECT_EQ(service->GetConfig<AlphaConfig>()->Value, 1);

    Await(service->Initialize());

    EXPECT_EQ(ErrorCount("ConfigCatalog.json is not valid JSON"), 1u);
    EXPECT_EQ(service->GetConfig<AlphaConfig>()->Value, 7);
    EXPECT_EQ(service->GetConfig<AlphaConfig>()->Name, "alpha");
}

TEST_F(ConfigServiceTest, OnlyTheListedSourcesTakePartWithTheirListPositionAsPriority) {
    // The registered names must match the strings in the catalogue below, through which the
    // sources are chosen.
    TypeRegistry::RegisterAs<SourceA>("Tests.SourceA");
    TypeRegistry::RegisterAs<SourceB>("Tests.SourceB");
    auto a = std::make_shared<SourceA>(50);
    auto b = std::make_shared<SourceB>(0);
    // Has no place in the list, so it must be left out completely: neither initialised nor read.
    auto c = std::make_shared<ScriptedPatchSource>();
    a->SetPatch(1, {{"test-alpha", "Value", Json(1)}});
    b->SetPatch(2, {{"test-alpha", "Value", Json(2)}});
    c->SetPatch(3, {{"test-alpha", "Value", Json(3)}});
    auto service = MakeService(R"({"sdk-config-patching": {"UseAllPatchSources": false,
                                   "IncludedPatchSources": ["Tests.SourceB", "Tests.SourceA"]}})",
                               {a, b, c});

    Await(service->Initialize());

    // The list takes effect because UseAllPatchSources is false; its position replaces the numbers
    // given to the constructors.
    EXPECT_EQ(service->PatchSources().size(), 2u);
    EXPECT_EQ(c->InitializeCount, 0);
    EXPECT_EQ(c->ReadCount, 0);
    // B is listed first (priority 0), A second (priority 1): A's operation wins.
    EXPECT_EQ(service->GetConfig<AlphaConfig>()->Value, 1);
}

TEST_F(ConfigServiceTest, AChangedPatchWritingWhereAnUnchangedOneWroteBeforeIsNotified) {
    auto first = std::make_shared<ScriptedPatchSource>(10);
    auto second = std::make_shared<ScriptedPatchSource>(20);
    first->SetPatch(1, {{"test-alpha", "Value", Json(5)}});
    second->SetPatch(2, {{"test-beta", "Enabled", Json(true)}});
    auto service = InitializedService({first, second});
    Watched<AlphaConfig> alpha(service->GetHandle<AlphaConfig>());

    // Only the second source changes, and it now targets the config the first one patches.
    second->SetPatch(3, {{"test-alpha", "Name", Json("remote")}});
    RequestAndWait(service);

    // The unchanged first patch takes part again, so alpha ends as Value 5 with Name "remote".
    // Looking at new operations alone would lose the 5, and looking at the first source alone
    // would miss the new name.
    EXPECT_EQ(alpha.raised, 1);
    alpha.handle->UpdateConfig();
    EXPECT_EQ(alpha.handle->Config()->Value, 5);
    EXPECT_EQ(alpha.handle->Config()->Name, "remote");
}

TEST_F(ConfigServiceTest, DeinitializeEndsTheSourcesAndAllowsANewInitialisation) {
    m_Source->SetPatch(1, {});
    auto service = InitializedService();

    service->Deinitialize();
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_EQ(m_Source->DeinitializeCount, 1);

    // After Deinitialize the earlier finished task is no longer handed back: the source is
    // initialised a second time, unlike a repeated Initialize without it.
    Await(service->Initialize());
    EXPECT_EQ(m_Source->InitializeCount, 2);
}

}  // namespace
