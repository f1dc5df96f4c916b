#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "engine/Content.h"
#include "engine/ContentLog.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "support/engine/EngineFixture.h"

namespace enginetest {

// The content fixtures of the engine tests (tests/engine/content).
inline std::string TestContentRoot() { return std::string(OUTPOST_CONTENT_DIR) + "/../tests/engine/content"; }

// A fresh runtime over the test content, with an empty asset cache and the engine log
// captured.
class ContentTest : public EngineTest {
protected:
    ContentTest() {
        engine::Content::SetRoot(TestContentRoot());
        engine::Resources::UnloadAll();
        engine::ContentLog::ResetErrorCount();
    }
    ~ContentTest() override {
        Shutdown();
        engine::Resources::UnloadAll();
        engine::Content::ResetRoot();
        engine::Application::ResetSettings();
    }
    std::vector<std::string> Errors() const { return capture.Lines(engine::LogType::Error); }

    engine::LogCapture capture;
};

}  // namespace enginetest
