#include "MirelvastSingleInstanceLockText.h"

#include <cstring>

namespace MirelvastSingleInstanceLockText {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return byte >= low && byte <= high;
}

bool isWhiteSpaceOrNewline(char32_t scalar) {
    return (scalar >= 0x09 && scalar <= 0x0D) || scalar == 0x20 || scalar == 0x85 || scalar == 0xA0 ||
           scalar == 0x1680 || (scalar >= 0x2000 && scalar <= 0x200A) || scalar == 0x2028 ||
           scalar == 0x2029 || scalar == 0x202F || scalar == 0x205F || scalar == 0x3000;
}

bool isNewline(char32_t scalar) {
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

} // namespace

std::u32string decodeUTF8(std::string_view bytes, bool* sawIllFormed) {
    std::u32string scalars;
    scalars.reserve(bytes.size());
    bool illFormed = false;
    std::size_t index = 0;
    while (index < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[index]);
        if (lead < 0x80) {
            scalars.push_back(lead);
            ++index;
            continue;
        }
        // The accepted range of the second byte depends on the lead (no overlong forms, no
        // surrogates, nothing above U+10FFFF); later bytes are plain continuations.
        std::size_t length = 0;
        unsigned char secondLow = 0x80;
        unsigned char secondHigh = 0xBF;
        char32_t value = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            secondLow = lead == 0xE0 ? 0xA0 : 0x80;
            secondHigh = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            secondLow = lead == 0xF0 ? 0x90 : 0x80;
            secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
        }
        if (length == 0) {
            scalars.push_back(kReplacement);
            illFormed = true;
            ++index;
            continue;
        }
        std::size_t consumed = 1;
        while (consumed < length && index + consumed < bytes.size()) {
            const auto byte = static_cast<unsigned char>(bytes[index + consumed]);
            const bool valid =
                consumed == 1 ? isContinuation(byte, secondLow, secondHigh) : isContinuation(byte);
            if (!valid) {
                break;
            }
            value = (value << 6) | (byte & 0x3F);
            ++consumed;
        }
        if (consumed == length) {
            scalars.push_back(value);
        } else {
            scalars.push_back(kReplacement);
            illFormed = true;
        }
        index += consumed;
    }
    if (sawIllFormed != nullptr) {
        *sawIllFormed = illFormed;
    }
    return scalars;
}

std::string encodeUTF8(std::u32string_view scalars) {
    std::string bytes;
    bytes.reserve(scalars.size());
    for (const char32_t scalar : scalars) {
        if (scalar < 0x80) {
            bytes.push_back(static_cast<char>(scalar));
        } else if (scalar < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
        } else if (scalar < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
        }
    }
    return bytes;
}

bool isSafeBundleIdentifier(std::string_view identifier) {
    bool illFormed = false;
    const std::u32string scalars = decodeUTF8(identifier, &illFormed);
    // "." and ".." pass the character rule but would put the lock folder outside the base folder.
    if (illFormed || scalars.empty() || identifier == "." || identifier == "..") {
        return false;
    }
    std::size_t characters = 0;
    for (std::size_t index = 0; index < scalars.size(); ++index) {
        const char32_t scalar = scalars[index];
        if (!isLetterMarkOrNumber(scalar) && scalar != U'.' && scalar != U'-' && scalar != U'_') {
            return false;
        }
        // A mark extends the character before it; only a leading mark stands alone.
        if (index == 0 || !isMark(scalar)) {
            ++characters;
        }
    }
    return characters <= 255;
}

std::string cleanedDiagnostic(std::string_view bytes) {
    const std::u32string scalars = decodeUTF8(bytes);
    std::size_t first = 0;
    std::size_t end = scalars.size();
    while (first < end && isWhiteSpaceOrNewline(scalars[first])) {
        ++first;
    }
    while (end > first && isWhiteSpaceOrNewline(scalars[end - 1])) {
        --end;
    }
    return encodeUTF8(std::u32string_view(scalars).substr(first, end - first));
}

std::optional<std::int32_t> parsePID(std::string_view text) {
    const std::u32string scalars = decodeUTF8(text);
    std::size_t start = 0;
    while (start < scalars.size()) {
        std::size_t end = start;
        while (end < scalars.size() && !isNewline(scalars[end])) {
            ++end;
        }
        const std::u32string_view line = std::u32string_view(scalars).substr(start, end - start);
        start = end + 1;
        if (!line.starts_with(U"pid=")) {
            continue;
        }
        std::u32string_view rest = line.substr(4);
        bool negative = false;
        if (!rest.empty() && (rest.front() == U'+' || rest.front() == U'-')) {
            negative = rest.front() == U'-';
            rest.remove_prefix(1);
        }
        if (rest.empty()) {
            return std::nullopt;
        }
        std::int64_t magnitude = 0;
        for (const char32_t digit : rest) {
            if (digit < U'0' || digit > U'9') {
                return std::nullopt;
            }
            magnitude = magnitude * 10 + (digit - U'0');
            if (magnitude > std::int64_t{2147483648}) {
                return std::nullopt;
            }
        }
        const std::int64_t value = negative ? -magnitude : magnitude;
        if (value > std::int64_t{2147483647}) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }
    return std::nullopt;
}

std::string errorMessage(int errnoValue) {
    // The English description, independent of the process's locale.
    if (const char* description = ::strerrordesc_np(errnoValue); description != nullptr) {
        return description;
    }
    return "Unknown error " + std::to_string(errnoValue);
}

std::string errorDescription(int errnoValue) {
    return errorMessage(errnoValue) + " (errno " + std::to_string(errnoValue) + ")";
}

} // namespace MirelvastSingleInstanceLockText
