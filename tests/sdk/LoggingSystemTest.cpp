/*
 * Follows log entries from a logger through the system's queue and filters to its outputs,
 * including outputs that fail at various points. Most tests use manual flushing, which makes each
 * delivery a visible step; two run the worker to cover timing and threads. Notices about failing
 * outputs travel as ordinary entries, so the healthy output beside a broken one is where they are
 * checked. An output takes part once it has been added and Initialize has run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <algorithm>
#include <thread>

#include "engine/Debug.h"
#include "sdk/foundation/Logging/ConsoleLogOutput.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Logging/LoggingSystem.h"
#include "support/sdk/RecordingLogOutput.h"

using namespace Nuvio::Sdk::Logging;
using Nuvio::Sdk::Testing::RecordingLogOutput;

namespace {
// The false keeps the worker off, so in these tests entries move when Flush is called and the
// results do not depend on timing.
LoggingSystemOptions Manual() { return LoggingSystemOptions{std::chrono::milliseconds(100), false}; }
}  // namespace

TEST(LoggingSystem, FlushHandsEveryOutputTheEntriesInOrderWithTheirFields) {
    LoggingSystem system(Manual());
    auto a = std::make_shared<RecordingLogOutput>();
    auto b = std::make_shared<RecordingLogOutput>();
    system.AddOutput(a);
    system.AddOutput(b);
    system.Initialize();
    auto logger = system.Create("Config");
    // The exact log time cannot be known, so the entry's timestamp is bracketed between this
    // reading and one taken at the check.
    auto before = std::chrono::system_clock::now();
    logger->LogInfo("first");
    logger->Log(LogLevel::Warning, "second", "Spaceship", std::make_exception_ptr(std::runtime_error("why")));
    system.Flush();

    EXPECT_EQ(a->Texts(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(b->Texts(), a->Texts());
    auto second = a->Messages()[1];
    EXPECT_EQ(second.Level, LogLevel::Warning);
    EXPECT_EQ(second.SourceCategories, std::vector<std::string>{"Config"});
    EXPECT_EQ(second.Context, "Spaceship");
    EXPECT_EQ(ExceptionText(second.Exception), "why");
    EXPECT_FALSE(second.IsDiscarded);
    EXPECT_GE(second.Timestamp, before);
    EXPECT_LE(second.Timestamp, std::chrono::system_clock::now());

    system.Flush();  // nothing new: no further push
    // One push for two entries also shows that a flush delivers its entries as a batch.
    EXPECT_EQ(a->PushCount(), 1u);
}

TEST(LoggingSystem, EntriesLoggedBeforeInitializeWaitForIt) {
    LoggingSystem system(Manual());
    auto out = std::make_shared<RecordingLogOutput>();
    system.AddOutput(out);
    system.Create("Early")->LogInfo("queued");
    // A flush before Initialize must keep the entry queued: the output sees nothing now, but gets
    // it from the second flush.
    system.Flush();
    EXPECT_TRUE(out->Texts().empty());
    system.Initialize();
    system.Flush();
    EXPECT_EQ(out->Texts(), std::vector<std::string>{"queued"});
    EXPECT_EQ(out->InitializeCount(), 1);
}

TEST(LoggingSystem, DiscardedEntriesReachOnlyOutputsThatConsumeThem) {
    LoggingSystem system(Manual());
    // The constructor flag decides whether the output consumes discarded entries.
    auto plain = std::make_shared<RecordingLogOutput>(false);
    auto all = std::make_shared<RecordingLogOutput>(true);
    system.AddOutput(plain);
    system.AddOutput(all);
    // The filter marks entries instead of dropping them. The trace line is below Warning, so it
    // still reaches the second output, with IsDiscarded set.
    system.AddFilter(LoggingSystem::MinimumLevel(LogLevel::Warning));
    system.Initialize();
    auto logger = system.Create("X");
    logger->LogTrace("noise");
    logger->LogError("problem");
    system.Flush();

    EXPECT_EQ(plain->Texts(), std::vector<std::string>{"problem"});
    ASSERT_EQ(all->Messages().size(), 2u);
    EXPECT_TRUE(all->Messages()[0].IsDiscarded);
    EXPECT_FALSE(all->Messages()[1].IsDiscarded);
}

TEST(LoggingSystem, OutputUnusableAtInitializeIsLoggedAndRemoved) {
    LoggingSystem system(Manual());
    auto broken = std::make_shared<RecordingLogOutput>();
    broken->m_UnusableAtInitialize = true;
    auto good = std::make_shared<RecordingLogOutput>();
    system.AddOutput(broken);
    system.AddOutput(good);
    system.Initialize();
    // The failure is queued as an entry of the system's own category, so it takes a flush to reach
    // the good output.
    system.Flush();

    EXPECT_EQ(system.OutputCount(), 1u);
    EXPECT_EQ(broken->PushCount(), 0u);
    ASSERT_EQ(good->Messages().size(), 1u);
    auto m = good->Messages()[0];
    EXPECT_EQ(m.Message, "Cannot initialize log output of type Nuvio.Sdk.Testing.RecordingLogOutput");
    EXPECT_EQ(m.Level, LogLevel::Error);
    EXPECT_EQ(m.SourceCategories[0], LoggingSystem::c_OwnCategory);
}

TEST(LoggingSystem, OutputUnusableAtPushIsRemovedAndTheOthersStillGetTheBatch) {
    LoggingSystem system(Manual());
    auto broken = std::make_shared<RecordingLogOutput>();
    auto good = std::make_shared<RecordingLogOutput>();
    system.AddOutput(broken);
    system.AddOutput(good);
    system.Initialize();
    // Set after Initialize so that the output starts normally and fails at its first push.
    broken->m_UnusableAtPush = true;
    system.Create("X")->LogInfo("hello");
    system.Flush();
    system.Flush();  // the removal notice itself

    EXPECT_EQ(system.OutputCount(), 1u);
    // The failed attempt is counted, and the second flush adds none because the output is already
    // gone from the list.
    EXPECT_EQ(broken->PushCount(), 1u);
    EXPECT_EQ(good->Texts(),
              (std::vector<std::string>{"hello", "Log output of type Nuvio.Sdk.Testing.RecordingLogOutput threw a "
                                                 "LogOutputUnusableException, removing it from log output list."}));
}

TEST(LoggingSystem, AnOutputFailingOtherwiseIsKeptAndReportedOnce) {
    LoggingSystem system(Manual());
    auto flaky = std::make_shared<RecordingLogOutput>();
    auto good = std::make_shared<RecordingLogOutput>();
    system.AddOutput(flaky);
    system.AddOutput(good);
    system.Initialize();
    // Makes the push throw something other than LogOutputUnusableException, which must not cost
    // the output its place in the list.
    flaky->m_ThrowOtherAtPush = true;
    auto logger = system.Create("X");
    // Three rounds are needed to catch a repeat: a report made in round 1 goes out in round 2, and
    // one repeated in round 2 would show up in round 3.
    for (int i = 0; i < 3; ++i) {
        logger->LogInfo("tick");
        system.Flush();
    }
    EXPECT_EQ(system.OutputCount(), 2u);
    EXPECT_EQ(flaky->PushCount(), 3u);
    size_t reports = 0;
    for (auto& t : good->Texts())
        if (t.find("Unexpected error while pushing logs to output of type") == 0) ++reports;
    EXPECT_EQ(reports, 1u);
}

TEST(LoggingSystem, TheWorkerPushesWithoutAnExplicitFlush) {
    LoggingSystem system(LoggingSystemOptions{std::chrono::milliseconds(5), true});
    auto out = std::make_shared<RecordingLogOutput>();
    system.AddOutput(out);
    system.Initialize();
    system.Create("X")->LogInfo("by the worker");
    // The push happens on another thread, so the test waits for the message before it reads the
    // texts.
    EXPECT_TRUE(out->WaitForMessages(1));
    EXPECT_EQ(out->Texts(), std::vector<std::string>{"by the worker"});
}

TEST(LoggingSystem, EntriesFromManyThreadsArriveExactlyOnce) {
    // Declared outside the block so that it outlives the system and can be read after shutdown.
    auto out = std::make_shared<RecordingLogOutput>();
    {
        LoggingSystem system(LoggingSystemOptions{std::chrono::milliseconds(1), true});
        system.AddOutput(out);
        system.Initialize();
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&system, t] {
                auto logger = system.Create("T" + std::to_string(t));
                // Each thread gets its own range: thread 0 logs 0 to 249 and thread 3 logs 3000 to
                // 3249, so all 1000 texts are distinct.
                for (int i = 0; i < 250; ++i) logger->LogInfo(std::to_string(t * 1000 + i));
            });
        // The threads hold a reference to system, so they must end before the block destroys it.
        for (auto& th : threads) th.join();
    }  // shutdown pushes the rest
    auto texts = out->Texts();
    ASSERT_EQ(texts.size(), 1000u);
    std::sort(texts.begin(), texts.end());
    // std::unique finds adjacent duplicates, hence the sort. Together with the size check it
    // proves that no entry was lost or delivered twice.
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end());
}

TEST(LoggingSystem, LoggersWriteToTheConsoleOnceTheSystemIsGone) {
    // Outlives the system on purpose: a logger held by a caller must stay usable and write
    // directly to the console from then on.
    std::shared_ptr<ILogger> logger;
    {
        LoggingSystem system(Manual());
        system.Initialize();
        logger = system.Create("X");
    }
    engine::LogCapture capture;
    logger->LogWarning("after shutdown");
    EXPECT_EQ(capture.Lines(engine::LogType::Warning), std::vector<std::string>{"after shutdown"});
}

TEST(LoggingSystem, ConsoleOutputWritesAtTheFallbackLevels) {
    LoggingSystem system(Manual());
    system.AddOutput(std::make_shared<ConsoleLogOutput>());
    system.Initialize();
    auto logger = system.Create("X");
    // Started after Initialize, so it holds just what this logger causes.
    engine::LogCapture capture;
    logger->LogError("bad", std::make_exception_ptr(std::runtime_error("because")));
    logger->LogInfo("fine");
    EXPECT_TRUE(capture.Entries().empty());  // nothing until the flush
    system.Flush();
    EXPECT_EQ(capture.Lines(engine::LogType::Error), std::vector<std::string>{"bad\nbecause"});
    EXPECT_EQ(capture.Lines(engine::LogType::Log), std::vector<std::string>{"fine"});
}

TEST(LoggerFactory, CreateForAnObjectUsesItsDynamicTypeName) {
    auto out = std::make_shared<RecordingLogOutput>();
    auto system = std::make_shared<LoggingSystem>(Manual());
    system->AddOutput(out);
    system->Initialize();
    LoggerFactory::SetInstance(system);
    // The static type is the interface, so the class name expected below can come only from the
    // object's dynamic type.
    const ILogOutput& asBase = *out;
    LoggerFactory::Create(asBase)->LogInfo("x");
    LoggerFactory::Create("Plain")->LogInfo("y");
    system->Flush();
    // The factory is process-wide. It is reset before the assertions because a failed ASSERT
    // returns at once and would leave this system installed for later tests.
    LoggerFactory::SetInstance(nullptr);
    ASSERT_EQ(out->Messages().size(), 2u);
    EXPECT_EQ(out->Messages()[0].SourceCategories[0], "Nuvio.Sdk.Testing.RecordingLogOutput");
    EXPECT_EQ(out->Messages()[1].SourceCategories[0], "Plain");
}
