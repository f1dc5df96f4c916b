/*
 * Keeps one process-wide list of cultures, seeded with five on first use, and hands out references
 * into it. Lookup and registration scan the list under its mutex, comparing names without ASCII
 * case. The current culture is an atomic pointer to a list element, so reading it takes no lock.
 * Elements are only appended, never removed or moved, and every returned reference relies on that.
 */
#include "platform/culture/CultureInfo.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/text/TextUtil.h"

namespace platform {

namespace {

struct Registry {
    std::mutex mutex;
    std::deque<CultureInfo> cultures;  // stable addresses
    std::atomic<const CultureInfo*> current{nullptr};

    Registry() {
        cultures.emplace_back("", "iv", NumberFormatInfo{}, DateTimeFormatInfo{});

        NumberFormatInfo enNumbers;
        enNumbers.positiveInfinitySymbol = "\xE2\x88\x9E";     // ∞
        enNumbers.negativeInfinitySymbol = "-\xE2\x88\x9E";
        DateTimeFormatInfo us;
        us.shortDatePattern = "M/d/yyyy";
        us.longTimePattern = "h:mm:ss tt";
        us.shortTimePattern = "h:mm tt";
        cultures.emplace_back("en-US", "en", enNumbers, us);

        DateTimeFormatInfo gb;
        gb.shortDatePattern = "dd/MM/yyyy";
        gb.amDesignator = "am";
        gb.pmDesignator = "pm";
        cultures.emplace_back("en-GB", "en", enNumbers, gb);

        // Starts from the English numbers rather than the defaults, which keeps the ∞ symbols.
        NumberFormatInfo frNumbers = enNumbers;
        frNumbers.decimalSeparator = ",";
        frNumbers.groupSeparator = "\xE2\x80\xAF";  // narrow no-break space
        DateTimeFormatInfo fr;
        fr.shortDatePattern = "dd/MM/yyyy";
        cultures.emplace_back("fr-FR", "fr", frNumbers, fr);

        NumberFormatInfo deNumbers = enNumbers;
        deNumbers.decimalSeparator = ",";
        deNumbers.groupSeparator = ".";
        DateTimeFormatInfo de;
        de.shortDatePattern = "dd.MM.yyyy";
        de.dateSeparator = ".";
        cultures.emplace_back("de-DE", "de", deNumbers, de);

        // Set before the registry can be reached, so the current culture is never null.
        current.store(&cultures.front());
    }
};

// Allocated once and never deleted, so references stay usable even while other statics are being
// destroyed at exit.
Registry& TheRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

}  // namespace

CultureInfo::CultureInfo(std::string name, std::string twoLetterLanguage, NumberFormatInfo numbers, DateTimeFormatInfo dates)
    : m_name(std::move(name)), m_twoLetterLanguage(std::move(twoLetterLanguage)), m_numbers(std::move(numbers)), m_dates(std::move(dates)) {}

const CultureInfo& CultureInfo::InvariantCulture() { return TheRegistry().cultures.front(); }

const CultureInfo* CultureInfo::Find(std::string_view name) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (const auto& culture : registry.cultures) {
        if (EqualsIgnoreCaseAscii(culture.Name(), name)) return &culture;
    }
    return nullptr;
}

const CultureInfo& CultureInfo::GetCultureInfo(std::string_view name) {
    if (const CultureInfo* culture = Find(name)) return *culture;
    throw CultureNotFoundException(std::string(name));
}

// The first registration of a name wins: for a duplicate, even in other case, the argument is
// dropped and the existing culture is returned unchanged.
const CultureInfo& CultureInfo::Register(CultureInfo culture) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (auto& existing : registry.cultures) {
        if (EqualsIgnoreCaseAscii(existing.Name(), culture.Name())) return existing;
    }
    // Appending to a deque leaves references to its elements valid; a vector could move them.
    registry.cultures.push_back(std::move(culture));
    return registry.cultures.back();
}

const CultureInfo& CultureInfo::CurrentCulture() { return *TheRegistry().current.load(); }

// Looks the name up and stores the registry's own element, so a temporary copy may be passed. An
// unknown name throws before the store and leaves the setting as it was.
void CultureInfo::SetCurrentCulture(const CultureInfo& culture) {
    // Only registered cultures may become current, so the reference stays valid.
    TheRegistry().current.store(&GetCultureInfo(culture.Name()));
}

}  // namespace platform
