/*
 * Strips type prefixes from remote-variable keys and folds case, so that different spellings meet
 * in one entry.
 */
#include "sdk/foundation/Tarsk/DvrKeys.h"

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
    if (key.size() <= m_short.size()) {
        char* out = m_short.data();
        size_t n = 0;
        for (; n < key.size() && static_cast<unsigned char>(key[n]) < 0x80; ++n) out[n] = platform::ToUpperAscii(key[n]);
        if (n == key.size()) {
            m_size = n;
            return;
        }
    }
    // Reached for keys over 64 bytes or with a non-ASCII byte; a non-empty m_long makes View
    // ignore m_short.
    m_long = platform::ToUpperInvariant(key);
}

}  // namespace RavuvEvora::Tarsk
