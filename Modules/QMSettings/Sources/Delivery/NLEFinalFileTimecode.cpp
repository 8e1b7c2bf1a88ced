#include "Delivery/DeliveryJSON.h"
#include "Shared/ClipRecordHashing.h"
#include "Shared/ClipRecordJSONReader.h"

#include <QMSettings/Delivery/NLEFinalFileTimecode.h>

QMJSON SettingsJSONCoding<NLEFinalFileTimecode>::encode(const NLEFinalFileTimecode& self) {
    QMJSON object = QMJSON::object();
    object["startFrameNumber"] = self.startFrameNumber;
    object["frameDurationNumerator"] = self.frameDurationNumerator;
    object["frameDurationDenominator"] = self.frameDurationDenominator;
    object["frameQuanta"] = self.frameQuanta;
    object["dropFrame"] = self.dropFrame;
    object["coversVideo"] = self.coversVideo;
    qm_settings_json::putOptional(object, "videoFrameCount", self.videoFrameCount);
    return object;
}

QMExpected<NLEFinalFileTimecode, ClipRecordDecodingError>
SettingsJSONCoding<NLEFinalFileTimecode>::decode(const QMJSON& value, std::string_view codingPath) {
    ClipRecordJSONReader reader(value, std::string(codingPath));
    NLEFinalFileTimecode timecode;
    timecode.startFrameNumber = reader.requiredInt64("startFrameNumber");
    timecode.frameDurationNumerator = reader.requiredInt64("frameDurationNumerator");
    timecode.frameDurationDenominator = reader.requiredInt64("frameDurationDenominator");
    timecode.frameQuanta = reader.requiredInt64("frameQuanta");
    timecode.dropFrame = reader.requiredBool("dropFrame");
    timecode.coversVideo = reader.requiredBool("coversVideo");
    timecode.videoFrameCount = reader.optionalInt64("videoFrameCount");
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return timecode;
}

std::size_t std::hash<NLEFinalFileTimecode>::operator()(const NLEFinalFileTimecode& timecode) const noexcept {
    return ClipRecordHasher()
        .add(timecode.startFrameNumber)
        .add(timecode.frameDurationNumerator)
        .add(timecode.frameDurationDenominator)
        .add(timecode.frameQuanta)
        .add(timecode.dropFrame)
        .add(timecode.coversVideo)
        .add(timecode.videoFrameCount)
        .value();
}
