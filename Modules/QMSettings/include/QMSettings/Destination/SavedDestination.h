#pragma once
// The stored form of one recording destination inside a configuration document. Enumerated settings
// are kept as their raw texts and numbers; building and decoding normalise a few of them (pinned
// flags, clamped durations, audio encoding defaults, record resolution, manual bit rate) and leave
// every other text as given; turning them into a live Destination is the caller's work.
// JSON: one object whose member names are the field names, written with all 44 coded members (the
// four optional ones only when present); colorSpaceFieldPresent is never written.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Audio/AudioTrackConfig.h>
#include <QMSettings/Audio/SavedAudioTrack.h>
#include <QMSettings/Destination/SavedDestinationDecodingError.h>
#include <QMSettings/Naming/NamingToken.h>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The arguments of a saved destination, in field order, with their defaults; the first six named
// ones have none worth keeping and must be given. eraseExisting, fileTypeOverride and writeCC are
// accepted and ignored: the record pins them.
struct SavedDestinationArguments {
    using Bytes = std::vector<std::uint8_t>;
    using Tokens = std::vector<SavedNamingToken>;

    std::string id{};
    std::string name{};
    std::string folderPath{};
    std::optional<Bytes> folderBookmarkData{};
    std::string preset{};
    Tokens nameFormat{};
    std::string filenameRule = "slateMode";
    std::optional<Tokens> fixedNameFormat{};
    bool filenameUsesShortCameraClipID = false;
    bool eraseExisting = false;
    bool isEnabled = true;
    std::int64_t rotation = 0;
    bool rotationSetByPortraitMode = false;
    bool deinterlace = false;
    bool burnInTimecode = false;
    bool burnInSourceName = false;
    std::string editWhileIngest = "None";
    std::string fileTypeOverride = "auto";
    bool writeTC = true;
    bool writeCC = false;
    std::string autoSplit = "off";
    std::int64_t autoSplitCustomMinutes = 60;
    std::int64_t classicDuration = 3600;
    bool classicCreateNewFileAtDuration = true;
    bool classicUpdateMovieDurationOnStop = true;
    bool classicLoop = false;
    bool loopRecording = false;
    double loopMinFreeGB = 50.0;
    bool postProcessEnabled = false;
    std::string postProcessScriptPath{};
    std::optional<Bytes> postProcessScriptBookmarkData{};
    std::string postProcessMoveToFolder{};
    std::optional<Bytes> postProcessMoveToFolderBookmarkData{};
    std::vector<SavedAudioTrack> audioTracks{};
    std::string audioCodec = "lpcm24";
    std::int64_t audioSampleRate = 48000;
    std::int64_t audioBitrateKbps = 256;
    std::string colorSpace = "rec709";
    bool colorSpaceExplicit = false;
    std::string recordResolution = "auto";
    std::string h264Profile = "highAuto";
    std::string bitrateMode = "auto";
    std::int64_t manualBitrateMbps = 50;
    std::map<std::string, Tokens> userSetupTokensByMode{};

    friend bool operator==(const SavedDestinationArguments&, const SavedDestinationArguments&) = default;
};

class SavedDestination : public SavedDestinationArguments {
public:
    // Builds the record and normalises it: eraseExisting and writeCC false, fileTypeOverride "auto",
    // no Classic new file while Classic loop is on, durations clamped, audio encoding values that
    // are no raw value replaced by the defaults, record resolution and manual bit rate normalised.
    explicit SavedDestination(SavedDestinationArguments arguments);

    // The two pinned fields, readable only through these. Assignment guards: any file type other
    // than "auto" stores "auto"; true stores false.
    const std::string& fileTypeOverrideValue() const { return fileTypeOverride; }
    bool writeCCValue() const { return writeCC; }
    void setFileTypeOverride(const std::string&) { fileTypeOverride = "auto"; }
    void setWriteCC(bool) { writeCC = false; }

    // Not coded: true for records built in memory; after decoding, whether "colorSpace" was present.
    bool colorSpaceFieldPresent = true;

    using LocalizationLookup = AudioTrackConfig::LocalizationLookup;

    friend bool operator==(const SavedDestination&, const SavedDestination&) = default;

private:
    // Hidden so that the guards above are the only way to assign them.
    using SavedDestinationArguments::fileTypeOverride;
    using SavedDestinationArguments::writeCC;
};
