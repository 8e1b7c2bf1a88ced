#pragma once
// The checks run before a UVC capture starts: camera access, then the device's reported formats
// (which must permit the selection), then microphone access when the device offers audio. Every
// answer is followed by a check that the start request is still the current one, so a request
// superseded while a prompt or a query was pending ends as stale and nothing further is asked.
//
// Main thread only: evaluate is called on the main thread, and each request must deliver its
// answer on the main thread, exactly once (a second answer is ignored; a request that never
// answers leaves the evaluation pending). evaluate keeps the callbacks alive until it completes.
// A missing callback fails closed: no isCurrent reads as superseded, no requestVideo as refused
// camera access, no observe as no state, no requestAudio as refused microphone access.

#include <QMSettings/Capture/UVCCaptureFormatSelection.h>
#include <QMSettings/Capture/UVCCaptureFormatState.h>
#include <functional>
#include <optional>

struct UVCCaptureStartPreflight {
    enum class Result {
        allowed,                  // start, with microphone audio when the device offers it
        allowedWithoutAudio,      // start, but microphone access was refused
        stale,                    // the start request was superseded
        permissionDenied,         // camera access was refused
        configurationUnavailable, // no reported state, or it does not permit the selection
    };

    using IsCurrent = std::function<bool()>;
    using AccessReply = std::function<void(bool granted)>;
    using AccessRequest = std::function<void(AccessReply reply)>;
    using StateReply = std::function<void(std::optional<UVCCaptureFormatState> state)>;
    using StateRequest = std::function<void(StateReply reply)>;
    using Completion = std::function<void(Result result)>;

    // Delivers the result to completion, synchronously when no request is pending.
    static void evaluate(UVCCaptureFormatSelection selection, IsCurrent isCurrent, AccessRequest requestVideo,
                         StateRequest observe, AccessRequest requestAudio, Completion completion);
};
