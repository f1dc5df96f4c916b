/*
 * Turns dotted version text into a list of numbers, back into text, and orders two such lists.
 * Parsing is all or nothing: one bad run rejects the whole text.
 */
#include "framework/Save/AppVersion.h"

#include <algorithm>

namespace {

constexpr size_t c_MaxDigits = 9;  // every run fits an int32_t

bool IsBlank(char _C) { return _C == ' ' || _C == '\t' || _C == '\r' || _C == '\n'; }

}  // namespace

std::optional<AppVersion> AppVersion::Parse(std::string_view _Text) {
    while (!_Text.empty() && IsBlank(_Text.front())) _Text.remove_prefix(1);
    while (!_Text.empty() && IsBlank(_Text.back())) _Text.remove_suffix(1);
    if (_Text.empty()) return std::nullopt;
    AppVersion version;
    size_t start = 0;
    while (true) {
        size_t dot = _Text.find('.', start);
        std::string_view run = _Text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Rejects "1..2", ".1" and "1.", and bounds the length before the arithmetic below can
        // overflow. Leading zeros count towards the nine digits.
        if (run.empty() || run.size() > c_MaxDigits) return std::nullopt;
        int32_t number = 0;
        for (char c : run) {
            if (c < '0' || c > '9') return std::nullopt;
            number = number * 10 + (c - '0');
        }
        version.m_Numbers.push_back(number);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return version;
}

// Leading zeros are lost, so "1.05" comes back as "1.5"; a default-constructed version gives empty
// text.
std::string AppVersion::ToString() const {
    std::string text;
    for (size_t i = 0; i < m_Numbers.size(); ++i) {
        if (i > 0) text += '.';
        text += std::to_string(m_Numbers[i]);
    }
    return text;
}

std::strong_ordering operator<=>(const AppVersion& _A, const AppVersion& _B) {
    size_t count = std::max(_A.m_Numbers.size(), _B.m_Numbers.size());
    for (size_t i = 0; i < count; ++i) {
        // The shorter list is padded with zeros: "1.2" against "1.2.1" ties twice, then 0 < 1
        // makes it older.
        int32_t a = i < _A.m_Numbers.size() ? _A.m_Numbers[i] : 0;
        int32_t b = i < _B.m_Numbers.size() ? _B.m_Numbers[i] : 0;
        if (a != b) return a <=> b;
    }
    return std::strong_ordering::equal;
}
