#pragma once
// The status and error codes a capture device reports to its listeners (the bridge maps them to its
// delegate calls and, for errors, to the messages the operator sees).
// Plain values; any thread.

#include <cstdint>

enum class QMDeviceStatus : std::int32_t {
    stateChanged = 0,
    inputConnectionChanged = 1,
    inputConfigurationSettled = 2,
    profileChanged = 3,
    signalPresent = 5,
    signalLost = 6,
    inputFormatChangeWillStopRecording = 7,
    inputFormatChanged = 8,
    recordingCompleted = 10,
    recordTriggerChanged = 11,
    inputTimingProofChanged = 13,
};

enum class QMDeviceError : std::int32_t {
    noAutomaticInputMode = 1,
    videoInputEnableFailed = 2,
    audioInputEnableFailed = 3,
    captureStartFailed = 4,
    frameDropped = 5,
    fileWriteFailed = 6,
    formatChangeUninterpretable = 7,
    proResEncoderFailed = 8,
    sdkException = 9,
    gradeOutputUnsupported = 10,
    outputOpenFailed = 11,
    noStableInputSignal = 12,
    videoDeliveryStopped = 13,
    analogAudioUnavailable = 14,
    noInputFrameTimeout = 15,
    rgbOutputUnsupported = 16,
    recordingStoppedTakingFrames = 17,
    cardWideSDISettingConflict = 18,
    sdiMetadataUndecodable = 19,
    previousCleanupTimedOut = 20,
};
