#include "Naming/RecordingFilenameBase.h"
#include "Shared/ClipRecordHashing.h"

#include <QMSettings/Destination/Destination.h>
#include <algorithm>
#include <cctype>

std::vector<AudioTrackConfig> DestinationFields::defaultAudioTracks() {
    return {AudioTrackConfig::defaultMono([](std::string_view key) { return std::string(key); })};
}

Destination::Destination(DestinationFields fields) : DestinationFields(std::move(fields)) {
    // fileTypeOverride and writeCC hold their fixed values by construction.
    eraseExisting = false;

    const NormalizedAutomation automation = normalizedAutomation(editWhileIngest, autoSplit, loopRecording);
    autoSplit = automation.autoSplit;
    loopRecording = automation.loopRecording;

    autoSplitCustomMinutes = AutoSplitCustomDurationPolicy::clamped(autoSplitCustomMinutes);
    classicDuration = ClassicDurationPolicy::clamped(classicDuration);
    // Loop wins over a new file at the preset duration.
    classicCreateNewFileAtDuration = classicCreateNewFileAtDuration && !classicLoop;

    audioCodec = RecordingAudioPolicy::normalizedCodec(audioCodec, audioTracks);
    if (audioCodec == RecordingAudioCodec::aac) {
        audioBitrate = RecordingAudioPolicy::normalizedAACBitrate(audioBitrate, audioTracks);
    }
    manualBitrateMbps = VideoBitratePolicy::normalizingPersistedManualMbps(manualBitrateMbps);
}

FilenameRenderPolicy Destination::filenameRenderPolicy() const {
    return FilenameRenderPolicy{nameFormat, filenameUsesShortCameraClipID};
}

std::string Destination::filenameBase(const NamingContext& context) const {
    const std::size_t fixedBytes = reservedSuffixBytes + 1 + recordingFileExtension().size();
    const std::size_t maximumBytes =
        fixedBytes < maximumFileNameBytes ? maximumFileNameBytes - fixedBytes : 0;
    return recording_filename_base::made(filenameRenderPolicy().render(context), maximumBytes,
                                         context.counter);
}

std::string Destination::recordingFileExtension() const {
    if (editWhileIngest.normalizedForRecording() == EditWhileIngest::growingMXF) {
        return "mxf";
    }
    return std::string(preset.fileExtension());
}

bool Destination::recordingContainerDropsSlateMetadataAndTimecode() const {
    std::string extension = recordingFileExtension();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "mp4" || extension == "m4v";
}

bool Destination::classicPauseTransportAvailable() const {
    return GrowingFileAutomationPolicy::classicPauseTransportAvailable(editWhileIngest);
}

std::optional<ClassicRecordingBoundaryPolicy> Destination::activeClassicBoundaryPolicy() const {
    return GrowingFileAutomationPolicy::activeClassicBoundaryPolicy(
        editWhileIngest, classicDuration, classicCreateNewFileAtDuration, classicUpdateMovieDurationOnStop,
        classicLoop);
}

Destination Destination::normalizingGrowingAutomation() const {
    Destination copy = *this;
    const NormalizedAutomation automation = normalizedAutomation(editWhileIngest, autoSplit, loopRecording);
    copy.autoSplit = automation.autoSplit;
    copy.loopRecording = automation.loopRecording;
    return copy;
}

std::size_t std::hash<Destination>::operator()(const Destination& d) const noexcept {
    ClipRecordHasher hasher;
    hasher.add(d.id).add(d.name).add(d.folderPath).add(d.folderBookmarkData).add(d.preset).add(d.nameFormat);
    hasher.add(d.userSetupTokensByMode.size());
    for (const auto& [mode, tokens] : d.userSetupTokensByMode) {
        hasher.add(mode.rawValue()).add(tokens);
    }
    return hasher.add(d.filenameRule)
        .add(d.fixedNameFormat)
        .add(d.filenameUsesShortCameraClipID)
        .add(d.eraseExisting)
        .add(d.isEnabled)
        .add(d.rotation)
        .add(d.rotationSetByPortraitMode)
        .add(d.deinterlace)
        .add(d.burnInTimecode)
        .add(d.burnInSourceName)
        .add(d.editWhileIngest)
        .add(d.fileTypeOverride.value())
        .add(d.writeTC)
        .add(d.writeCC.value())
        .add(d.autoSplit)
        .add(d.autoSplitCustomMinutes)
        .add(d.classicDuration)
        .add(d.classicCreateNewFileAtDuration)
        .add(d.classicUpdateMovieDurationOnStop)
        .add(d.classicLoop)
        .add(d.loopRecording)
        .add(d.loopMinFreeGB)
        .add(d.postProcessEnabled)
        .add(d.postProcessScriptPath)
        .add(d.postProcessScriptBookmarkData)
        .add(d.postProcessMoveToFolder)
        .add(d.postProcessMoveToFolderBookmarkData)
        .add(d.audioTracks)
        .add(d.audioCodec)
        .add(d.audioSampleRate)
        .add(d.audioBitrate)
        .add(d.colorSpace.rawValue())
        .add(d.colorSpaceSetExplicitly)
        .add(d.recordResolution)
        .add(d.h264Profile)
        .add(d.bitrateMode)
        .add(d.manualBitrateMbps)
        .value();
}
