#include "Reports/XmlText.h"

#include "Shared/Utf8.h"
#include "Shared/XmlCharacter.h"

#include <QMText/QMTextWhitespace.h>
#include <cstdint>
#include <cstring>

namespace qm_core_detail::report {
namespace {

constexpr std::size_t kMaximumAttributeBytes = 65536;

// White space and the zero-width space; line breaks only in the strict mode.
bool isInvisible(std::uint32_t scalar, VisibleMode mode) {
    if (QMTextIsUnicodeLineBreak(scalar)) {
        return mode == VisibleMode::strict;
    }
    return QMTextIsUnicodeSpaceOrTab(scalar) || scalar == 0x200B;
}

// Markup characters are escaped whatever the mask says: one under a combining mark is still the
// byte an XML parser reads, and left bare it would end the attribute or open a reference.
const char* escapeOf(std::uint8_t byte) {
    switch (byte) {
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return nullptr;
    }
}

} // namespace

bool hasVisibleCharacter(TextView text, VisibleMode mode) {
    std::size_t i = 0;
    while (i < text.length) {
        const Utf8Scalar character = decodeUtf8Scalar(text.bytes, text.length, i);
        if (character.length == 0) {
            return false;
        }
        if (!isInvisible(character.value, mode)) {
            return true;
        }
        i += character.length;
    }
    return false;
}

bool putXmlAttributeText(ReportWriter& writer, const char* prefix, TextView text) {
    std::size_t kept = std::strlen(prefix);
    if (kept > kMaximumAttributeBytes) {
        writer.fail();
        return false;
    }
    writer.putText(prefix);
    std::size_t i = 0;
    while (i < text.length) {
        const Utf8Scalar character = decodeUtf8Scalar(text.bytes, text.length, i);
        if (character.length == 0) {
            writer.fail();
            return false;
        }
        if (isXmlCharacter(character.value)) {
            kept += character.length;
            if (kept > kMaximumAttributeBytes) {
                writer.fail();
                return false;
            }
            if (const char* escape = character.length == 1 ? escapeOf(text[i]) : nullptr) {
                writer.putText(escape);
            } else {
                writer.put(text.bytes + i, character.length);
            }
        }
        i += character.length;
    }
    return true;
}

} // namespace qm_core_detail::report
