#include "QMLocalizationStringsFile.h"

#include <QMText/QMTextWhitespace.h>
#include <QMText/QMUTF8.h>
#include <algorithm>
#include <cstdint>
#include <set>

namespace {

// A line's own blanks; a vertical tab or form feed is not one.
std::string_view trimmed(std::string_view text) {
    return QMTextTrimBytes(text, " \t\r");
}

std::vector<std::string_view> lines(std::string_view content) {
    std::vector<std::string_view> result;
    while (!content.empty()) {
        const auto end = content.find('\n');
        result.push_back(content.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        content.remove_prefix(end + 1);
    }
    return result;
}

// Reads a quoted string at the start of `rest`, advancing past its closing quote.
QMExpected<std::string, std::string> readQuoted(std::string_view& rest) {
    if (rest.empty() || rest.front() != '"') {
        return QMUnexpected(std::string("expected a quoted string"));
    }
    std::string value;
    std::size_t i = 1;
    while (true) {
        if (i >= rest.size()) {
            return QMUnexpected(std::string("unterminated quoted string"));
        }
        const char c = rest[i];
        if (c == '"') {
            rest.remove_prefix(i + 1);
            return value;
        }
        if (c != '\\') {
            const QMUTF8Decoded decoded = QMUTF8DecodeNext(rest, i);
            if (!decoded.isValid()) {
                return QMUnexpected(std::string("text is not valid UTF-8"));
            }
            const std::size_t length = decoded.length;
            if (length == 1 && static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                return QMUnexpected(std::string("control character in a quoted string"));
            }
            value.append(rest.substr(i, length));
            i += length;
            continue;
        }
        if (i + 1 >= rest.size()) {
            return QMUnexpected(std::string("unterminated escape"));
        }
        const char escaped = rest[i + 1];
        i += 2;
        switch (escaped) {
        case '"':
            value += '"';
            break;
        case '\\':
            value += '\\';
            break;
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        case 'u': {
            const auto close = rest.find('}', i);
            if (i >= rest.size() || rest[i] != '{' || close == std::string_view::npos || close == i + 1 ||
                close - i - 1 > 6) {
                return QMUnexpected(std::string("malformed \\u{...} escape"));
            }
            std::uint32_t codePoint = 0;
            for (std::size_t j = i + 1; j < close; ++j) {
                const char h = rest[j];
                const int digit = (h >= '0' && h <= '9')   ? h - '0'
                                  : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                                  : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                                           : -1;
                if (digit < 0) {
                    return QMUnexpected(std::string("malformed \\u{...} escape"));
                }
                codePoint = codePoint * 16 + static_cast<std::uint32_t>(digit);
            }
            if (codePoint == 0 || !QMUTF8IsScalar(codePoint)) {
                return QMUnexpected(std::string("\\u{...} escape is not a character"));
            }
            QMUTF8Append(value, codePoint);
            i = close + 1;
            break;
        }
        default:
            return QMUnexpected(std::string("unknown escape \\") + escaped);
        }
    }
}

bool isKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
}

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isName(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isNameCharacter);
}

} // namespace

QMExpected<std::vector<QMLocalizationStringsEntry>, QMLocalizationFileError>
QMLocalizationParseStrings(std::string_view content) {
    if (content.starts_with("\xEF\xBB\xBF")) {
        content.remove_prefix(3);
    }
    std::vector<QMLocalizationStringsEntry> entries;
    int lineNumber = 0;
    for (const auto rawLine : lines(content)) {
        ++lineNumber;
        auto fail = [&](std::string message) {
            return QMUnexpected(QMLocalizationFileError{lineNumber, std::move(message)});
        };
        std::string_view rest = trimmed(rawLine);
        if (rest.empty() || rest.starts_with("//")) {
            continue;
        }
        auto key = readQuoted(rest);
        if (!key) {
            return fail("key: " + key.error());
        }
        if (key->empty() || !std::all_of(key->begin(), key->end(), isKeyCharacter)) {
            return fail("key \"" + *key + "\" may hold only letters, digits, '_', '.' and '-'");
        }
        rest = trimmed(rest);
        if (!rest.starts_with("=")) {
            return fail("expected '=' after the key");
        }
        rest = trimmed(rest.substr(1));
        auto text = readQuoted(rest);
        if (!text) {
            return fail("text: " + text.error());
        }
        rest = trimmed(rest);
        if (!rest.starts_with(";")) {
            return fail("expected ';' after the text");
        }
        rest = trimmed(rest.substr(1));
        if (!rest.empty() && !rest.starts_with("//")) {
            return fail("unexpected characters after ';'");
        }
        entries.push_back({std::move(key).value(), std::move(text).value(), lineNumber});
    }
    return entries;
}

QMExpected<std::vector<QMLocalizationManifestSource>, QMLocalizationFileError>
QMLocalizationParseManifest(std::string_view content) {
    std::vector<QMLocalizationManifestSource> sources;
    std::set<std::string, std::less<>> sourceNames;
    std::set<std::string, std::less<>> partNames;
    int lineNumber = 0;
    for (const auto rawLine : lines(content)) {
        ++lineNumber;
        auto fail = [&](std::string message) {
            return QMUnexpected(QMLocalizationFileError{lineNumber, std::move(message)});
        };
        const std::string_view line = trimmed(rawLine);
        if (line.empty() || line.starts_with("#")) {
            continue;
        }
        const auto space = line.find_first_of(" \t");
        if (space == std::string_view::npos) {
            return fail("expected 'source NAME', 'standalone NAME' or 'part NAME'");
        }
        const std::string_view word = line.substr(0, space);
        const std::string_view name = trimmed(line.substr(space));
        if (!isName(name)) {
            return fail("a name holds only letters, digits and '_'");
        }
        if (word == "source" || word == "standalone") {
            if (!sourceNames.insert(std::string(name)).second) {
                return fail("source " + std::string(name) + " is listed twice");
            }
            sources.push_back({std::string(name), word == "source", {}});
            partNames.clear();
        } else if (word == "part") {
            if (sources.empty()) {
                return fail("a part must follow its source");
            }
            if (!partNames.insert(std::string(name)).second) {
                return fail("part " + std::string(name) + " is listed twice");
            }
            sources.back().parts.emplace_back(name);
        } else {
            return fail("unknown word '" + std::string(word) + "'");
        }
    }
    return sources;
}
