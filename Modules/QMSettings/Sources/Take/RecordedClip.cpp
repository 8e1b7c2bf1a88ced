#include "Shared/ClipRecordHashing.h"
#include "Shared/ClipRecordJSONReader.h"
#include "Shared/ClipRecordJSONWriter.h"
#include "Take/TakeJSON.h"

#include <QMSettings/Take/RecordedClip.h>

namespace {

QMExpected<QMJSON, ClipRecordEncodingError> markersJSON(const std::vector<ChapterMarker>& markers,
                                                        const std::string& path) {
    QMJSON array = QMJSON::array();
    for (std::size_t index = 0; index < markers.size(); ++index) {
        auto encoded = toJSON(markers[index], path + "[" + std::to_string(index) + "]");
        if (!encoded) {
            return QMUnexpected(encoded.error());
        }
        array.push_back(std::move(*encoded));
    }
    return array;
}

} // namespace

RecordedClip::RecordedClip(CreationValues values)
    : id_(values.id), sourceID_(values.sourceID), sourceName_(std::move(values.sourceName)),
      cameraLabel_(std::move(values.cameraLabel)), destinationID_(values.destinationID),
      destinationName_(std::move(values.destinationName)), filePath(std::move(values.filePath)),
      startedAt_(values.startedAt), endedAt_(values.endedAt), durationSeconds(values.durationSeconds),
      scene(std::move(values.scene)), shot(std::move(values.shot)), take(values.take),
      reel(std::move(values.reel)), chapterMarkers(std::move(values.chapterMarkers)),
      presetName(std::move(values.presetName)), fileSizeBytes(values.fileSizeBytes),
      keywords(std::move(values.keywords)), isTestClip(values.isTestClip),
      multicamGroupID(values.multicamGroupID), multicamAngleIndex(values.multicamAngleIndex),
      shotInfo(std::move(values.shotInfo)), logicalTakeID(values.logicalTakeID), mediaID(values.mediaID) {
    // `!(x > 0)` also catches NaN.
    if (!(durationSeconds > 0)) {
        durationSeconds = endedAt_.secondsSinceReferenceDate() - startedAt_.secondsSinceReferenceDate();
    }
}

QMExpected<QMJSON, ClipRecordEncodingError>
SettingsJSONCoding<RecordedClip>::encode(const RecordedClip& self, std::string_view codingPath) {
    ClipRecordJSONWriter writer{std::string(codingPath)};
    writer.put("id", self.id_);
    writer.put("sourceID", self.sourceID_);
    writer.put("sourceName", self.sourceName_);
    writer.put("cameraLabel", self.cameraLabel_);
    writer.put("destinationID", self.destinationID_);
    writer.put("destinationName", self.destinationName_);
    writer.put("filePath", self.filePath);
    writer.put("startedAt", self.startedAt_);
    writer.put("endedAt", self.endedAt_);
    writer.put("durationSeconds", self.durationSeconds);
    writer.put("scene", self.scene);
    writer.put("shot", self.shot);
    writer.put("take", self.take);
    writer.put("reel", self.reel);
    writer.putEncoded("chapterMarkers", markersJSON(self.chapterMarkers, writer.pathOf("chapterMarkers")));
    writer.put("presetName", self.presetName);
    writer.put("fileSizeBytes", self.fileSizeBytes);
    writer.put("keywords", self.keywords);
    writer.put("isTestClip", self.isTestClip);
    writer.put("multicamGroupID", self.multicamGroupID);
    writer.put("multicamAngleIndex", self.multicamAngleIndex);
    if (self.shotInfo) {
        writer.putEncoded("shotInfo", toJSON(*self.shotInfo, writer.pathOf("shotInfo")));
    }
    writer.put("omittedDestinations", self.omittedDestinations);
    writer.put("episode", self.episode);
    writer.put("isRehearsal", self.isRehearsal);
    writer.put("isCircled", self.isCircled);
    writer.put("rating", self.rating);
    writer.put("logicalTakeID", self.logicalTakeID);
    writer.put("mediaID", self.mediaID);
    return writer.finish();
}

QMExpected<RecordedClip, ClipRecordDecodingError>
SettingsJSONCoding<RecordedClip>::decode(const QMJSON& value, std::string_view codingPath) {
    ClipRecordJSONReader reader(value, std::string(codingPath));
    RecordedClip clip{RecordedClip::Decoded{}};
    clip.id_ = reader.requiredUUID("id");
    clip.sourceID_ = reader.requiredInt64("sourceID");
    clip.sourceName_ = reader.requiredString("sourceName");
    clip.cameraLabel_ = reader.requiredString("cameraLabel");
    clip.destinationID_ = reader.requiredUUID("destinationID");
    clip.destinationName_ = reader.requiredString("destinationName");
    clip.filePath = reader.requiredString("filePath");
    clip.startedAt_ = reader.requiredDate("startedAt");
    clip.endedAt_ = reader.requiredDate("endedAt");
    clip.durationSeconds = reader.requiredDouble("durationSeconds");
    clip.scene = reader.requiredString("scene");
    clip.shot = reader.requiredString("shot");
    clip.take = reader.requiredInt64("take");
    clip.reel = reader.requiredString("reel");
    clip.chapterMarkers = reader.requiredArray<ChapterMarker>(
        "chapterMarkers", [](const QMJSON& element, const std::string& path) {
            return fromJSON<ChapterMarker>(element, path);
        });
    clip.presetName = reader.requiredString("presetName");
    clip.fileSizeBytes = reader.requiredInt64("fileSizeBytes");
    clip.keywords = reader.requiredStringArray("keywords");
    clip.isTestClip = reader.requiredBool("isTestClip");
    clip.multicamGroupID = reader.optionalUUID("multicamGroupID");
    clip.multicamAngleIndex = reader.optionalInt64("multicamAngleIndex");
    clip.shotInfo =
        reader.optionalNested<ShotInfo>("shotInfo", [](const QMJSON& element, const std::string& path) {
            return fromJSON<ShotInfo>(element, path);
        });
    clip.omittedDestinations = reader.optionalString("omittedDestinations");
    clip.episode = reader.optionalString("episode");
    clip.isRehearsal = reader.optionalBool("isRehearsal");
    clip.isCircled = reader.optionalBool("isCircled");
    clip.rating = reader.optionalInt64("rating");
    clip.logicalTakeID = reader.optionalUUID("logicalTakeID");
    clip.mediaID = reader.optionalUUID("mediaID");
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return clip;
}

QMExpected<QMJSON, ClipRecordEncodingError>
SettingsJSONCoding<RecordedClip>::encodeArray(const std::vector<RecordedClip>& clips) {
    QMJSON array = QMJSON::array();
    for (std::size_t index = 0; index < clips.size(); ++index) {
        auto encoded = toJSON(clips[index], "[" + std::to_string(index) + "]");
        if (!encoded) {
            return QMUnexpected(encoded.error());
        }
        array.push_back(std::move(*encoded));
    }
    return array;
}

QMExpected<std::vector<RecordedClip>, ClipRecordDecodingError>
SettingsJSONCoding<RecordedClip>::decodeArray(const QMJSON& value) {
    if (!value.is_array()) {
        return QMUnexpected(ClipRecordDecodingError{ClipRecordDecodingError::Kind::typeMismatch, ""});
    }
    std::vector<RecordedClip> clips;
    clips.reserve(value.size());
    std::size_t index = 0;
    for (const QMJSON& element : value) {
        auto clip = fromJSON<RecordedClip>(element, "[" + std::to_string(index) + "]");
        if (!clip) {
            return QMUnexpected(clip.error());
        }
        clips.push_back(std::move(*clip));
        ++index;
    }
    return clips;
}

std::size_t std::hash<RecordedClip>::operator()(const RecordedClip& clip) const noexcept {
    return ClipRecordHasher()
        .add(clip.id())
        .add(clip.sourceID())
        .add(clip.sourceName())
        .add(clip.cameraLabel())
        .add(clip.destinationID())
        .add(clip.destinationName())
        .add(clip.filePath)
        .add(clip.startedAt())
        .add(clip.endedAt())
        .add(clip.durationSeconds)
        .add(clip.scene)
        .add(clip.shot)
        .add(clip.take)
        .add(clip.reel)
        .add(clip.chapterMarkers)
        .add(clip.presetName)
        .add(clip.fileSizeBytes)
        .add(clip.keywords)
        .add(clip.isTestClip)
        .add(clip.multicamGroupID)
        .add(clip.multicamAngleIndex)
        .add(clip.shotInfo)
        .add(clip.omittedDestinations)
        .add(clip.episode)
        .add(clip.isRehearsal)
        .add(clip.isCircled)
        .add(clip.rating)
        .add(clip.logicalTakeID)
        .add(clip.mediaID)
        .value();
}
