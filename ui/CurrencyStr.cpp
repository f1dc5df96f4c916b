/*
 * Shortens whole amounts by repeated division by 1000, counting the divisions to pick the letter.
 */
#include "ui/CurrencyStr.h"

const std::array<std::string, 11>& CurrencyStr::Letters() {
    static const std::array<std::string, 11> s_Letters = {"", "K", "M", "B", "T", "q", "Q", "s", "S", "O", "N"};
    return s_Letters;
}

std::string CurrencyStr::Format(int32_t _Value) {
    if (_Value < 1000) return std::to_string(_Value) + Letters()[0];
    int32_t value = _Value;
    int32_t quotient = 0;
    size_t divisions = 0;
    // For 1234567 the first pass leaves 1234 and the second a quotient of 1 with remainder 234,
    // giving "1.2M".
    while (true) {
        quotient = value / 1000;
        ++divisions;
        if (value <= 999999) break;
        value = quotient;
    }
    std::string text = std::to_string(quotient);
    const int32_t remainder = value % 1000;
    if (remainder >= 100) text += "." + std::to_string(remainder / 100);
    return text + Letters()[divisions];
}
