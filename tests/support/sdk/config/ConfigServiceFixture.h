/*
 * Runs a real ConfigService on test inputs: catalogue text held in memory, patch sources the test
 * controls and a temporary directory for persistent data. SetUp swaps the process-wide application
 * info for a desktop profile that points at that directory, and TearDown puts the old one back. A
 * test calls MakeService with its sources, changes their patches, then calls RequestAndWait and
 * checks the catalogue, the log or m_CatalogUpdates.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "sdk/config/Catalog/ConfigService.h"
#include "sdk/config/Patching/CompletePatchData.h"
#include "sdk/foundation/Application/ApplicationInfo.h"
#include "sdk/foundation/Files/DefaultFileSystem.h"
#include "sdk/foundation/Metrics/NoMetricsRecorderFactory.h"
#include "support/platform/MainThreadPump.h"
#include "support/platform/TempDir.h"
#include "support/sdk/AwaitTask.h"
#include "support/sdk/RecordingLogger.h"
#include "support/sdk/config/ScriptedPatchSource.h"
#include "support/sdk/config/StaticCatalogProvider.h"
#include "support/sdk/config/TestConfigs.h"

namespace Nuvio::Sdk::Testing {

// A configuration service over an in-memory catalogue and scripted patch sources, with
// the persistent data (where the extern-value cache goes) in a fresh directory.
class ConfigServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestConfigs();
        // The factory's state is process-wide, so it is reset both here and in TearDown: nothing
        // leaks in from an earlier test or out to a later one.
        Configuration::CompletePatchDataFactory::ResetForTests();
        // Must be read before SetActive below replaces it, or TearDown would have nothing to
        // restore.
        m_PreviousApplicationInfo = Foundation::ApplicationInfo::Active();
        Foundation::ApplicationProfile profile = Foundation::ApplicationProfile::Desktop();
        profile.PersistentDataPath = m_Dir.Path();
        Foundation::ApplicationInfo::SetActive(std::make_shared<Foundation::DesktopApplicationInfo>(profile));
    }
    void TearDown() override {
        Foundation::ApplicationInfo::SetActive(m_PreviousApplicationInfo);
        Configuration::CompletePatchDataFactory::ResetForTests();
    }

    // Without a catalogue text the provider acts as if the file were missing. m_Source isn't added
    // automatically; a test that uses it has to list it in `sources`.
    std::shared_ptr<Configuration::ConfigService> MakeService(
        std::optional<std::string> catalogue,
        std::vector<std::shared_ptr<Configuration::IPatchSource>> sources) {
        auto service = std::make_shared<Configuration::ConfigService>(
            m_Logger, m_FileSystem, std::make_shared<Metrics::NoMetricsRecorderFactory>(),
            std::make_shared<StaticCatalogProvider>(std::move(catalogue)), std::move(sources),
            std::make_shared<Configuration::ExpandableDownloaderProvider>());
        // Loaded before the subscription below, so m_CatalogUpdates counts only notifications that
        // come after the default catalogue. Services made in the same test add to the same
        // counter.
        service->LoadDefaultCatalog();
        m_UpdateCounters.push_back(service->CatalogUpdated().Subscribe([this] { ++m_CatalogUpdates; }));
        return service;
    }

    // Pumps the main thread until no update runs (the handles are notified by then).
    void WaitForIdle(const std::shared_ptr<Configuration::ConfigService>& service) {
        // A failed ASSERT leaves only this helper, not the test that called it. If a source's
        // reads are held, call ReleaseReads() first, or the update can't finish.
        ASSERT_TRUE(outpost::test::PumpUntil([&] { return !service->Catalog()->IsUpdateInProgress(); }));
    }
    void RequestAndWait(const std::shared_ptr<Configuration::ConfigService>& service) {
        service->RequestCatalogUpdate();
        WaitForIdle(service);
    }
    size_t ErrorCount(std::string_view text) const { return m_Logger->Count(Logging::LogLevel::Error, text); }

    // Declared first, so the main-thread scope is in place before the other members are built and
    // is destroyed after them.
    outpost::test::MainThreadScope m_MainThread;
    outpost::test::TempDir m_Dir;
    engine::LogCapture m_EngineLog;
    std::shared_ptr<RecordingLogger> m_Logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<Foundation::IFileSystem> m_FileSystem = std::make_shared<Foundation::DefaultFileSystem>(m_Logger);
    std::shared_ptr<ScriptedPatchSource> m_Source = std::make_shared<ScriptedPatchSource>();
    int m_CatalogUpdates = 0;

private:
    std::shared_ptr<Foundation::IApplicationInfo> m_PreviousApplicationInfo;
    std::vector<engine::Subscription> m_UpdateCounters;
};

}  // namespace Nuvio::Sdk::Testing
