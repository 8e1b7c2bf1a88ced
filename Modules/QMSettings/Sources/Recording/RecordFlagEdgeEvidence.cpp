#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Recording/RecordFlagEdgeEvidence.h>

namespace {

bool bitIsSet(std::int64_t word, int bit) {
    return ((static_cast<std::uint64_t>(word) >> bit) & 1U) != 0;
}

} // namespace

std::string_view RecordFlagEdgeEvidence::Rail::diagnosticToken() const {
    switch (value_) {
    case none:
        return "none";
    case cameraStatusPacket:
        return "camera-status-packet";
    case timecodeUserBits:
        return "timecode-user-bits";
    case sdkRecordTrigger:
        return "sdk-record-trigger";
    case packetAbsence:
        break;
    }
    return "packet-absence";
}

RecordFlagEdgeEvidence RecordFlagEdgeEvidence::fromNativeValue(std::int64_t word) {
    RecordFlagEdgeEvidence evidence;
    evidence.rail = Rail::fromRawValue(static_cast<std::int64_t>(static_cast<std::uint64_t>(word) & 0xFU));
    evidence.recordEvidenceSeen = bitIsSet(word, 4);
    evidence.packetLatched = bitIsSet(word, 5);
    evidence.packetDropout = bitIsSet(word, 6);
    evidence.packetDropoutHandedOver = bitIsSet(word, 7);
    evidence.packetDropoutNoStop = bitIsSet(word, 8);
    return evidence;
}

bool RecordFlagEdgeEvidence::isUnconfirmedTimecodeRailLow() const {
    if (!rail) {
        return false;
    }
    const bool timecodeRail = *rail == Rail::timecodeUserBits || *rail == Rail::sdkRecordTrigger;
    return timecodeRail && !recordEvidenceSeen;
}

bool RecordFlagEdgeEvidence::isUnconfirmedLow(bool isActive, AutoRecordTriggerMode trigger,
                                              const std::optional<RecordFlagEdgeEvidence>& edgeEvidence,
                                              const std::optional<RecordFlagEvidenceState>& polledState) {
    if (isActive || trigger != AutoRecordTriggerMode::recordFlag) {
        return false;
    }
    if (!edgeEvidence || !edgeEvidence->isUnconfirmedTimecodeRailLow()) {
        return false;
    }
    // A camera status packet that has shown REC evidence confirms the low as a real STBY.
    if (polledState && polledState->edge.recordEvidenceSeen &&
        polledState->edge.rail == Rail::cameraStatusPacket) {
        return false;
    }
    return true;
}

std::size_t
std::hash<RecordFlagEdgeEvidence>::operator()(const RecordFlagEdgeEvidence& evidence) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, evidence.rail);
    settings_field_hashing::combine(seed, evidence.recordEvidenceSeen);
    settings_field_hashing::combine(seed, evidence.packetLatched);
    settings_field_hashing::combine(seed, evidence.packetDropout);
    settings_field_hashing::combine(seed, evidence.packetDropoutHandedOver);
    settings_field_hashing::combine(seed, evidence.packetDropoutNoStop);
    return seed;
}
