#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An application version as its text gives it ("1.10", "2.0.3"): whole numbers separated by
// dots, compared number by number, so "1.10" is newer than "1.9" and "1.0" is the same
// version as "1" and "1.0.0". The text is read the same way in every culture.
class AppVersion {
public:
    // None unless the text (blanks around it allowed) is one or more dot-separated runs of
    // digits.
    static std::optional<AppVersion> Parse(std::string_view _Text);

    const std::vector<int32_t>& Numbers() const { return m_Numbers; }
    // The numbers joined by dots, as parsed ("1.10").
    std::string ToString() const;

    friend std::strong_ordering operator<=>(const AppVersion& _A, const AppVersion& _B);
    friend bool operator==(const AppVersion& _A, const AppVersion& _B) { return (_A <=> _B) == 0; }

private:
    std::vector<int32_t> m_Numbers;
};
