#include "sdk/foundation/Tarsk/DvrKeys.h"

#include <algorithm>

namespace RavuvEvora::Tarsk {
namespace {
constexpr char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string_view DvrKeys::WithoutLegacyPrefix(std::string_view key) {
    if (key.size() < 2 || key[1] != '_') return key;
    switch (Fold(key[0])) {
        case 'B':
        case 'I':
        case 'F':
        case 'S': return key.substr(2);
        default: return key;
    }
}

std::string DvrKeys::ToUpperInvariant(std::string_view key) {
    std::string out(key);
    std::transform(out.begin(), out.end(), out.begin(), Fold);
    return out;
}

DvrKeys::FoldedKey::FoldedKey(std::string_view key) {
    if (key.size() <= m_short.size()) {
        std::transform(key.begin(), key.end(), m_short.begin(), Fold);
        m_size = key.size();
    } else {
        m_long = ToUpperInvariant(key);
    }
}

bool DvrKeys::CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(Fold(a[i]));
        auto cb = static_cast<unsigned char>(Fold(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

}  // namespace RavuvEvora::Tarsk
