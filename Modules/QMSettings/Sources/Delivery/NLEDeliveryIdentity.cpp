#include <QMSettings/Delivery/NLEDeliveryIdentity.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <openssl/evp.h>

namespace {

void appendJSONString(std::string& out, std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += kHexDigits[byte >> 4];
                out += kHexDigits[byte & 0x0F];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

} // namespace

std::string NLEDeliveryIdentity::encodedParts(const std::vector<std::string>& parts) {
    std::string encoded = "[";
    bool first = true;
    for (const std::string& part : parts) {
        if (!first) {
            encoded += ',';
        }
        first = false;
        appendJSONString(encoded, part);
    }
    encoded += ']';
    return encoded;
}

std::string NLEDeliveryIdentity::digest(const std::vector<std::string>& parts) {
    const std::string encoded = encodedParts(parts);
    std::array<unsigned char, EVP_MAX_MD_SIZE> hash{};
    unsigned int hashLength = 0;
    if (EVP_Digest(encoded.data(), encoded.size(), hash.data(), &hashLength, EVP_sha256(), nullptr) != 1 ||
        hashLength != 32) {
        // SHA-256 over memory fails only when libcrypto itself is broken; an identity that is not
        // the digest would silently merge or split delivery routes, so stop here.
        std::fputs("[QMSettings] SHA-256 is unavailable from libcrypto\n", stderr);
        std::abort();
    }
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    for (unsigned int index = 0; index < hashLength; ++index) {
        hex += kHexDigits[hash[index] >> 4];
        hex += kHexDigits[hash[index] & 0x0F];
    }
    return hex;
}
