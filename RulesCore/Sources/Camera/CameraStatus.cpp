// A camera's REC state from its small status packets, and the T-stop plausibility check.

#include <RulesCore/qm_core_camera.h>
#include <cmath>

namespace {

constexpr uint8_t statusDid = 0x52;
constexpr uint8_t recordPacketSdid = 0x4D;
constexpr size_t recordPacketLength = 11;
constexpr uint8_t tallyPacketSdid = 0x51;
constexpr size_t tallyPacketLength = 8;

constexpr uint8_t recordSeen = 1u << 0;
constexpr uint8_t recordFlag = 1u << 1;
constexpr uint8_t tallySeen = 1u << 2;
constexpr uint8_t tallyFlag = 1u << 3;

} // namespace

extern "C" uint8_t qm_core_camera_status_step(uint8_t state, uint8_t did, uint8_t sdid, size_t length,
                                              uint8_t first_byte, uint8_t last_byte) {
    if (did != statusDid) {
        return state;
    }
    if (sdid == recordPacketSdid && length == recordPacketLength && (state & recordSeen) == 0) {
        const bool recording = (last_byte & 0x03) != 0;
        return static_cast<uint8_t>(state | recordSeen | (recording ? recordFlag : 0));
    }
    if (sdid == tallyPacketSdid && length == tallyPacketLength && (state & tallySeen) == 0) {
        const bool recording = ((first_byte >> 5) & 0x03) == 0x01;
        return static_cast<uint8_t>(state | tallySeen | (recording ? tallyFlag : 0));
    }
    return state;
}

extern "C" qm_core_bool qm_core_camera_status_recording(uint8_t state) {
    // The REC packet is the camera's own word; the tally only stands in when it is missing.
    if ((state & recordSeen) != 0) {
        return (state & recordFlag) != 0 ? 1 : 0;
    }
    return (state & tallyFlag) != 0 ? 1 : 0;
}

extern "C" qm_core_bool qm_core_camera_tstop_valid(double tstop) {
    return (std::isfinite(tstop) && tstop >= 0.5 && tstop <= 64.0) ? 1 : 0;
}
