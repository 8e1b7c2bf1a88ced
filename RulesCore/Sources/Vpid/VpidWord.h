#pragma once
// Reading the packed ST 352 payload word: validity, standard, transfer and colorimetry fields.

#include <RulesCore/qm_core_vpid.h>
#include <cstdint>

namespace qm_core_detail::vpid {

inline bool wordIsValid(std::uint32_t word) {
    return (word & 0x80000000u) != 0;
}

inline std::uint32_t standardCode(std::uint32_t word) {
    return word >> 24;
}

inline bool usesAlternateColorimetryBits(std::uint32_t standard) {
    return standard == 0x85 || standard == 0x87 || standard == 0x8A || standard == 0x96 || standard == 0x98;
}

inline std::uint32_t transferField(std::uint32_t word) {
    return (word >> 20) & 0x3u;
}

// Bits 13-12, or bit 12 (low) and bit 15 (high) for the standards that moved the high bit.
inline std::uint32_t colorimetryField(std::uint32_t word) {
    if (usesAlternateColorimetryBits(standardCode(word))) {
        return ((word >> 12) & 0x1u) | (((word >> 15) & 0x1u) << 1);
    }
    return (word >> 12) & 0x3u;
}

inline std::uint32_t transferFromField(std::uint32_t field) {
    switch (field) {
    case 0:
        return QM_CORE_SIGNAL_TRANSFER_SDR;
    case 1:
        return QM_CORE_SIGNAL_TRANSFER_HLG;
    case 2:
        return QM_CORE_SIGNAL_TRANSFER_PQ;
    default:
        return QM_CORE_SIGNAL_TRANSFER_UNSPECIFIED;
    }
}

inline std::uint32_t colorimetryFromField(std::uint32_t field) {
    switch (field) {
    case 0:
        return QM_CORE_SIGNAL_COLORIMETRY_REC709;
    case 2:
        return QM_CORE_SIGNAL_COLORIMETRY_REC2020;
    default:
        return QM_CORE_SIGNAL_COLORIMETRY_UNSPECIFIED;
    }
}

inline QMCoreVPIDDecode decodeWord(std::uint32_t word) {
    QMCoreVPIDDecode decoded{};
    decoded.word = word;
    if (!wordIsValid(word)) {
        return decoded;
    }
    decoded.valid = 1;
    decoded.transfer = transferFromField(transferField(word));
    decoded.colorimetry = colorimetryFromField(colorimetryField(word));
    return decoded;
}

} // namespace qm_core_detail::vpid
