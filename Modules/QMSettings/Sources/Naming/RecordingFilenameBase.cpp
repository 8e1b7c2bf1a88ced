#include "Naming/RecordingFilenameBase.h"

#include <QMSettings/Naming/NamingRulesUnicode.h>

namespace recording_filename_base {
namespace {

bool isControl(char32_t scalar) {
    return scalar < 0x20 || (scalar >= 0x7F && scalar <= 0x9F) || scalar == 0x2028 || scalar == 0x2029;
}

bool isPathSeparator(char32_t scalar) {
    // "\" separates folders where the media is read on other systems.
    return scalar == U'/' || scalar == U'\\';
}

bool usable(std::string_view base) {
    return !base.empty() && base != "." && base != "..";
}

std::string withSafeCharacters(std::string_view rendered) {
    const std::string text = naming_unicode::repairedUTF8(rendered);
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const naming_unicode::DecodedScalar decoded = naming_unicode::decodeScalar(text, offset);
        if (isControl(decoded.scalar)) {
            safe += '_';
        } else if (isPathSeparator(decoded.scalar)) {
            safe += '-';
        } else {
            safe.append(text, offset, decoded.length);
        }
        offset += decoded.length;
    }
    return safe;
}

// The longest prefix of whole characters within the budget; when that leaves nothing usable (one
// character longer than the budget), the longest prefix of whole scalars.
std::size_t cutWithin(const std::string& text, std::size_t budget) {
    std::size_t end = 0;
    for (std::size_t length : naming_unicode::graphemeClusterLengths(text)) {
        if (end + length > budget) {
            break;
        }
        end += length;
    }
    if (usable(std::string_view(text).substr(0, end))) {
        return end;
    }
    end = 0;
    while (end < text.size()) {
        const std::size_t length = naming_unicode::decodeScalar(text, end).length;
        if (end + length > budget) {
            break;
        }
        end += length;
    }
    return end;
}

} // namespace

std::string made(std::string_view rendered, std::size_t maximumBytes, std::int64_t counter) {
    std::string base = withSafeCharacters(rendered);
    if (base.size() > maximumBytes) {
        base.resize(cutWithin(base, maximumBytes));
    }
    // The name recording gives a take whose template renders nothing.
    return usable(base) ? base : "Untitled_" + std::to_string(counter);
}

} // namespace recording_filename_base
