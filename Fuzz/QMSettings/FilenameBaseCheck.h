#pragma once
// The promise every recording file name base keeps, checked on its own decoder: well-formed UTF-8
// with no control character (below U+0020, U+007F to U+009F, U+2028, U+2029) and no "/" or "\",
// neither empty nor "." nor "..", and room left for "_REH", "_9999", "." and the extension within
// the file-name limit.
#include <QMSettings/Destination/Destination.h>
#include <cstddef>
#include <string_view>

namespace filename_base_check {

inline bool usable(std::string_view base, std::string_view extension) {
    if (base.empty() || base == "." || base == "..") {
        return false;
    }
    if (base.size() + std::string_view("_REH_9999.").size() + extension.size() >
        Destination::maximumFileNameBytes) {
        return false;
    }
    for (std::size_t offset = 0; offset < base.size();) {
        const auto lead = static_cast<unsigned char>(base[offset]);
        std::size_t length = 1;
        char32_t scalar = lead;
        char32_t smallest = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            smallest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            smallest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            smallest = 0x10000;
        } else if (lead >= 0x80) {
            return false;
        }
        if (length > 1) {
            scalar = lead & (0x7F >> length);
        }
        if (offset + length > base.size()) {
            return false;
        }
        for (std::size_t index = 1; index < length; ++index) {
            const auto next = static_cast<unsigned char>(base[offset + index]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            scalar = (scalar << 6) | (next & 0x3F);
        }
        if (scalar < smallest || scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) {
            return false;
        }
        if (scalar < 0x20 || (scalar >= 0x7F && scalar <= 0x9F) || scalar == 0x2028 || scalar == 0x2029 ||
            scalar == '/' || scalar == '\\') {
            return false;
        }
        offset += length;
    }
    return true;
}

} // namespace filename_base_check
