#include <QMFoundationKit/QMHexDigit.h>
#include <QMFoundationKit/QMUUID.h>
#include <cerrno>
#include <cstdlib>
#include <sys/random.h>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// Positions of the hyphens in the text form.
constexpr bool isHyphenPosition(std::size_t index) {
    return index == 8 || index == 13 || index == 18 || index == 23;
}

} // namespace

QMUUID QMUUID::random() {
    Bytes bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Without the kernel's random source no identifier can be trusted to be unique.
            std::abort();
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return QMUUID(bytes);
}

std::optional<QMUUID> QMUUID::fromString(std::string_view text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    Bytes bytes{};
    std::size_t byteIndex = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            ++i;
            continue;
        }
        const int high = QMHexDigitValue(text[i]);
        const int low = QMHexDigitValue(text[i + 1]);
        if (high < 0 || low < 0 || isHyphenPosition(i + 1)) {
            return std::nullopt;
        }
        bytes[byteIndex++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    return QMUUID(bytes);
}

std::string QMUUID::uuidString() const {
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        text.push_back(kHexDigits[bytes_[i] >> 4]);
        text.push_back(kHexDigits[bytes_[i] & 0x0F]);
    }
    return text;
}

bool QMUUID::isNil() const {
    for (std::uint8_t byte : bytes_) {
        if (byte != 0) {
            return false;
        }
    }
    return true;
}

std::size_t std::hash<QMUUID>::operator()(const QMUUID& uuid) const noexcept {
    // FNV-1a over the 16 bytes.
    std::uint64_t folded = 0xcbf29ce484222325ULL;
    for (std::uint8_t byte : uuid.bytes()) {
        folded = (folded ^ byte) * 0x100000001b3ULL;
    }
    return static_cast<std::size_t>(folded);
}
