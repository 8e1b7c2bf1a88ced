#pragma once
// What the input reads of one frame for the camera's record flag, and the narrow face of the record
// flag detector it feeds (the detector that debounces observations into a recording state lives
// with the capture device's start and recording control).
// Observations are plain values made on the DeckLink callback thread; the detector is driven under
// the device's recordingBoundaryMutex, its flags are atomics.

#include <QMDeviceDeckLink/Input/QMTimecode.h>
#include <QMSettings/Recording/RecordFlagEvidence.h>
#include <array>
#include <cstdint>
#include <string>

// The camera-status ancillary packets of one frame: the frame-status packet (DID 0x52, SDID 0x4D)
// and the secondary packet (DID 0x52, SDID 0x51).
struct QMCameraStatusPacketObservation {
    // The packet walk ended normally.
    std::uint8_t readComplete = 0;
    std::uint8_t frameStatusSeen = 0;
    std::uint8_t frameStatusRecording = 0;
    std::uint8_t frameStatusBit0 = 0;
    std::uint8_t frameStatusBit1 = 0;
    std::uint8_t frameStatusARRISignature = 0;
    std::uint8_t frameStatusByte10 = 0;
    std::uint8_t secondarySeen = 0;
    std::uint8_t secondaryRecording = 0;
    std::uint16_t secondaryInvalidFrameDeclaration = 0;
    std::uint8_t secondaryFirstByte = 0;

    bool anyPresent() const { return frameStatusSeen != 0 || secondarySeen != 0; }
    friend bool operator==(const QMCameraStatusPacketObservation&,
                           const QMCameraStatusPacketObservation&) = default;
};

class QMRecordFlagDetector {
public:
    enum class TriggerMode : std::int32_t { cameraRecordFlag = 0, timecodeRun = 1, hudRecordJudgement = 2 };

    // Record flag modes: 0 automatic, 1 camera-status packet only, 2 custom user-bit mask, 5 timecode
    // flag, 6 diagnostic; any other value reads like automatic.
    static constexpr std::int32_t recordFlagModeAutomatic = 0;
    static constexpr std::int32_t recordFlagModeCameraStatusPacket = 1;
    static constexpr std::int32_t recordFlagModeCustomMask = 2;
    static constexpr std::int32_t recordFlagModeTimecodeFlag = 5;
    static constexpr std::int32_t recordFlagModeDiagnostic = 6;

    // The settings the frame arrival takes once per frame.
    struct FrameConfiguration {
        std::uint8_t recordFlagEnabled = 0;
        std::int32_t triggerMode = 0;
        std::int32_t recordFlagMode = 0;
        std::int32_t recordFlagModeArgument = 0;
        std::uint8_t cameraStatusAncillaryAvailable = 0;
        std::uint8_t hudRecordJudgement = 0;
        std::uint8_t hudRecordJudgementKnown = 0;
        std::int32_t packetDropoutPolicy = 0;
        std::int32_t packetDropoutGraceFrames = 0;
        friend bool operator==(const FrameConfiguration&, const FrameConfiguration&) = default;
    };

    struct TimecodeObservation {
        std::uint8_t hours = 0;
        std::uint8_t minutes = 0;
        std::uint8_t seconds = 0;
        std::uint8_t frames = 0;
        std::uint8_t valid = 0;
        friend bool operator==(const TimecodeObservation&, const TimecodeObservation&) = default;
    };

    struct SlotObservation {
        std::uint8_t present = 0;
        // Bit 4 of the timecode flags: the card's recording-triggered flag.
        std::uint8_t recordingTriggered = 0;
        std::uint8_t userBitsRead = 0;
        std::uint32_t userBits = 0;
        std::uint32_t flags = 0;
        friend bool operator==(const SlotObservation&, const SlotObservation&) = default;
    };

    struct SlotLabel {
        std::string name;
        std::string timecodeText;
        friend bool operator==(const SlotLabel&, const SlotLabel&) = default;
    };

    // One frame's record flag evidence.
    struct FrameObservation {
        FrameConfiguration configuration;
        std::uint8_t frameSeen = 0;
        std::uint8_t inputSourcePresent = 0;
        TimecodeObservation timecode;
        QMCameraStatusPacketObservation cameraStatus;
        std::array<SlotObservation, 4> slots{};
        // Filled in the diagnostic mode only.
        std::array<SlotLabel, 4> slotLabels{};
    };

    // The detector's last evidence: the kind (the rail that decided), its flag and the
    // camera-status packet dropout latch; packed by QMRecordFlagEvidenceWord.
    struct Evidence {
        std::int32_t kind = 0;
        bool flag = false;
        QMRecordFlagPacketDropoutLatch latch;
    };

    static bool recordFlagModeConsultsCameraStatusPacket(std::int32_t mode) {
        return mode != recordFlagModeCustomMask && mode != recordFlagModeTimecodeFlag &&
               mode != recordFlagModeDiagnostic;
    }
    static bool recordFlagModeTreatsAbsentPacketAsStop(std::int32_t mode) {
        return mode == recordFlagModeCameraStatusPacket;
    }
    // Trigger mode camera record flag with the camera-status ancillary available.
    static bool shouldReadCameraStatusHANC(const FrameConfiguration& configuration) {
        return configuration.triggerMode == static_cast<std::int32_t>(TriggerMode::cameraRecordFlag) &&
               configuration.cameraStatusAncillaryAvailable != 0;
    }

    virtual ~QMRecordFlagDetector() = default;
    virtual void processObservation(const FrameObservation& observation) = 0;
    // Sets an atomic request consumed at the next observation.
    virtual void requestObservationReset() = 0;
    virtual bool lastObservationKnown() const = 0;
    virtual bool isRecording() const = 0;
    virtual Evidence lastObservationEvidence() const = 0;
};

// The timecode part of an observation.
QMRecordFlagDetector::TimecodeObservation QMDeckLinkTimecodeObservation(const QMTimecode& timecode);
