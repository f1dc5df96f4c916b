#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Content problems (unknown types and fields, wrong values, missing references and
// files): each is one error line on the engine console, and they are counted, so the
// game can refuse to run on broken content.
class ContentLog {
public:
    static void Error(std::string_view message);
    static int32_t ErrorCount();
    static void ResetErrorCount();
};

}  // namespace engine
