#pragma once
// The engine's evidence behind one record-flag reading, decoded from the signed 64-bit evidence
// word it delivers with every record-flag edge: which rail decided, whether camera REC evidence
// has been seen at all, and the state of the camera status packet's dropout tracking. It lets a
// "not recording" reading be told apart from "no evidence yet".
// A plain value: copy it freely; every member may be called from any thread.

#include <QMSettings/Recording/AutoRecordTriggerMode.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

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

// The polled state is part of this type's interface; including it here lets callers use
// isUnconfirmedLow with this header alone.
#include <QMSettings/Recording/RecordFlagEvidenceState.h>
