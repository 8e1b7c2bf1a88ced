#pragma once
// The record-flag evidence word the capture devices deliver with every record-flag edge and
// evidence poll: its packing (the engine's record-flag detectors call it) and its two readings,
// the edge evidence and the polled evidence state.
// Plain values and pure functions: copy them freely; call from any thread.

#include <QMSettings/Recording/AutoRecordTriggerMode.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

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

// The engine's evidence behind one record-flag reading, decoded from the signed 64-bit evidence
// word it delivers with every record-flag edge: which rail decided, whether camera REC evidence
// has been seen at all, and the state of the camera status packet's dropout tracking. It lets a
// "not recording" reading be told apart from "no evidence yet".
struct RecordFlagEvidenceState;

struct RecordFlagEdgeEvidence {
    class Rail {
    public:
        // The raw values are the rail codes of the evidence word.
        enum Value : std::int32_t {
            none = 0,
            cameraStatusPacket = 1,
            timecodeUserBits = 2,
            sdkRecordTrigger = 3,
            packetAbsence = 4,
        };

        constexpr Rail(Value value) : value_(value) {}

        // 0 to 4 name a rail; any other integer gives none (no rail, which differs from Rail::none).
        static constexpr std::optional<Rail> fromRawValue(std::int64_t rawValue) {
            if (rawValue < none || rawValue > packetAbsence) {
                return std::nullopt;
            }
            return Rail(static_cast<Value>(rawValue));
        }

        static constexpr std::array<Rail, 5> allCases() {
            return {none, cameraStatusPacket, timecodeUserBits, sdkRecordTrigger, packetAbsence};
        }

        constexpr Value value() const { return value_; }
        constexpr std::int32_t rawValue() const { return value_; }
        // "none", "camera-status-packet", "timecode-user-bits", "sdk-record-trigger", "packet-absence".
        std::string_view diagnosticToken() const;

        friend constexpr bool operator==(Rail, Rail) = default;

    private:
        Value value_;
    };

    // Absent when the word carried no valid rail.
    std::optional<Rail> rail;
    bool recordEvidenceSeen = false;
    bool packetLatched = false;
    bool packetDropout = false;
    bool packetDropoutHandedOver = false;
    bool packetDropoutNoStop = false;

    // Bits 0-3 the rail (5 and above: no rail), bit 4 evidence seen, bit 5 packet latched, bit 6
    // dropout, bit 7 handed over, bit 8 no-stop; every other bit is ignored.
    static RecordFlagEdgeEvidence fromNativeValue(std::int64_t word);

    // A low reading on a timecode rail (user bits or SDK flag) before any camera REC evidence.
    bool isUnconfirmedTimecodeRailLow() const;

    // Whether a low (not recording) reading is not a confirmed STBY: the flag is low, the trigger
    // is recordFlag, the edge is an unconfirmed timecode-rail low, and the polled state has not
    // confirmed the state through the camera status packet.
    static bool isUnconfirmedLow(bool isActive, AutoRecordTriggerMode trigger,
                                 const std::optional<RecordFlagEdgeEvidence>& edgeEvidence,
                                 const std::optional<RecordFlagEvidenceState>& polledState);

    friend bool operator==(const RecordFlagEdgeEvidence&, const RecordFlagEdgeEvidence&) = default;
};

template <> struct std::hash<RecordFlagEdgeEvidence::Rail> {
    std::size_t operator()(RecordFlagEdgeEvidence::Rail rail) const noexcept {
        return std::hash<std::int32_t>{}(rail.value());
    }
};

template <> struct std::hash<RecordFlagEdgeEvidence> {
    std::size_t operator()(const RecordFlagEdgeEvidence& evidence) const noexcept;
};

// A device's polled record-flag evidence: the edge evidence plus how many camera status packet
// dropouts this capture has had and the dropout grace, in frames, the device applies. Decoded from
// the same 64-bit word as the edge evidence.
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
