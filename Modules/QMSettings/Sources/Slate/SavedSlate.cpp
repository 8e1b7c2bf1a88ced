#include "Slate/SlateJSON.h"
#include "Source/SavedSourceJSON.h"

#include <QMSettings/Slate/SavedSlate.h>
#include <utility>

SavedSlate::SavedSlate(std::string scene_, std::string shot_, std::int64_t take_, std::string reel_,
                       std::string cameraMake_, std::string cameraModel_, bool autoIncrementTake_,
                       bool applyCutChangesToCurrentRecording_,
                       bool applyDetectedClipNameToCurrentRecordingFilename_, std::string mode_,
                       std::string episode_, std::int64_t testClipCounter_)
    : scene(std::move(scene_)), shot(std::move(shot_)), take(take_), reel(std::move(reel_)),
      cameraMake(std::move(cameraMake_)), cameraModel(std::move(cameraModel_)),
      autoIncrementTake(autoIncrementTake_),
      applyCutChangesToCurrentRecording(applyCutChangesToCurrentRecording_),
      applyDetectedClipNameToCurrentRecordingFilename(applyDetectedClipNameToCurrentRecordingFilename_),
      mode(std::move(mode_)), episode(std::move(episode_)), counterWidth("01"),
      testClipCounter(testClipCounter_) {}

namespace {

// Member order of reading: the table order, with the counter width read before the episode.
template <class Coder, class Slate> void visitSlate(Coder& coder, Slate& slate) {
    coder.field("scene", slate.scene);
    coder.field("shot", slate.shot);
    coder.field("take", slate.take);
    coder.field("reel", slate.reel);
    coder.field("cameraMake", slate.cameraMake);
    coder.field("cameraModel", slate.cameraModel);
    coder.field("autoIncrementTake", slate.autoIncrementTake);
    coder.field("applyCutChangesToCurrentRecording", slate.applyCutChangesToCurrentRecording);
    coder.field("applyDetectedClipNameToCurrentRecordingFilename",
                slate.applyDetectedClipNameToCurrentRecordingFilename);
    coder.field("mode", slate.mode);
    coder.field("counterWidth", slate.counterWidth);
    coder.field("episode", slate.episode);
    coder.field("testClipCounter", slate.testClipCounter);
}

} // namespace

QMJSON SettingsJSONCoding<SavedSlate>::encode(const SavedSlate& self) {
    saved_record_json::Writer writer("");
    visitSlate(writer, self);
    return std::move(writer.object());
}

QMExpected<SavedSlate, SavedRecordDecodingError> SettingsJSONCoding<SavedSlate>::decode(const QMJSON& json) {
    if (!json.is_object()) {
        return QMUnexpected(SavedRecordDecodingError{SavedRecordDecodingError::Kind::typeMismatch, ""});
    }
    SavedSlate slate;
    saved_record_json::Reader reader(json, "");
    visitSlate(reader, slate);
    if (reader.error()) {
        return QMUnexpected(*reader.error());
    }
    return slate;
}
