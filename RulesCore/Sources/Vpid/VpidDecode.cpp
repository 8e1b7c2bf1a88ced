// Decoding a VPID into signal description codes.

#include "Vpid/VpidWord.h"

#include <RulesCore/qm_core_vpid.h>

using namespace qm_core_detail;

extern "C" QMCoreVPIDDecode qm_core_vpid_decode_bytes(uint8_t byte1, uint8_t byte2, uint8_t byte3,
                                                      uint8_t byte4) {
    const std::uint32_t word = (static_cast<std::uint32_t>(byte1) << 24) |
                               (static_cast<std::uint32_t>(byte2) << 16) |
                               (static_cast<std::uint32_t>(byte3) << 8) | static_cast<std::uint32_t>(byte4);
    return vpid::decodeWord(word);
}

extern "C" QMCoreVPIDDecode qm_core_vpid_decode_word(uint32_t word) {
    return vpid::decodeWord(word);
}

extern "C" qm_core_bool qm_core_vpid_word_is_valid(uint32_t word) {
    return vpid::wordIsValid(word);
}

extern "C" uint32_t qm_core_vpid_standard_code(uint32_t word) {
    return vpid::standardCode(word);
}

extern "C" qm_core_bool qm_core_vpid_standard_uses_alternate_colorimetry_bits(uint32_t standardCode) {
    return vpid::usesAlternateColorimetryBits(standardCode);
}

extern "C" uint32_t qm_core_vpid_signal_transfer(uint32_t word) {
    return vpid::decodeWord(word).transfer;
}

extern "C" uint32_t qm_core_vpid_signal_colorimetry(uint32_t word) {
    return vpid::decodeWord(word).colorimetry;
}
