#pragma once
// One live destination captured into a recording preset: its identity, its recording settings
// and their audio tracks. Plain values owned by the preset document; every operation is
// synchronous and may run on any thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Audio/AudioTrackConfig.h>
#include <QMSettings/Destination/AutoSplitCustomDurationPolicy.h>
#include <QMSettings/Destination/Destination.h>
#include <QMSettings/Destination/VideoBitratePolicy.h>
#include <QMSettings/Recording/ClassicRecording.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One recorded audio track of a preset destination. A plain value owned by its preset destination
// settings; every operation is synchronous and may run on any thread. Reading does not validate:
// the destination settings validate their whole track list.
struct RecordingConfigurationPresetAudioTrack {
    static constexpr std::string_view malformedFailure = "audio track is malformed";

    // One input channel of the source with its gain; same keys as the live channel map.
    struct Route {
        std::int64_t inputChannel = 0;
        double gain = 1.0;

        friend bool operator==(const Route&, const Route&) = default;
    };

    QMUUID id{};
    std::string name{};
    std::int64_t channels = 1;
    std::vector<Route> routes{};
    std::string languageCode{};

    RecordingConfigurationPresetAudioTrack() = default;
    // Capture: routes are the live map entries normalised; never fails.
    explicit RecordingConfigurationPresetAudioTrack(const AudioTrackConfig& track);

    QMExpected<void, RecordingConfigurationPresetError> validate() const;

    // The live track for a destination; the identifier is chosen by the destination settings.
    AudioTrackConfig asAudioTrackConfig(const QMUUID& identifier) const;

    friend bool operator==(const RecordingConfigurationPresetAudioTrack&,
                           const RecordingConfigurationPresetAudioTrack&) = default;
};

// The recording settings a recording preset carries for one destination: codec and picture
// handling, growing-file mode, Auto Split, the Classic boundary, audio tracks and encoding, colour
// space, H.264 profile and bit rate, and record resolution. Folder, naming and post-processing stay
// with the live destination. Enumerations are kept as their stored raw values and parsed when
// validated or applied. A plain value owned by its preset destination entry; every operation is
// synchronous and may run on any thread.
struct RecordingConfigurationPresetDestinationSettings {
    static constexpr std::string_view partialAudioEncodingFailure =
        "destination audio encoding fields must be all present or all absent";
    static constexpr std::string_view audioEncodingValueFailure =
        "destination audio encoding value is unsupported";
    static constexpr std::string_view unsupportedValueFailure =
        "destination codec or recording value is unsupported";
    static constexpr std::string_view editWhileIngestFailure =
        "destination edit-while-ingest mode is not available in this build";
    static constexpr std::string_view growingAutoSplitFailure =
        "Growing recording and Auto Split cannot be enabled together";
    static constexpr std::string_view classicOrTrackCountFailure =
        "destination Classic or audio-track value is invalid";
    static constexpr std::string_view duplicateTrackFailure =
        "destination contains duplicate audio-track ids";
    static constexpr std::string_view aacChannelsFailure = "AAC output supports mono or stereo tracks only";
    static constexpr std::string_view aac320StereoFailure = "AAC 320 kbps requires stereo tracks";
    static constexpr std::string_view recordingEnumFailure = "destination recording enum is unsupported";

    bool isEnabled = true;
    // Raw value of the codec preset.
    std::string codec = "ProRes 422 Proxy";
    // Degrees: 0, 90, 180 or 270.
    std::int64_t rotation = 0;
    bool deinterlace = false;
    bool burnInTimecode = false;
    bool burnInSourceName = false;
    // The mode actually used for recording.
    std::string editWhileIngest = "None";
    // Always "auto" when captured.
    std::string fileTypeOverride = "auto";
    bool writeTC = true;
    // Always false when captured.
    bool writeCC = false;
    std::string autoSplit = "off";
    std::int64_t autoSplitCustomMinutes = AutoSplitCustomDurationPolicy::defaultMinutes;
    std::int64_t classicDuration = ClassicDurationPolicy::defaultSeconds;
    bool classicCreateNewFileAtDuration = true;
    bool classicUpdateMovieDurationOnStop = true;
    bool classicLoop = false;
    std::vector<RecordingConfigurationPresetAudioTrack> audioTracks{};
    std::string audioCodec = "lpcm24";
    std::int64_t audioSampleRate = 48000;
    std::int64_t audioBitrateKbps = 256;
    std::string colorSpace = "followInput";
    std::string h264Profile = "highAuto";
    std::string bitrateMode = "auto";
    std::int64_t manualBitrateMbps = VideoBitratePolicy::defaultManualMbps;
    // Absent in older files; applying then leaves the live value alone.
    std::optional<std::string> recordResolution{};
    // Not stored: whether the three audio encoding keys were read (always true for a capture). The
    // document reader refuses newer files without them and then sets it.
    bool audioEncodingFieldsPresent = true;

    RecordingConfigurationPresetDestinationSettings() = default;
    // Capture; never fails.
    explicit RecordingConfigurationPresetDestinationSettings(const Destination& destination);

    QMExpected<void, RecordingConfigurationPresetError> validate() const;

    // Validates, then lands the settings on a copy of the live destination; a refusal changes
    // nothing. What the preset does not carry keeps its live value.
    QMExpected<Destination, RecordingConfigurationPresetError> applying(const Destination& live) const;

    // Whether applying would change anything capture can see; true when applying would be refused.
    bool changesRecordingSettings(const Destination& live) const;

    friend bool operator==(const RecordingConfigurationPresetDestinationSettings&,
                           const RecordingConfigurationPresetDestinationSettings&) = default;
};

// One live destination captured into a recording preset: its identifier, its name for display and
// its recording settings. A plain value owned by its preset document; every operation is
// synchronous and may run on any thread.
struct RecordingConfigurationPresetDestination {
    static constexpr std::size_t maximumDisplayNameCharacters = 512;
    static constexpr std::string_view displayNameFailure = "destination display name is too long";

    QMUUID destinationID{};
    std::string displayName{};
    RecordingConfigurationPresetDestinationSettings settings{};

    RecordingConfigurationPresetDestination() = default;
    RecordingConfigurationPresetDestination(QMUUID destinationID, std::string displayName,
                                            RecordingConfigurationPresetDestinationSettings settings);
    // Capture of the identifier, the name and the settings; never fails.
    explicit RecordingConfigurationPresetDestination(const Destination& destination);

    // The display name first, then the settings.
    QMExpected<void, RecordingConfigurationPresetError> validate() const;

    friend bool operator==(const RecordingConfigurationPresetDestination&,
                           const RecordingConfigurationPresetDestination&) = default;
};
