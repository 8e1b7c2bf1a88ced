#pragma once
// The packing of the record-flag evidence word that the capture devices deliver with every
// record-flag edge and evidence poll, and that RecordFlagEdgeEvidence / RecordFlagEvidenceState
// decode. The engine's record-flag detectors call it; it sits beside its decoder until the engine
// modules exist. Pure; any thread.

#include <cstdint>

// The camera status packet's dropout tracking of one capture.
struct QMRecordFlagPacketDropoutLatch {
    // The camera status packet has been seen in this capture.
    bool latched = false;
    // The latched packet is currently missing.
    bool inDropout = false;
    // The dropout has outlasted the grace and the timecode flag rails decide.
    bool handedOver = false;
    // The dropout policy noStop is in force.
    bool noStop = false;
    std::int64_t dropoutEpisodes = 0;
};

// Bits 0-3 the rail (only its low four bits are kept), bit 4 evidence seen, bit 5 latched, bit 6
// latched and in dropout, bit 7 latched, in dropout and handed over, bit 8 no-stop, bits 16-31 the
// dropout episodes (0xFFFF from 65535 on, 0 when negative), bits 32-47 the grace frames (0xFFFF
// from 65535 on, 0 when negative); all other bits zero.
std::int64_t QMRecordFlagEvidenceWord(std::int32_t rail, bool evidenceSeen,
                                      const QMRecordFlagPacketDropoutLatch& latch, std::int64_t graceFrames);
