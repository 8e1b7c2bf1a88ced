#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Recording/RecordFlagEvidence.h>

namespace {

// A count in a 16-bit field: negative counts as 0, 65535 and above saturate at 0xFFFF.
std::uint64_t saturated16(std::int64_t value) {
    if (value < 0) {
        return 0;
    }
    return value >= 0xFFFF ? 0xFFFFU : static_cast<std::uint64_t>(value);
}

} // namespace

std::int64_t QMRecordFlagEvidenceWord(std::int32_t rail, bool evidenceSeen,
                                      const QMRecordFlagPacketDropoutLatch& latch, std::int64_t graceFrames) {
    std::uint64_t word = static_cast<std::uint64_t>(static_cast<std::uint32_t>(rail)) & 0xFU;
    const bool dropout = latch.latched && latch.inDropout;
    if (evidenceSeen) {
        word |= 1U << 4;
    }
    if (latch.latched) {
        word |= 1U << 5;
    }
    if (dropout) {
        word |= 1U << 6;
    }
    if (dropout && latch.handedOver) {
        word |= 1U << 7;
    }
    if (latch.noStop) {
        word |= 1U << 8;
    }
    word |= saturated16(latch.dropoutEpisodes) << 16;
    word |= saturated16(graceFrames) << 32;
    return static_cast<std::int64_t>(word);
}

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

RecordFlagEvidenceState RecordFlagEvidenceState::fromNativeValue(std::int64_t word) {
    const auto bits = static_cast<std::uint64_t>(word);
    RecordFlagEvidenceState state;
    state.edge = RecordFlagEdgeEvidence::fromNativeValue(word);
    state.dropoutEpisodes = static_cast<std::int64_t>((bits >> 16) & 0xFFFFU);
    state.graceFrames = static_cast<std::int64_t>((bits >> 32) & 0xFFFFU);
    return state;
}

std::size_t
std::hash<RecordFlagEvidenceState>::operator()(const RecordFlagEvidenceState& state) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, state.edge);
    settings_field_hashing::combine(seed, state.dropoutEpisodes);
    settings_field_hashing::combine(seed, state.graceFrames);
    return seed;
}
