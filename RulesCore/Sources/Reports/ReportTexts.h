#pragma once
// Checks and access for the text table (and its parallel mask table) that every report document
// receives. Records refer to texts by 32-bit index; every index is checked before any emission.

#include "Shared/ByteString.h"

#include <RulesCore/qm_core_report.h>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace qm_core_detail::report {

inline constexpr std::size_t kMaximumTableCount = std::size_t{1} << 32;

struct TextView {
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;

    bool empty() const { return length == 0; }
    std::uint8_t operator[](std::size_t i) const { return bytes[i]; }
};

// A table entry is usable when its length is not negative and bytes are there for a non-empty text.
inline bool textEntryIsValid(const QMCoreReportText& text) {
    return text.length >= 0 && (text.length == 0 || text.bytes != nullptr);
}

inline TextView viewOf(const QMCoreReportText& text) {
    return TextView{text.bytes, static_cast<std::size_t>(text.length)};
}

inline bool textsAreValid(const QMCoreReportText* texts, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!textEntryIsValid(texts[i])) {
            return false;
        }
    }
    return true;
}

// Sum of all text lengths within the signed range (entries already checked as valid).
inline bool textLengthsFitSigned(const QMCoreReportText* texts, std::size_t count) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += static_cast<std::uint64_t>(texts[i].length);
        if (sum > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return false;
        }
    }
    return true;
}

inline bool indicesAreBelow(const std::uint32_t* indices, std::size_t count, std::size_t limit) {
    for (std::size_t i = 0; i < count; ++i) {
        if (indices[i] >= limit) {
            return false;
        }
    }
    return true;
}

inline bool sameBytes(TextView a, TextView b) {
    return bytesEqual(a.bytes, a.length, b.bytes, b.length);
}

} // namespace qm_core_detail::report
