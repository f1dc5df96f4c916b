#include "sdk/foundation/Tarsk/DvrKeys.h"

#include <algorithm>

namespace RavuvEvora::Tarsk {

std::string_view DvrKeys::WithoutLegacyPrefix(std::string_view key) {
    if (key.size() < 2 || key[1] != '_') return key;
    switch (platform::ToUpperAscii(key[0])) {
        case 'B':
        case 'I':
        case 'F':
        case 'S': return key.substr(2);
        default: return key;
    }
}

DvrKeys::FoldedKey::FoldedKey(std::string_view key) {
    const bool ascii = std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && key.size() <= m_short.size()) {
        std::transform(key.begin(), key.end(), m_short.begin(), platform::ToUpperAscii);
        m_size = key.size();
    } else {
        m_long = platform::ToUpperInvariant(key);
    }
}

}  // namespace RavuvEvora::Tarsk
