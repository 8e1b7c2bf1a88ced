#include "Source/SavedSourceJSON.h"
#include "Viewer/ViewerJSON.h"

#include <QMSettings/Viewer/SavedOverlayPrefs.h>

SavedOverlayPrefs::SavedOverlayPrefs(const ViewerOverlayPrefs& prefs)
    : timecode(prefs.timecode.rawValue()), vuMeter(prefs.vuMeter.rawValue()),
      infoTags(prefs.infoTags.rawValue()), showRecording(prefs.showRecording), showRecordFlag_(true) {}

void SavedOverlayPrefs::apply(ViewerOverlayPrefs& prefs) const {
    const auto display = [](std::int64_t raw) {
        return OverlayDisplay::fromRawValue(raw).value_or(OverlayDisplay::always);
    };
    prefs.timecode = display(timecode);
    prefs.vuMeter = display(vuMeter);
    prefs.infoTags = display(infoTags);
    prefs.showRecording = showRecording;
    prefs.setShowRecordFlag(true);
}

QMJSON SettingsJSONCoding<SavedOverlayPrefs>::encode(const SavedOverlayPrefs& self) {
    return QMJSON{{"timecode", self.timecode},
                  {"vuMeter", self.vuMeter},
                  {"infoTags", self.infoTags},
                  {"showRecording", self.showRecording},
                  {"showRecordFlag", self.showRecordFlag_}};
}

QMExpected<SavedOverlayPrefs, SavedRecordDecodingError>
SettingsJSONCoding<SavedOverlayPrefs>::decode(const QMJSON& json) {
    if (!json.is_object()) {
        return QMUnexpected(SavedRecordDecodingError{SavedRecordDecodingError::Kind::typeMismatch, ""});
    }
    SavedOverlayPrefs prefs;
    saved_record_json::Reader reader(json, "");
    reader.field("timecode", prefs.timecode);
    reader.field("vuMeter", prefs.vuMeter);
    reader.field("infoTags", prefs.infoTags);
    reader.field("showRecording", prefs.showRecording);
    reader.field("showRecordFlag", prefs.showRecordFlag_);
    if (reader.error()) {
        return QMUnexpected(*reader.error());
    }
    return prefs;
}
