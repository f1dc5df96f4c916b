#pragma once

#include <string>

#include "engine/Content.h"
#include "engine/ContentLog.h"
#include "engine/Resources.h"

namespace gametest {

// The content fixtures of the framework tests (tests/game/content).
inline std::string FrameworkContentRoot() { return std::string(OUTPOST_CONTENT_DIR) + "/../tests/game/content"; }

// Points the content root at a folder with an empty asset cache for its lifetime, then
// restores the build's content.
class ContentRootScope {
public:
    explicit ContentRootScope(const std::string& root = FrameworkContentRoot()) {
        engine::Resources::UnloadAll();
        engine::Content::SetRoot(root);
        engine::ContentLog::ResetErrorCount();
    }
    ~ContentRootScope() {
        engine::Resources::UnloadAll();
        engine::Content::ResetRoot();
        engine::ContentLog::ResetErrorCount();
    }
    ContentRootScope(const ContentRootScope&) = delete;
    ContentRootScope& operator=(const ContentRootScope&) = delete;
};

}  // namespace gametest
