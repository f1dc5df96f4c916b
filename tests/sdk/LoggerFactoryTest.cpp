/*
 * Checks the logger that the factory gives out when no logging system is installed, and how it
 * names a category after a type. Console output is read back through a LogCapture, which has to
 * exist before the lines are written.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Debug.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::Testing {
struct SomeService {};
}  // namespace Nuvio::Sdk::Testing

using namespace Nuvio::Sdk::Logging;

TEST(LoggerFactory, FallbackLoggerWritesToTheConsoleAtTheMatchingLevel) {
    engine::LogCapture capture;
    auto logger = LoggerFactory::Create("Any");
    logger->LogInfo("info line");
    logger->LogTrace("trace line");
    logger->LogWarning("warn line");
    // Message and exception text are joined by a newline; the overload without a message writes
    // the exception text alone.
    logger->LogError("bad thing", std::make_exception_ptr(std::runtime_error("why")));
    logger->LogError(std::make_exception_ptr(std::runtime_error("only the exception")));
    EXPECT_EQ(capture.Lines(engine::LogType::Log), (std::vector<std::string>{"info line", "trace line"}));
    EXPECT_EQ(capture.Lines(engine::LogType::Warning), std::vector<std::string>{"warn line"});
    EXPECT_EQ(capture.Lines(engine::LogType::Error),
              (std::vector<std::string>{"bad thing\nwhy", "only the exception"}));
}

TEST(LoggerFactory, TypeCategoryIsTheDottedFullName) {
    EXPECT_EQ(LoggerFactory::TypeCategory<Nuvio::Sdk::Testing::SomeService>(), "Nuvio.Sdk.Testing.SomeService");
}

TEST(LoggerFactory, SettingNullRestoresAWorkingFallback) {
    // Null is a valid argument here: callers of Create still get a usable logger instead of a null
    // one.
    LoggerFactory::SetInstance(nullptr);
    engine::LogCapture capture;
    LoggerFactory::Create("X")->LogError("still works");
    EXPECT_EQ(capture.Count(engine::LogType::Error, "still works"), 1u);
}
