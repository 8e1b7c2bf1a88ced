#include "Audio/AudioJSON.h"
#include "Destination/DestinationJSON.h"
#include "Destination/DestinationRecordingJSON.h"
#include "Recording/RecordingJSON.h"
#include "RecordingConfigurationPresetJSON.h"
#include "RecordingPreset/RecordingPresetJSON.h"

#include <QMMediaTypes/VideoColorSpace.h>
#include <QMSettings/Audio/RecordingAudioBitrate.h>
#include <QMSettings/Audio/RecordingAudioCodec.h>
#include <QMSettings/Audio/RecordingAudioPolicy.h>
#include <QMSettings/Audio/RecordingAudioSampleRate.h>
#include <QMSettings/Destination/AVPreset.h>
#include <QMSettings/Destination/AutoSplitInterval.h>
#include <QMSettings/Destination/EditWhileIngest.h>
#include <QMSettings/Destination/FileTypeOverride.h>
#include <QMSettings/Destination/H264Profile.h>
#include <QMSettings/Destination/VideoBitrateMode.h>
#include <QMSettings/Destination/VideoRotation.h>
#include <QMSettings/Recording/ClassicRecording.h>
#include <QMSettings/Recording/RecordResolution.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDestination.h>
#include <algorithm>
#include <array>
#include <set>

namespace {

using Settings = RecordingConfigurationPresetDestinationSettings;
using Kind = SavedRecordDecodingError::Kind;

RecordingConfigurationPresetError invalid(std::string_view reason) {
    return RecordingConfigurationPresetError::invalidDocument(std::string(reason));
}

// The stored raw values as the live destination's types.
struct ParsedValues {
    AVPreset codec;
    VideoRotation rotation;
    EditWhileIngest editWhileIngest;
    FileTypeOverride fileTypeOverride;
    AutoSplitInterval autoSplit;
    VideoColorSpace colorSpace;
    std::optional<RecordResolution> recordResolution;
    H264Profile h264Profile;
    VideoBitrateMode bitrateMode;
    RecordingAudioCodec audioCodec;
    RecordingAudioSampleRate audioSampleRate;
    RecordingAudioBitrate audioBitrate;
};

std::optional<ParsedValues> parsed(const Settings& settings) {
    const auto codec = AVPreset::fromRawValue(settings.codec);
    const auto rotation = VideoRotation::fromRawValue(settings.rotation);
    const auto editWhileIngest = EditWhileIngest::fromRawValue(settings.editWhileIngest);
    const auto fileTypeOverride = FileTypeOverride::fromRawValue(settings.fileTypeOverride);
    const auto autoSplit = AutoSplitInterval::fromRawValue(settings.autoSplit);
    const auto colorSpace = VideoColorSpace::fromRawValue(settings.colorSpace);
    std::optional<RecordResolution> recordResolution;
    if (settings.recordResolution) {
        recordResolution = RecordResolution::fromRawValue(*settings.recordResolution);
        if (!recordResolution) {
            return std::nullopt;
        }
    }
    const auto h264Profile = H264Profile::fromRawValue(settings.h264Profile);
    const auto bitrateMode = VideoBitrateMode::fromRawValue(settings.bitrateMode);
    const auto audioCodec = RecordingAudioCodec::fromRawValue(settings.audioCodec);
    const auto audioSampleRate = RecordingAudioSampleRate::fromRawValue(settings.audioSampleRate);
    const auto audioBitrate = RecordingAudioBitrate::fromRawValue(settings.audioBitrateKbps);
    if (!codec || !rotation || !editWhileIngest || !fileTypeOverride || !autoSplit || !colorSpace ||
        !h264Profile || !bitrateMode || !audioCodec || !audioSampleRate || !audioBitrate) {
        return std::nullopt;
    }
    return ParsedValues{*codec,       *rotation,   *editWhileIngest, *fileTypeOverride,
                        *autoSplit,   *colorSpace, recordResolution, *h264Profile,
                        *bitrateMode, *audioCodec, *audioSampleRate, *audioBitrate};
}

bool isAvailableForRecording(EditWhileIngest mode) {
    switch (mode.value()) {
    case EditWhileIngest::none:
    case EditWhileIngest::segmented:
    case EditWhileIngest::growingMXF:
        return true;
    case EditWhileIngest::classic:
        return ClassicRecordingCapability::isWriterAvailable;
    default:
        return false;
    }
}

ClassicRecordingBoundaryPolicy classicPolicy(std::int64_t duration, bool createNewFile, bool updateOnStop,
                                             bool loop) {
    return ClassicRecordingBoundaryPolicy(duration, createNewFile, updateOnStop, loop);
}

QMExpected<void, RecordingConfigurationPresetError> validateTracks(const Settings& settings) {
    std::set<QMUUID> seen;
    for (const RecordingConfigurationPresetAudioTrack& track : settings.audioTracks) {
        if (auto checked = track.validate(); !checked) {
            return checked;
        }
        if (!seen.insert(track.id).second) {
            return QMUnexpected(invalid(Settings::duplicateTrackFailure));
        }
    }
    return {};
}

bool anyTrackNotStereo(const std::vector<RecordingConfigurationPresetAudioTrack>& tracks) {
    return std::any_of(tracks.begin(), tracks.end(), [](const RecordingConfigurationPresetAudioTrack& track) {
        return track.channels != 2;
    });
}

} // namespace

RecordingConfigurationPresetDestinationSettings::RecordingConfigurationPresetDestinationSettings(
    const Destination& destination)
    : isEnabled(destination.isEnabled), codec(destination.preset.rawValue()),
      rotation(destination.rotation.rawValue()), deinterlace(destination.deinterlace),
      burnInTimecode(destination.burnInTimecode), burnInSourceName(destination.burnInSourceName),
      editWhileIngest(destination.editWhileIngest.normalizedForRecording().rawValue()),
      fileTypeOverride(FileTypeOverride(FileTypeOverride::auto_).rawValue()), writeTC(destination.writeTC),
      writeCC(false), autoSplit(destination.autoSplit.rawValue()),
      autoSplitCustomMinutes(AutoSplitCustomDurationPolicy::clamped(destination.autoSplitCustomMinutes)),
      audioCodec(destination.audioCodec.rawValue()), audioSampleRate(destination.audioSampleRate.rawValue()),
      audioBitrateKbps(destination.audioBitrate.rawValue()), colorSpace(destination.colorSpace.rawValue()),
      h264Profile(destination.h264Profile.rawValue()), bitrateMode(destination.bitrateMode.rawValue()),
      manualBitrateMbps(destination.manualBitrateMbps),
      recordResolution(std::string(destination.recordResolution.rawValue())),
      audioEncodingFieldsPresent(true) {
    const ClassicRecordingBoundaryPolicy policy =
        classicPolicy(destination.classicDuration, destination.classicCreateNewFileAtDuration,
                      destination.classicUpdateMovieDurationOnStop, destination.classicLoop);
    classicDuration = policy.presetDurationSeconds();
    classicCreateNewFileAtDuration = policy.createNewFileAtDuration();
    classicUpdateMovieDurationOnStop = policy.updateMovieDurationOnStop();
    classicLoop = policy.loop();
    audioTracks.reserve(destination.audioTracks.size());
    for (const AudioTrackConfig& track : destination.audioTracks) {
        audioTracks.emplace_back(track);
    }
}

QMExpected<void, RecordingConfigurationPresetError>
RecordingConfigurationPresetDestinationSettings::validate() const {
    const auto values = parsed(*this);
    if (!values || !AutoSplitCustomDurationPolicy::validMinutes.contains(autoSplitCustomMinutes) ||
        !VideoBitratePolicy::validManualMbps.contains(manualBitrateMbps)) {
        return QMUnexpected(invalid(unsupportedValueFailure));
    }
    if (!isAvailableForRecording(values->editWhileIngest)) {
        return QMUnexpected(invalid(editWhileIngestFailure));
    }
    if (values->editWhileIngest.requiresStablePublicFile() && values->autoSplit != AutoSplitInterval::off) {
        return QMUnexpected(invalid(growingAutoSplitFailure));
    }
    const ClassicRecordingBoundaryPolicy policy = classicPolicy(
        classicDuration, classicCreateNewFileAtDuration, classicUpdateMovieDurationOnStop, classicLoop);
    if (policy.presetDurationSeconds() != classicDuration ||
        policy.createNewFileAtDuration() != classicCreateNewFileAtDuration || policy.loop() != classicLoop ||
        audioTracks.size() > RecordingAudioPolicy::maximumTrackCount) {
        return QMUnexpected(invalid(classicOrTrackCountFailure));
    }
    if (auto checked = validateTracks(*this); !checked) {
        return checked;
    }
    if (values->audioCodec == RecordingAudioCodec::aac) {
        const bool withinStereo = std::all_of(
            audioTracks.begin(), audioTracks.end(),
            [](const RecordingConfigurationPresetAudioTrack& track) { return track.channels <= 2; });
        if (!withinStereo) {
            return QMUnexpected(invalid(aacChannelsFailure));
        }
        if (values->audioBitrate == RecordingAudioBitrate::kbps320 && anyTrackNotStereo(audioTracks)) {
            return QMUnexpected(invalid(aac320StereoFailure));
        }
    }
    return {};
}

QMExpected<Destination, RecordingConfigurationPresetError>
RecordingConfigurationPresetDestinationSettings::applying(const Destination& live) const {
    if (auto checked = validate(); !checked) {
        return QMUnexpected(checked.error());
    }
    const auto values = parsed(*this);
    if (!values) {
        return QMUnexpected(invalid(recordingEnumFailure));
    }
    Destination applied = live;
    applied.isEnabled = isEnabled;
    applied.preset = values->codec;
    if (values->rotation != live.rotation) {
        applied.rotationSetByPortraitMode = false;
    }
    applied.rotation = values->rotation;
    applied.deinterlace = deinterlace;
    applied.burnInTimecode = burnInTimecode;
    applied.burnInSourceName = burnInSourceName;
    applied.editWhileIngest = values->editWhileIngest;
    applied.fileTypeOverride = FileTypeOverride(FileTypeOverride::auto_);
    applied.writeCC = false;
    applied.writeTC = writeTC;
    applied.autoSplit = values->autoSplit;
    applied.autoSplitCustomMinutes = AutoSplitCustomDurationPolicy::clamped(autoSplitCustomMinutes);
    const ClassicRecordingBoundaryPolicy policy = classicPolicy(
        classicDuration, classicCreateNewFileAtDuration, classicUpdateMovieDurationOnStop, classicLoop);
    applied.classicDuration = policy.presetDurationSeconds();
    applied.classicCreateNewFileAtDuration = policy.createNewFileAtDuration();
    applied.classicUpdateMovieDurationOnStop = policy.updateMovieDurationOnStop();
    applied.classicLoop = policy.loop();

    // Tracks keep the live identifiers by position, so recorders keyed by them carry on.
    std::vector<AudioTrackConfig> tracks;
    tracks.reserve(audioTracks.size());
    for (std::size_t index = 0; index < audioTracks.size(); ++index) {
        const QMUUID identifier =
            index < live.audioTracks.size() ? live.audioTracks[index].id : QMUUID::random();
        tracks.push_back(audioTracks[index].asAudioTrackConfig(identifier));
    }
    applied.audioTracks = std::move(tracks);
    applied.audioCodec = values->audioCodec;
    applied.audioSampleRate = values->audioSampleRate;
    applied.audioBitrate =
        values->audioCodec == RecordingAudioCodec::aac
            ? RecordingAudioPolicy::normalizedAACBitrate(values->audioBitrate, applied.audioTracks)
            : values->audioBitrate;
    if (values->colorSpace != live.colorSpace) {
        applied.colorSpaceSetExplicitly = true;
    }
    applied.colorSpace = values->colorSpace;
    if (values->recordResolution && *values->recordResolution != live.recordResolution) {
        applied.recordResolution = *values->recordResolution;
    }
    applied.h264Profile = values->h264Profile;
    applied.bitrateMode = values->bitrateMode;
    applied.manualBitrateMbps = manualBitrateMbps;
    applied.eraseExisting = false;
    return applied.normalizingGrowingAutomation();
}

bool RecordingConfigurationPresetDestinationSettings::changesRecordingSettings(
    const Destination& live) const {
    const auto applied = applying(live);
    if (!applied) {
        return true;
    }
    return !(Settings(live) == Settings(applied.value()));
}

QMJSON SettingsJSONCoding<RecordingConfigurationPresetDestinationSettings>::encode(
    const RecordingConfigurationPresetDestinationSettings& self) {
    saved_record_json::Writer writer("");
    destination_recording_json::writeShared(writer, self);
    writer.write("codec", self.codec);
    writer.write("recordResolution", self.recordResolution);
    QMJSON object = std::move(writer.object());
    QMJSON tracks = QMJSON::array();
    for (const RecordingConfigurationPresetAudioTrack& track : self.audioTracks) {
        tracks.push_back(toJSON(track));
    }
    object["audioTracks"] = std::move(tracks);
    return object;
}

QMExpected<RecordingConfigurationPresetDestinationSettings, RecordingConfigurationPresetFailure>
SettingsJSONCoding<RecordingConfigurationPresetDestinationSettings>::decode(
    const QMJSON& value, const std::string& codingPath,
    const AudioTrackConfig::LocalizationLookup& localize) {
    if (!value.is_object()) {
        return QMUnexpected(
            RecordingConfigurationPresetFailure(SavedRecordDecodingError{Kind::typeMismatch, codingPath}));
    }
    const auto refuse = [](auto error) {
        return QMUnexpected(RecordingConfigurationPresetFailure(std::move(error)));
    };

    Settings settings;
    saved_record_json::Reader reader(value, codingPath);
    reader.required("isEnabled", settings.isEnabled);
    reader.required("codec", settings.codec);
    reader.required("rotation", settings.rotation);
    reader.required("deinterlace", settings.deinterlace);
    reader.required("burnInTimecode", settings.burnInTimecode);
    reader.required("burnInSourceName", settings.burnInSourceName);
    reader.required("editWhileIngest", settings.editWhileIngest);
    reader.required("fileTypeOverride", settings.fileTypeOverride);
    reader.required("writeTC", settings.writeTC);
    reader.required("writeCC", settings.writeCC);
    reader.required("autoSplit", settings.autoSplit);
    settings.autoSplitCustomMinutes = AutoSplitCustomDurationPolicy::defaultMinutes;
    reader.field("autoSplitCustomMinutes", settings.autoSplitCustomMinutes);
    reader.required("classicDuration", settings.classicDuration);
    reader.required("classicCreateNewFileAtDuration", settings.classicCreateNewFileAtDuration);
    reader.required("classicUpdateMovieDurationOnStop", settings.classicUpdateMovieDurationOnStop);
    reader.required("classicLoop", settings.classicLoop);
    if (reader.error()) {
        return refuse(*reader.error());
    }
    settings.autoSplitCustomMinutes = AutoSplitCustomDurationPolicy::clamped(settings.autoSplitCustomMinutes);

    using destination_recording_json::AudioEncodingPresence;
    const AudioEncodingPresence audioEncoding = destination_recording_json::audioEncodingPresence(value);
    if (audioEncoding == AudioEncodingPresence::some) {
        return refuse(invalid(RecordingConfigurationPresetDestinationSettings::partialAudioEncodingFailure));
    }

    auto trackList = recording_preset_json::requiredArray(value, "audioTracks", codingPath);
    if (!trackList) {
        return refuse(trackList.error());
    }
    const std::string tracksPath = saved_record_json::joinPath(codingPath, "audioTracks");
    for (std::size_t index = 0; index < (*trackList)->size(); ++index) {
        auto track = fromJSON<RecordingConfigurationPresetAudioTrack>(
            (**trackList)[index], saved_record_json::indexPath(tracksPath, index));
        if (!track) {
            return refuse(track.error());
        }
        settings.audioTracks.push_back(std::move(track.value()));
    }

    if (audioEncoding == AudioEncodingPresence::none) {
        if (settings.audioTracks.empty()) {
            const AudioTrackConfig::LocalizationLookup lookup =
                localize ? localize : [](std::string_view key) { return std::string(key); };
            settings.audioTracks.emplace_back(AudioTrackConfig::defaultMono(lookup));
        }
        destination_recording_json::setDefaultAudioEncoding(settings);
        settings.audioEncodingFieldsPresent = false;
    } else {
        destination_recording_json::readAudioEncoding(reader, settings);
        if (reader.error()) {
            return refuse(*reader.error());
        }
        if (settings.audioCodec == RecordingAudioCodec(RecordingAudioCodec::aac).rawValue() &&
            settings.audioBitrateKbps == RecordingAudioBitrate(RecordingAudioBitrate::kbps320).rawValue() &&
            anyTrackNotStereo(settings.audioTracks)) {
            settings.audioBitrateKbps = RecordingAudioPolicy::defaultAACBitrate.rawValue();
        }
        if (!destination_recording_json::isSupportedAudioEncoding(settings)) {
            return refuse(
                invalid(RecordingConfigurationPresetDestinationSettings::audioEncodingValueFailure));
        }
        settings.audioEncodingFieldsPresent = true;
    }

    reader.required("colorSpace", settings.colorSpace);
    reader.required("h264Profile", settings.h264Profile);
    reader.required("bitrateMode", settings.bitrateMode);
    reader.required("manualBitrateMbps", settings.manualBitrateMbps);
    reader.field("recordResolution", settings.recordResolution);
    if (reader.error()) {
        return refuse(*reader.error());
    }
    return settings;
}
