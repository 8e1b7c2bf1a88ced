#include "QMLocalizationStringsFile.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace {

std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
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

// Length of the UTF-8 sequence at text[at], or 0 when it is not well formed.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3Fu);
    }
    constexpr std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < minimum[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

void appendUTF8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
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
            const std::size_t length = utf8SequenceLength(rest, i);
            if (length == 0) {
                return QMUnexpected(std::string("text is not valid UTF-8"));
            }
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
            if (codePoint == 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
                return QMUnexpected(std::string("\\u{...} escape is not a character"));
            }
            appendUTF8(value, codePoint);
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
