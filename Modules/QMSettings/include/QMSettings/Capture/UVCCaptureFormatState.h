#pragma once
// What a UVC (USB) camera reported: the selection in force, its audio facts and the formats it
// offers. A live value of the source's current device instance, rebuilt from the engine bridge's
// dictionary at every refresh and never saved; a dictionary that cannot be read gives no state at
// all, never a partial one. A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMPropertyListValue.h>
#include <QMSettings/Audio/AudioTrackConfig.h>
#include <QMSettings/Capture/UVCCaptureFormatSelection.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct UVCCaptureFormatState {
    // One offered format. Read from the bridge, the identifier and name are never empty, every
    // size and duration term is at least 1, and the minimum duration is not longer than the maximum.
    struct Format {
        std::string id;
        std::string name;
        std::int64_t width = 0;
        std::int64_t height = 0;
        // The pixel encoding as a four-character code.
        std::uint32_t mediaSubtype = 0;
        std::int64_t minimumFrameDurationValue = 0;
        std::int32_t minimumFrameDurationTimescale = 0;
        std::int64_t maximumFrameDurationValue = 0;
        std::int32_t maximumFrameDurationTimescale = 0;

        // This format at its highest frame rate (its minimum duration).
        UVCCaptureFormatSelection defaultSelection() const;
        // A non-automatic selection of this format whose duration lies within its minimum and
        // maximum, both included (compared exactly).
        bool permits(const UVCCaptureFormatSelection& selection) const;

        friend bool operator==(const Format&, const Format&) = default;
    };

    enum class RecordingAudioError {
        observationUnavailable, // the channel count or the sample rate was not observed
        unsupportedMapping,     // a track maps a channel the device does not have
    };

    UVCCaptureFormatSelection selected;
    bool audioAvailable = false;
    // At least 1 when present.
    std::optional<std::int64_t> audioChannels;
    // Finite and above 0 when present, in hertz.
    std::optional<double> audioSampleRate;
    // At least 1 when present.
    std::optional<std::int64_t> audioBitsPerSample;
    bool isContinuityCamera = false;
    bool fullRangeCapture = false;
    bool colorAuthorityResolved = false;
    // In reported order, identifiers unique.
    std::vector<Format> formats;

    // From the engine bridge's dictionary; none when it is absent or any required part is missing,
    // malformed, duplicated or invalid. Optional audio facts out of range are simply absent.
    static std::optional<UVCCaptureFormatState>
    fromBridgeValue(const QMPropertyListValue::Dictionary* bridgeValue);

    bool observedFullRangeOutput() const { return fullRangeCapture; }

    // Automatic: permitted when some format was reported; otherwise when some format permits it.
    bool permits(const UVCCaptureFormatSelection& selection) const;

    // The tracks to record from this device: none when it offers no audio or no track is asked
    // for; the tracks unchanged when every mapped input channel exists; refused otherwise.
    QMExpected<std::vector<AudioTrackConfig>, RecordingAudioError>
    recordingTracks(const std::vector<AudioTrackConfig>& tracks) const;

    friend bool operator==(const UVCCaptureFormatState&, const UVCCaptureFormatState&) = default;
};

template <> struct std::hash<UVCCaptureFormatState::Format> {
    std::size_t operator()(const UVCCaptureFormatState::Format& format) const noexcept;
};

template <> struct std::hash<UVCCaptureFormatState> {
    std::size_t operator()(const UVCCaptureFormatState& state) const noexcept;
};
