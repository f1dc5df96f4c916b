#pragma once

#include <string>
#include <string_view>

#include "engine/Color.h"

namespace engine {

// Colours as HTML-style text.
struct ColorUtility {
    // Accepts "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits, any case) and a few colour
    // names ("red", "white", ...). Alpha defaults to opaque. False (and `color` untouched)
    // for anything else.
    static bool TryParseHtmlString(std::string_view text, Color& color);
    // "RRGGBB" / "RRGGBBAA", upper-case, no '#'.
    static std::string ToHtmlStringRGB(const Color& color);
    static std::string ToHtmlStringRGBA(const Color& color);
};

}  // namespace engine
