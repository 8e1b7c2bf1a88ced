#include "MirelvastSingleInstanceLockText.h"

#include <QMText/QMTextWhitespace.h>
#include <QMText/QMUTF8.h>
#include <cstring>

namespace MirelvastSingleInstanceLockText {

std::u32string decodeUTF8(std::string_view bytes, bool* sawIllFormed) {
    std::u32string scalars;
    scalars.reserve(bytes.size());
    bool illFormed = false;
    for (std::size_t index = 0; index < bytes.size();) {
        const QMUTF8Decoded decoded = QMUTF8DecodeNext(bytes, index);
        scalars.push_back(decoded.scalar);
        illFormed = illFormed || !decoded.isValid();
        index += decoded.length;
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
        QMUTF8Append(bytes, scalar);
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
    return QMUTF8Repaired(QMTextTrimUnicodeWhitespace(bytes));
}

std::optional<std::int32_t> parsePID(std::string_view text) {
    const std::u32string scalars = decodeUTF8(text);
    std::size_t start = 0;
    while (start < scalars.size()) {
        std::size_t end = start;
        while (end < scalars.size() && !QMTextIsUnicodeLineBreak(scalars[end])) {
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
