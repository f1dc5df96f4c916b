#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/text/TextUtil.h"

namespace RavuvEvora::Tarsk {

// Key rules shared by every remote-variable store.
struct DvrKeys {
    // The legacy type prefixes that older keys carry.
    static constexpr std::array<std::string_view, 4> LegacyPrefixes{"B_", "I_", "S_", "F_"};

    // Drops a legacy prefix: a key of two or more characters whose second character is '_'
    // and whose first is B, I, F or S in either case loses its first two characters.
    static std::string_view WithoutLegacyPrefix(std::string_view key);
    // A key in invariant upper case, held on the stack when short and plain ASCII (the usual
    // lookups allocate nothing).
    class FoldedKey {
    public:
        explicit FoldedKey(std::string_view key);
        std::string_view View() const { return m_long.empty() ? std::string_view(m_short.data(), m_size) : m_long; }

    private:
        std::array<char, 64> m_short{};
        size_t m_size = 0;
        std::string m_long;
    };

    // Orders keys without regard to case (invariant culture).
    using CaseInsensitiveLess = platform::LessIgnoreCaseInvariant;
};

}  // namespace RavuvEvora::Tarsk
