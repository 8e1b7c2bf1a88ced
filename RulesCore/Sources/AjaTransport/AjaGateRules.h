#pragma once
// What the capture card start-up gates share: the "none" codes, the 30 s deadline, source
// validity and the saturating observation counter.

#include <RulesCore/qm_core_aja_transport.h>
#include <cstdint>

namespace qm_core_detail::aja {

constexpr std::uint32_t noSource = QM_CORE_NTV2_INPUT_SOURCE_NONE;
constexpr std::uint32_t noFormat = QM_CORE_NTV2_VIDEO_FORMAT_NONE;

// Settling needs this many consecutive exact observations of one format.
constexpr std::uint32_t settleObservations = 6;

// More than 29,999 ms since the start; a start below 0 or a clock that went backwards never expires.
constexpr bool deadlinePassed(std::int64_t startedAt, std::int64_t now) {
    return startedAt >= 0 && now >= startedAt && now - startedAt > 29999;
}

constexpr bool sourceInRange(std::uint32_t source) {
    return source <= QM_CORE_NTV2_INPUT_SOURCE_LAST_INPUT;
}

// The authority's own claim, checked against the range it claims.
constexpr bool authoritySourceIsValid(const QMCoreAJAInputFormatAuthority& authority) {
    return authority.sourceValid != 0 && sourceInRange(authority.source);
}

// Counters stay within the signed 32-bit range that the gates keep them in.
constexpr std::uint32_t incrementSaturating(std::uint32_t count) {
    constexpr std::uint32_t largest = INT32_MAX;
    return count >= largest ? largest : count + 1;
}

// What a missing authority means: nothing proven and no signal.
constexpr QMCoreAJAInputFormatAuthority noAuthority{0, noSource, 0, noFormat, 0, 0, 0, 0};

inline QMCoreAJAInputFormatAuthority authorityOrNone(const QMCoreAJAInputFormatAuthority* authority) {
    return authority != nullptr ? *authority : noAuthority;
}

} // namespace qm_core_detail::aja
