#include "Shared/ClipRecordHashing.h"
#include "Shared/ClipRecordJSONReader.h"
#include "Shared/ClipRecordJSONWriter.h"
#include "Take/TakeJSON.h"

#include <QMSettings/Take/ChapterMarker.h>
#include <cmath>
#include <cstdio>

ChapterMarker::ChapterMarker(double offsetSecondsValue, std::string labelValue, std::string noteValue)
    : ChapterMarker(QMUUID::random(), offsetSecondsValue, std::move(labelValue), std::move(noteValue)) {}

ChapterMarker::ChapterMarker(QMUUID idValue, double offsetSecondsValue, std::string labelValue,
                             std::string noteValue)
    : id(idValue), offsetSeconds(offsetSecondsValue), label(std::move(labelValue)),
      note(std::move(noteValue)) {}

std::string ChapterMarker::timecodeString() const {
    std::int64_t seconds = 0;
    if (!std::isfinite(offsetSeconds) || offsetSeconds <= 0) {
        seconds = 0;
    } else if (offsetSeconds >= static_cast<double>(maximumDisplayedSeconds)) {
        seconds = maximumDisplayedSeconds;
    } else {
        seconds = static_cast<std::int64_t>(offsetSeconds); // truncates toward zero
    }
    const long long hours = seconds / 3600;
    const long long minutes = (seconds / 60) % 60;
    const long long secondsInMinute = seconds % 60;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, secondsInMinute);
    return text;
}

QMExpected<QMJSON, ClipRecordEncodingError>
SettingsJSONCoding<ChapterMarker>::encode(const ChapterMarker& self, std::string_view codingPath) {
    ClipRecordJSONWriter writer{std::string(codingPath)};
    writer.put("id", self.id);
    writer.put("offsetSeconds", self.offsetSeconds);
    writer.put("label", self.label);
    writer.put("note", self.note);
    return writer.finish();
}

QMExpected<ChapterMarker, ClipRecordDecodingError>
SettingsJSONCoding<ChapterMarker>::decode(const QMJSON& value, std::string_view codingPath) {
    ClipRecordJSONReader reader(value, std::string(codingPath));
    const QMUUID idValue = reader.requiredUUID("id");
    const double offsetValue = reader.requiredDouble("offsetSeconds");
    std::string labelValue = reader.requiredString("label");
    std::string noteValue = reader.requiredString("note");
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return ChapterMarker(idValue, offsetValue, std::move(labelValue), std::move(noteValue));
}

std::size_t std::hash<ChapterMarker>::operator()(const ChapterMarker& marker) const noexcept {
    return ClipRecordHasher()
        .add(marker.id)
        .add(marker.offsetSeconds)
        .add(marker.label)
        .add(marker.note)
        .value();
}
