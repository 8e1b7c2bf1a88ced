#pragma once
// The plain snapshots that cross the bridge's facade: each carries one device's state at one moment
// and never changes after it is made.
//
// Ownership: values. Threads: any.

#include <cstdint>
#include <string>

// The analog audio input of a capture device.
struct QMCaptureAnalogAudioInputState {
    std::int64_t channelCount = 0;
    std::int64_t connectorKind = 0; // the connector code the device reports
    bool analogEffective = false;   // the analog input is the one in effect
    bool inputRuntimeReady = false;
};

// The tally of a program-out target, bound to the instance generation it was observed under.
struct QMProgramOutTallyReceipt {
    std::int64_t deviceID = 0;
    std::uint64_t instanceGeneration = 0;
    bool lit = false;
    std::uint64_t observedAtUptimeNanoseconds = 0;
};

// The newest timecode of a device and the delivery generation it was sampled at.
struct QMLiveTimecodeSample {
    std::string value;
    std::uint32_t frameRateNumerator = 0;
    std::uint32_t frameRateDenominator = 0;
    bool dropFrame = false;
    std::uint64_t generation = 0;
};

// What a finished take wrote.
struct QMFinalizedTakeStatisticsSnapshot {
    std::int64_t videoFramesAppended = 0;
    std::int64_t videoFramesDropped = 0;
    std::int64_t audioSamplesWritten = 0;
    std::int64_t lateFrames = 0;
    double videoDurationSeconds = 0;
};
