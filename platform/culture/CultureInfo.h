#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct NumberFormatInfo {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";
    int32_t numberDecimalDigits = 2;
    int32_t groupSize = 3;
};

struct DateTimeFormatInfo {
    std::string shortDatePattern = "MM/dd/yyyy";
    std::string longTimePattern = "HH:mm:ss";
    std::string shortTimePattern = "HH:mm";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    int32_t twoDigitYearMax = 2049;
};

class CultureNotFoundException : public std::invalid_argument {
public:
    explicit CultureNotFoundException(const std::string& name)
        : std::invalid_argument("Culture is not supported. " + name + " is an invalid culture identifier.") {}
};

// The number and date conventions of a culture, as .NET on this kind of device reports
// them. Known: the invariant culture (""), "en-US", "en-GB", "fr-FR", "de-DE"; more can be
// registered. Cultures live for the whole process, so references to them stay valid.
class CultureInfo {
public:
    CultureInfo(std::string name, std::string twoLetterLanguage, NumberFormatInfo numbers, DateTimeFormatInfo dates);

    static const CultureInfo& InvariantCulture();
    // Name compared without case; throws CultureNotFoundException.
    static const CultureInfo& GetCultureInfo(std::string_view name);
    static const CultureInfo* Find(std::string_view name);
    static const CultureInfo& Register(CultureInfo culture);

    // The application's culture setting (the device's culture on a phone); invariant until set.
    static const CultureInfo& CurrentCulture();
    static void SetCurrentCulture(const CultureInfo& culture);
    static void SetCurrentCulture(std::string_view name) { SetCurrentCulture(GetCultureInfo(name)); }

    const std::string& Name() const { return m_name; }
    const std::string& TwoLetterISOLanguageName() const { return m_twoLetterLanguage; }
    const NumberFormatInfo& NumberFormat() const { return m_numbers; }
    const DateTimeFormatInfo& DateTimeFormat() const { return m_dates; }
    bool IsInvariant() const { return m_name.empty(); }

private:
    std::string m_name;
    std::string m_twoLetterLanguage;
    NumberFormatInfo m_numbers;
    DateTimeFormatInfo m_dates;
};

}  // namespace platform
