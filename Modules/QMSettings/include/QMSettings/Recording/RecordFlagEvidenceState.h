#pragma once
// A device's polled record-flag evidence: the edge evidence plus how many camera status packet
// dropouts this capture has had and the dropout grace, in frames, the device applies. Decoded from
// the same 64-bit word as the edge evidence.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMSettings/Recording/RecordFlagEdgeEvidence.h>
#include <cstddef>
#include <cstdint>
#include <functional>

struct RecordFlagEvidenceState {
    RecordFlagEdgeEvidence edge;
    std::int64_t dropoutEpisodes = 0;
    std::int64_t graceFrames = 0;

    // The edge as RecordFlagEdgeEvidence reads it; dropout episodes from bits 16-31 and grace
    // frames from bits 32-47, both unsigned.
    static RecordFlagEvidenceState fromNativeValue(std::int64_t word);

    friend bool operator==(const RecordFlagEvidenceState&, const RecordFlagEvidenceState&) = default;
};

template <> struct std::hash<RecordFlagEvidenceState> {
    std::size_t operator()(const RecordFlagEvidenceState& state) const noexcept;
};
