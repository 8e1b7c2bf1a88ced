#include "LUT/Snapshot/LegacyLUTSnapshotContent.h"

#include <array>
#include <openssl/evp.h>

namespace LegacyLUTSnapshotContent {

std::optional<std::string> sha256Hex(std::span<const std::uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != 32) {
        return std::nullopt;
    }
    constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(digits[digest[i] >> 4]);
        hex.push_back(digits[digest[i] & 0x0F]);
    }
    return hex;
}

} // namespace LegacyLUTSnapshotContent
