#pragma once
// The stored recording members a saved destination and a preset's destination settings have in
// common, under the same keys and with the same types: picture handling, growing-file mode, Auto
// Split, the Classic boundary, the audio encoding, colour space, H.264 profile and bit rate. Each
// record keeps its own members and its own reading order and refusals; these helpers take any record
// with members of these names. Internal to the module; pure functions, any thread.

#include "Source/SavedSourceJSON.h"

#include <QMSettings/Audio/RecordingAudioBitrate.h>
#include <QMSettings/Audio/RecordingAudioCodec.h>
#include <QMSettings/Audio/RecordingAudioPolicy.h>
#include <QMSettings/Audio/RecordingAudioSampleRate.h>
#include <string>
#include <string_view>

namespace destination_recording_json {

// Writes the shared members (the members of a JSON object have no order, so neither has this).
template <class Record> void writeShared(saved_record_json::Writer& writer, const Record& record) {
    writer.write("isEnabled", record.isEnabled);
    writer.write("rotation", record.rotation);
    writer.write("deinterlace", record.deinterlace);
    writer.write("burnInTimecode", record.burnInTimecode);
    writer.write("burnInSourceName", record.burnInSourceName);
    writer.write("editWhileIngest", record.editWhileIngest);
    writer.write("fileTypeOverride", record.fileTypeOverride);
    writer.write("writeTC", record.writeTC);
    writer.write("writeCC", record.writeCC);
    writer.write("autoSplit", record.autoSplit);
    writer.write("autoSplitCustomMinutes", record.autoSplitCustomMinutes);
    writer.write("classicDuration", record.classicDuration);
    writer.write("classicCreateNewFileAtDuration", record.classicCreateNewFileAtDuration);
    writer.write("classicUpdateMovieDurationOnStop", record.classicUpdateMovieDurationOnStop);
    writer.write("classicLoop", record.classicLoop);
    writer.write("audioCodec", record.audioCodec);
    writer.write("audioSampleRate", record.audioSampleRate);
    writer.write("audioBitrateKbps", record.audioBitrateKbps);
    writer.write("colorSpace", record.colorSpace);
    writer.write("h264Profile", record.h264Profile);
    writer.write("bitrateMode", record.bitrateMode);
    writer.write("manualBitrateMbps", record.manualBitrateMbps);
}

// Older files have none of the three audio encoding keys; a file with only some of them was damaged.
enum class AudioEncodingPresence { none, some, all };

// Null counts as missing, as it does for every member the strict reader reads.
inline AudioEncodingPresence audioEncodingPresence(const QMJSON& object) {
    int present = 0;
    for (const std::string_view key : {"audioCodec", "audioSampleRate", "audioBitrateKbps"}) {
        const QMJSON* value = qm_settings_json::member(object, key);
        present += value != nullptr && !value->is_null() ? 1 : 0;
    }
    return present == 0   ? AudioEncodingPresence::none
           : present == 3 ? AudioEncodingPresence::all
                          : AudioEncodingPresence::some;
}

// The encoding a record stored without one gets.
template <class Record> void setDefaultAudioEncoding(Record& record) {
    record.audioCodec = std::string(RecordingAudioPolicy::defaultCodec.rawValue());
    record.audioSampleRate = RecordingAudioPolicy::defaultSampleRate.rawValue();
    record.audioBitrateKbps = RecordingAudioPolicy::defaultAACBitrate.rawValue();
}

template <class Record> void readAudioEncoding(saved_record_json::Reader& reader, Record& record) {
    reader.required("audioCodec", record.audioCodec);
    reader.required("audioSampleRate", record.audioSampleRate);
    reader.required("audioBitrateKbps", record.audioBitrateKbps);
}

// Whether all three values are raw values of the codec, sample rate and bit rate.
template <class Record> bool isSupportedAudioEncoding(const Record& record) {
    return RecordingAudioCodec::fromRawValue(record.audioCodec).has_value() &&
           RecordingAudioSampleRate::fromRawValue(record.audioSampleRate).has_value() &&
           RecordingAudioBitrate::fromRawValue(record.audioBitrateKbps).has_value();
}

} // namespace destination_recording_json
