#include "engine/UI/Document/ElementStyle.h"

#include <charconv>
#include <string>

namespace engine::UI::Doc {

bool Length::Parse(std::string_view text, Length& out) {
    if (text == "auto") {
        out = Auto();
        return true;
    }
    // std::from_chars for float is not everywhere yet; strtof on a copy is enough here.
    std::string copy(text);
    char* end = nullptr;
    float value = std::strtof(copy.c_str(), &end);
    if (end == copy.c_str()) return false;
    std::string_view unit(end);
    if (unit == "%") {
        out = Percent(value);
        return true;
    }
    if (unit.empty() || unit == "px") {
        out = Pixels(value);
        return true;
    }
    return false;
}

}  // namespace engine::UI::Doc
