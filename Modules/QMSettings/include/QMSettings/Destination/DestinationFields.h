#pragma once
// The settings of one recording destination, one member per setting in the destination's field
// order, each with the default a new destination gets; only name and folderPath have to be given.
// It is the parameter list of Destination's normalising initialiser, written with designated
// initialisers in field order:
//     Destination destination({.name = "A", .folderPath = "/Volumes/Media"});
// On its own it is never normalised; a Destination made from it is.
// A plain value: copies are independent; no synchronisation of its own (the view model owns
// destinations on the main thread; other threads get copies).

#include <QMFoundationKit/QMUUID.h>
#include <QMMediaTypes/VideoColorSpace.h>
#include <QMSettings/Audio/AudioTrackConfig.h>
#include <QMSettings/Audio/RecordingAudioBitrate.h>
#include <QMSettings/Audio/RecordingAudioCodec.h>
#include <QMSettings/Audio/RecordingAudioPolicy.h>
#include <QMSettings/Audio/RecordingAudioSampleRate.h>
#include <QMSettings/Destination/AVPreset.h>
#include <QMSettings/Destination/AutoSplitCustomDurationPolicy.h>
#include <QMSettings/Destination/AutoSplitInterval.h>
#include <QMSettings/Destination/DestinationFilenameRule.h>
#include <QMSettings/Destination/DestinationRefusingField.h>
#include <QMSettings/Destination/EditWhileIngest.h>
#include <QMSettings/Destination/FileTypeOverride.h>
#include <QMSettings/Destination/H264Profile.h>
#include <QMSettings/Destination/VideoBitrateMode.h>
#include <QMSettings/Destination/VideoBitratePolicy.h>
#include <QMSettings/Destination/VideoRotation.h>
#include <QMSettings/Naming/NamingToken.h>
#include <QMSettings/Recording/ClassicRecording.h>
#include <QMSettings/Recording/RecordResolution.h>
#include <QMSettings/Slate/SlateMode.h>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Orders slate modes by declaration, so a map keyed by them compares and hashes in a stable order.
struct DestinationSlateModeOrder {
    constexpr bool operator()(SlateMode lhs, SlateMode rhs) const { return lhs.value() < rhs.value(); }
};

// The fixed values of the two fields a destination refuses to change.
struct DestinationAutomaticFileType {
    static constexpr FileTypeOverride value() { return FileTypeOverride::auto_; }
};
struct DestinationNoClosedCaptions {
    static constexpr bool value() { return false; }
};

struct DestinationFields {
    using Bytes = std::vector<std::uint8_t>;
    using TokensByMode = std::map<SlateMode, std::vector<NamingToken>, DestinationSlateModeOrder>;

    // The track a new destination records: one mono track. Its name is the localisation key
    // "dest.audio.default_mono" itself, because this module cannot look texts up; code that creates
    // a destination for the operator passes AudioTrackConfig::defaultMono with the real lookup.
    static std::vector<AudioTrackConfig> defaultAudioTracks();

    // 1. Identity; other settings refer to the destination by it.
    QMUUID id = QMUUID::random();
    // 2. The name shown for the destination (required).
    std::string name;
    // 3. The folder takes are written into (required).
    std::string folderPath;
    // 4. Security-scoped bookmark of that folder.
    std::optional<Bytes> folderBookmarkData{};
    // 5. Codec.
    AVPreset preset = AVPreset::proResProxy;
    // 6. Token sequence that names the recorded files.
    std::vector<NamingToken> nameFormat = NamingToken::defaultFormat();
    // 7. The operator's own token sequence for each slate mode.
    TokensByMode userSetupTokensByMode{};
    // 8. Whether names follow the slate mode or the fixed sequence.
    DestinationFilenameRule filenameRule = DestinationFilenameRule::slateMode;
    // 9. The fixed token sequence.
    std::optional<std::vector<NamingToken>> fixedNameFormat{};
    // 10. Render camera clip names in their short form.
    bool filenameUsesShortCameraClipID = false;
    // 11. Stored false by the initialiser whatever is passed; a later write is kept.
    bool eraseExisting = false;
    // 12. Whether takes are recorded to this destination.
    bool isEnabled = true;
    // 13. Rotation applied to the recorded picture.
    VideoRotation rotation = VideoRotation::none;
    // 14. The rotation was set by the portrait-mode control.
    bool rotationSetByPortraitMode = false;
    // 15. Deinterlace before writing.
    bool deinterlace = false;
    // 16. Burn the timecode into the picture.
    bool burnInTimecode = false;
    // 17. Burn the source name into the picture.
    bool burnInSourceName = false;
    // 18. Growing-file mode.
    EditWhileIngest editWhileIngest = EditWhileIngest::none;
    // 19. Always auto, whatever is written.
    DestinationRefusingField<FileTypeOverride, DestinationAutomaticFileType> fileTypeOverride{};
    // 20. Write a timecode track.
    bool writeTC = true;
    // 21. Always false, whatever is written.
    DestinationRefusingField<bool, DestinationNoClosedCaptions> writeCC{};
    // 22. Automatic file split.
    AutoSplitInterval autoSplit = AutoSplitInterval::off;
    // 23. Minutes of the custom split, 1 through 720 after creation.
    std::int64_t autoSplitCustomMinutes = AutoSplitCustomDurationPolicy::defaultMinutes;
    // 24. Classic writer preset duration, 60 through 43,200 seconds after creation.
    std::int64_t classicDuration = ClassicDurationPolicy::defaultSeconds;
    // 25. Classic writer starts a new file at the preset duration (never together with classicLoop
    // after creation).
    bool classicCreateNewFileAtDuration = true;
    // 26. Classic writer updates the movie duration on stop.
    bool classicUpdateMovieDurationOnStop = true;
    // 27. Classic writer wraps to the beginning of its file at the preset duration.
    bool classicLoop = false;
    // 28. Loop recording on this destination.
    bool loopRecording = false;
    // 29. The minimum free space, in gigabytes, that loop recording works to.
    double loopMinFreeGB = 50.0;
    // 30. Run the post-process script on finished takes.
    bool postProcessEnabled = false;
    // 31. The script's path.
    std::string postProcessScriptPath{};
    // 32. Security-scoped bookmark of the script.
    std::optional<Bytes> postProcessScriptBookmarkData{};
    // 33. Folder finished takes are moved to; empty for none.
    std::string postProcessMoveToFolder{};
    // 34. Security-scoped bookmark of that folder.
    std::optional<Bytes> postProcessMoveToFolderBookmarkData{};
    // 35. The recorded audio tracks.
    std::vector<AudioTrackConfig> audioTracks = defaultAudioTracks();
    // 36. Audio codec.
    RecordingAudioCodec audioCodec = RecordingAudioPolicy::defaultCodec;
    // 37. Audio sample rate.
    RecordingAudioSampleRate audioSampleRate = RecordingAudioPolicy::defaultSampleRate;
    // 38. AAC bit rate.
    RecordingAudioBitrate audioBitrate = RecordingAudioPolicy::defaultAACBitrate;
    // 39. Colour space the file is tagged with.
    VideoColorSpace colorSpace = VideoColorSpace::followInput;
    // 40. The operator chose colorSpace explicitly.
    bool colorSpaceSetExplicitly = false;
    // 41. Record resolution.
    RecordResolution recordResolution = RecordResolution::auto_;
    // 42. H.264 profile.
    H264Profile h264Profile = H264Profile::highAuto;
    // 43. Video bit-rate mode.
    VideoBitrateMode bitrateMode = VideoBitrateMode::auto_;
    // 44. Manual video bit rate in Mbit/s, 1 through 400 after creation.
    std::int64_t manualBitrateMbps = VideoBitratePolicy::defaultManualMbps;

    // All 44 fields in field order; loopMinFreeGB as a double.
    friend bool operator==(const DestinationFields&, const DestinationFields&) = default;
};
