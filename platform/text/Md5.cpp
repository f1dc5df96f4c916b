/*
 * Computes MD5 digests through OpenSSL's one-shot EVP call and writes them as hexadecimal text.
 */
#include "platform/text/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace platform {

Md5::Digest Md5::Hash(const uint8_t* data, size_t size) {
    Digest digest{};
    unsigned int length = 0;
    // EVP_Digest returns 1 on success; the length must also fill the 16-byte array.
    if (EVP_Digest(data, size, digest.data(), &length, EVP_md5(), nullptr) != 1 || length != digest.size()) {
        throw std::runtime_error("MD5 digest failed");
    }
    return digest;
}

std::string Md5::ToHex(const Digest& digest) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (uint8_t b : digest) {
        // The high half goes first and zeros are kept, so 0x0A gives "0a" and the text has 32
        // digits.
        out += hex[b >> 4];
        out += hex[b & 0x0F];
    }
    return out;
}

}  // namespace platform
