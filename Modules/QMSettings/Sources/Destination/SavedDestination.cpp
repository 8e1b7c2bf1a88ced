#include "Audio/AudioJSON.h"
#include "Audio/SavedAudioTrackJSON.h"
#include "Destination/DestinationJSON.h"
#include "DestinationRecordingJSON.h"
#include "Recording/RecordingJSON.h"

#include <QMSettings/Audio/RecordingAudioCodec.h>
#include <QMSettings/Audio/RecordingAudioPolicy.h>
#include <QMSettings/Destination/AutoSplitCustomDurationPolicy.h>
#include <QMSettings/Destination/SavedDestination.h>
#include <QMSettings/Destination/VideoBitratePolicy.h>
#include <QMSettings/Recording/ClassicRecording.h>
#include <QMSettings/Recording/RecordResolution.h>
#include <algorithm>
#include <string_view>

namespace {

using saved_record_json::Kind;

bool isAudioCodec(const std::string& raw) {
    return RecordingAudioCodec::fromRawValue(raw).has_value();
}
bool isSampleRate(std::int64_t raw) {
    return RecordingAudioSampleRate::fromRawValue(raw).has_value();
}
bool isBitrate(std::int64_t raw) {
    return RecordingAudioBitrate::fromRawValue(raw).has_value();
}

// Null counts as missing, as it does for every member the strict reader reads.
bool isPresent(const QMJSON& json, std::string_view key) {
    const QMJSON* value = qm_settings_json::member(json, key);
    return value != nullptr && !value->is_null();
}

std::string normalizedRecordResolution(const std::string& raw) {
    return std::string(RecordResolution::normalizingPersisted(raw).rawValue());
}

} // namespace

SavedDestination::SavedDestination(SavedDestinationArguments arguments)
    : SavedDestinationArguments(std::move(arguments)) {
    eraseExisting = false;
    writeCC = false;
    fileTypeOverride = "auto";
    if (classicLoop) {
        classicCreateNewFileAtDuration = false;
    }
    autoSplitCustomMinutes = AutoSplitCustomDurationPolicy::clamped(autoSplitCustomMinutes);
    classicDuration = ClassicDurationPolicy::clamped(classicDuration);
    if (!isAudioCodec(audioCodec)) {
        audioCodec = std::string(RecordingAudioPolicy::defaultCodec.rawValue());
    }
    if (!isSampleRate(audioSampleRate)) {
        audioSampleRate = RecordingAudioPolicy::defaultSampleRate.rawValue();
    }
    if (!isBitrate(audioBitrateKbps)) {
        audioBitrateKbps = RecordingAudioPolicy::defaultAACBitrate.rawValue();
    }
    recordResolution = normalizedRecordResolution(recordResolution);
    manualBitrateMbps = VideoBitratePolicy::normalizingPersistedManualMbps(manualBitrateMbps);
    colorSpaceFieldPresent = true;
}

QMExpected<QMJSON, SavedRecordEncodingError>
SettingsJSONCoding<SavedDestination>::encode(const SavedDestination& self) {
    saved_record_json::Writer writer("");
    destination_recording_json::writeShared(writer, static_cast<const SavedDestinationArguments&>(self));
    writer.write("id", self.id);
    writer.write("name", self.name);
    writer.write("folderPath", self.folderPath);
    writer.write("folderBookmarkData", self.folderBookmarkData);
    writer.write("preset", self.preset);
    writer.write("nameFormat", self.nameFormat);
    writer.write("filenameRule", self.filenameRule);
    writer.write("fixedNameFormat", self.fixedNameFormat);
    writer.write("filenameUsesShortCameraClipID", self.filenameUsesShortCameraClipID);
    writer.write("eraseExisting", self.eraseExisting);
    writer.write("rotationSetByPortraitMode", self.rotationSetByPortraitMode);
    writer.write("loopRecording", self.loopRecording);
    writer.write("loopMinFreeGB", self.loopMinFreeGB);
    writer.write("postProcessEnabled", self.postProcessEnabled);
    writer.write("postProcessScriptPath", self.postProcessScriptPath);
    writer.write("postProcessScriptBookmarkData", self.postProcessScriptBookmarkData);
    writer.write("postProcessMoveToFolder", self.postProcessMoveToFolder);
    writer.write("postProcessMoveToFolderBookmarkData", self.postProcessMoveToFolderBookmarkData);
    writer.write("audioTracks", self.audioTracks);
    writer.write("colorSpaceExplicit", self.colorSpaceExplicit);
    writer.write("recordResolution", self.recordResolution);
    QMJSON byMode = QMJSON::object();
    for (const auto& [mode, tokens] : self.userSetupTokensByMode) {
        QMJSON list = QMJSON::array();
        for (const SavedNamingToken& token : tokens) {
            list.push_back(toJSON(token));
        }
        byMode[mode] = std::move(list);
    }
    writer.object()["userSetupTokensByMode"] = std::move(byMode);
    if (writer.error()) {
        return QMUnexpected(*writer.error());
    }
    return std::move(writer.object());
}

QMExpected<SavedDestination, SavedDestinationDecodingError>
SettingsJSONCoding<SavedDestination>::decode(const QMJSON& json,
                                             const SavedDestination::LocalizationLookup& localize) {
    const auto refuse = [](SavedRecordDecodingError coding, std::string message = {}) {
        return QMUnexpected(SavedDestinationDecodingError{std::move(coding), std::move(message)});
    };
    if (!json.is_object()) {
        return refuse({Kind::typeMismatch, ""});
    }
    saved_record_json::Reader reader(json, "");
    SavedDestinationArguments a;
    reader.required("id", a.id);
    reader.required("name", a.name);
    reader.required("folderPath", a.folderPath);
    reader.field("folderBookmarkData", a.folderBookmarkData);
    reader.required("preset", a.preset);
    reader.required("nameFormat", a.nameFormat);
    reader.field("filenameRule", a.filenameRule);
    if (!reader.failed() && a.filenameRule != "slateMode" && a.filenameRule != "fixed") {
        reader.fail({Kind::dataCorrupted, "filenameRule"});
    }
    reader.field("fixedNameFormat", a.fixedNameFormat);
    reader.field("filenameUsesShortCameraClipID", a.filenameUsesShortCameraClipID);
    reader.required("isEnabled", a.isEnabled);
    reader.field("rotation", a.rotation);
    reader.field("rotationSetByPortraitMode", a.rotationSetByPortraitMode);
    reader.field("deinterlace", a.deinterlace);
    reader.field("burnInTimecode", a.burnInTimecode);
    reader.field("burnInSourceName", a.burnInSourceName);
    reader.field("editWhileIngest", a.editWhileIngest);
    // Read only so that a mistyped value fails; the record pins both.
    std::optional<std::string> discardedFileType;
    reader.field("fileTypeOverride", discardedFileType);
    reader.field("writeTC", a.writeTC);
    std::optional<bool> discardedWriteCC;
    reader.field("writeCC", discardedWriteCC);
    reader.field("autoSplit", a.autoSplit);
    reader.field("autoSplitCustomMinutes", a.autoSplitCustomMinutes);
    reader.field("classicDuration", a.classicDuration);
    reader.field("classicLoop", a.classicLoop);
    if (!a.classicLoop) {
        reader.field("classicCreateNewFileAtDuration", a.classicCreateNewFileAtDuration);
    }
    reader.field("classicUpdateMovieDurationOnStop", a.classicUpdateMovieDurationOnStop);
    reader.field("loopRecording", a.loopRecording);
    reader.field("loopMinFreeGB", a.loopMinFreeGB);
    reader.field("postProcessEnabled", a.postProcessEnabled);
    reader.field("postProcessScriptPath", a.postProcessScriptPath);
    reader.field("postProcessScriptBookmarkData", a.postProcessScriptBookmarkData);
    reader.field("postProcessMoveToFolder", a.postProcessMoveToFolder);
    reader.field("postProcessMoveToFolderBookmarkData", a.postProcessMoveToFolderBookmarkData);
    if (reader.failed()) {
        return refuse(*reader.error());
    }

    using destination_recording_json::AudioEncodingPresence;
    const AudioEncodingPresence audioEncoding = destination_recording_json::audioEncodingPresence(json);
    if (audioEncoding == AudioEncodingPresence::some) {
        return refuse({Kind::dataCorrupted, ""}, SavedDestinationDecodingError::partialAudioEncodingMessage);
    }
    reader.field("audioTracks", a.audioTracks);
    if (audioEncoding == AudioEncodingPresence::none) {
        destination_recording_json::setDefaultAudioEncoding(a);
        if (!reader.failed() && a.audioTracks.empty()) {
            SavedDestination::LocalizationLookup lookup = localize;
            if (!lookup) {
                lookup = [](std::string_view key) { return std::string(key); };
            }
            a.audioTracks.push_back(SavedAudioTrack::from(AudioTrackConfig::defaultMono(lookup)));
        }
    } else {
        destination_recording_json::readAudioEncoding(reader, a);
        if (reader.failed()) {
            return refuse(*reader.error());
        }
        if (!destination_recording_json::isSupportedAudioEncoding(a)) {
            return refuse({Kind::dataCorrupted, ""},
                          SavedDestinationDecodingError::unsupportedAudioEncodingMessage);
        }
        const bool anyNotStereo =
            std::any_of(a.audioTracks.begin(), a.audioTracks.end(),
                        [](const SavedAudioTrack& track) { return track.channels != 2; });
        // AAC at 320 kb/s is offered only for stereo tracks.
        if (a.audioCodec == "aac" && a.audioBitrateKbps == 320 && anyNotStereo) {
            a.audioBitrateKbps = 256;
        }
    }

    const bool colorSpacePresent = isPresent(json, "colorSpace");
    reader.field("colorSpace", a.colorSpace);
    reader.field("colorSpaceExplicit", a.colorSpaceExplicit);
    std::optional<std::string> resolution;
    reader.field("recordResolution", resolution);
    a.recordResolution = resolution.value_or("auto");
    reader.field("h264Profile", a.h264Profile);
    reader.field("bitrateMode", a.bitrateMode);
    reader.field("manualBitrateMbps", a.manualBitrateMbps);

    if (!reader.failed()) {
        if (const QMJSON* byMode = qm_settings_json::member(json, "userSetupTokensByMode");
            byMode != nullptr && !byMode->is_null()) {
            if (!byMode->is_object()) {
                reader.fail({Kind::typeMismatch, "userSetupTokensByMode"});
            } else {
                for (const auto& [mode, tokens] : byMode->items()) {
                    const std::string path = saved_record_json::joinPath("userSetupTokensByMode", mode);
                    if (tokens.is_null()) {
                        reader.fail({Kind::valueNotFound, path});
                        break;
                    }
                    std::vector<SavedNamingToken> list;
                    if (auto failure = saved_record_json::decodeValue(tokens, list, path)) {
                        reader.fail(std::move(*failure));
                        break;
                    }
                    a.userSetupTokensByMode.emplace(mode, std::move(list));
                }
            }
        }
    }
    if (reader.failed()) {
        return refuse(*reader.error());
    }

    // The constructor pins the flags and applies every clamp the decoder also owes.
    SavedDestination destination(std::move(a));
    destination.colorSpaceFieldPresent = colorSpacePresent;
    return destination;
}

std::optional<SavedRecordDecodingError> decodeValue(const QMJSON& value, SavedNamingToken& out,
                                                    const std::string& path) {
    if (!value.is_object()) {
        return SavedRecordDecodingError{Kind::typeMismatch, path};
    }
    saved_record_json::Reader reader(value, path);
    SavedNamingToken token;
    reader.required("kind", token.kind);
    reader.field("literal", token.literal);
    reader.field("counterFormat", token.counterFormat);
    reader.field("timecodeFormat", token.timecodeFormat);
    if (reader.error()) {
        return reader.error();
    }
    out = std::move(token);
    return std::nullopt;
}

std::optional<SavedRecordEncodingError> encodeValue(const SavedNamingToken& value, QMJSON& out,
                                                    const std::string&) {
    out = toJSON(value);
    return std::nullopt;
}
