#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// A parameterised test case's name made from a description: letters and digits are kept,
// every other run becomes one '_' ("95 s at 3 s: floor(9 / 3)" gives "95_s_at_3_s_floor_9_3").
inline std::string CaseName(std::string_view _Text) {
    std::string name;
    bool gap = false;
    for (char c : _Text) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            gap = !name.empty();
            continue;
        }
        if (gap) name += '_';
        gap = false;
        name += c;
    }
    return name.empty() ? std::string("Case") : name;
}

}  // namespace testsupport
