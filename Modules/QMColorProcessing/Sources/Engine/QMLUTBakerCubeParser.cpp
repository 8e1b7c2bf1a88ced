#include "LUTCubeText.h"

#include <QMColorProcessing/QMLUTBaker.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <optional>

namespace {

// The POSIX locale for number parsing, whatever the process's locale; made once, never freed.
locale_t posixLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool isSeparator(char character) {
    return character == ' ' || character == '\t' || character == '\r' || character == '\v' ||
           character == '\f';
}

std::vector<std::string_view> tokens(std::string_view line) {
    std::vector<std::string_view> found;
    std::size_t index = 0;
    while (index < line.size()) {
        while (index < line.size() && isSeparator(line[index])) {
            ++index;
        }
        const std::size_t start = index;
        while (index < line.size() && !isSeparator(line[index])) {
            ++index;
        }
        if (index > start) {
            found.push_back(line.substr(start, index - start));
        }
    }
    return found;
}

// A whole token as a finite 32-bit float, without overflow or underflow.
std::optional<float> number(std::string_view token) {
    const std::string text(token);
    char* end = nullptr;
    errno = 0;
    const float value = strtof_l(text.c_str(), &end, posixLocale());
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool parseLines(std::string_view text, int& size, std::vector<float>& entries) {
    bool domainMinSeen = false;
    bool domainMaxSeen = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (const std::size_t comment = line.find('#'); comment != std::string_view::npos) {
            line = line.substr(0, comment);
        }
        const auto parts = tokens(line);
        if (parts.empty()) {
            continue;
        }
        const std::string keyword = LUTCubeText::upperCased(parts[0]);
        if (keyword == "TITLE") {
            continue;
        }
        if (keyword == "DOMAIN_MIN" || keyword == "DOMAIN_MAX") {
            const bool isMin = keyword == "DOMAIN_MIN";
            bool& seen = isMin ? domainMinSeen : domainMaxSeen;
            if (parts.size() != 4 || seen) {
                return false;
            }
            const float expected = isMin ? 0.0f : 1.0f;
            for (std::size_t index = 1; index < 4; ++index) {
                const auto value = number(parts[index]);
                if (!value || !(std::fabs(*value - expected) <= 1e-6f)) {
                    return false;
                }
            }
            seen = true;
            continue;
        }
        if (keyword == "LUT_1D_SIZE") {
            return false;
        }
        if (keyword == "LUT_3D_SIZE") {
            if (size != 0 || parts.size() != 2) {
                return false;
            }
            const auto declared = LUTCubeText::integer(parts[1]);
            if (!declared || *declared < 2 || *declared > 256) {
                return false;
            }
            size = static_cast<int>(*declared);
            entries.reserve(static_cast<std::size_t>(size) * size * size * 3);
            continue;
        }
        if (size == 0 || parts.size() != 3) {
            return false;
        }
        if (entries.size() >= static_cast<std::size_t>(size) * size * size * 3) {
            return false; // more rows than the lattice holds
        }
        for (const std::string_view token : parts) {
            const auto value = number(token);
            if (!value) {
                return false;
            }
            entries.push_back(std::clamp(*value, 0.0f, 1.0f));
        }
    }
    return size != 0 && entries.size() == static_cast<std::size_t>(size) * size * size * 3;
}

} // namespace

bool QMLUTBaker::parseCubeText(std::string_view text, int& size, std::vector<float>& entries) {
    size = 0;
    entries.clear();
    if (parseLines(text, size, entries)) {
        return true;
    }
    size = 0;
    entries.clear();
    return false;
}
