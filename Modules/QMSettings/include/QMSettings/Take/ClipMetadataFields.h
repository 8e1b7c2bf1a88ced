#pragma once
// The clip metadata fields that several records carry under the same names, listed once:
// - the camera values a take is labelled with (live clip metadata, its saved form, the recording
//   preset block and the take's shot information);
// - the slate and crew values and the user-edited marks of the visible values (live clip metadata,
//   its saved form and the preset block).
// Each list gives every field as FIELD(type, name, initial value); the records declare the fields
// as direct members with QM_CLIP_FIELD_DECLARATION (so that designated initialisers still name
// them) and drive their equality, hashing, JSON members and copies from the visitors below. The names
// are also the JSON member names wherever the fields are stored (always flat, beside the record's
// own members).
// Pure declarations and templates; the records say who owns them and on which thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// lensFStop is an f-number or a T-stop; each record keeps the kind beside it in its own form.
#define QM_CLIP_CAMERA_VALUES(FIELD)                                                                         \
    FIELD(std::optional<std::int64_t>, iso, )                                                                \
    FIELD(std::optional<std::int64_t>, colorTempK, )                                                         \
    FIELD(std::optional<std::int64_t>, tint, )                                                               \
    FIELD(std::optional<double>, shutterAngle, )                                                             \
    FIELD(std::optional<double>, lensFocalMM, )                                                              \
    FIELD(std::optional<double>, lensFStop, )                                                                \
    FIELD(std::optional<double>, fps, )

// The reel reads like "A001": its leading letters are the camera letter, the digits after them the
// reel number. A locked camera label is protected: a new reel does not replace it.
#define QM_CLIP_SLATE_FIELDS(FIELD)                                                                          \
    FIELD(std::string, scene, )                                                                              \
    FIELD(std::string, shot, )                                                                               \
    FIELD(std::string, reel, )                                                                               \
    FIELD(std::string, clipName, )                                                                           \
    FIELD(std::int64_t, reelNumber, 1)                                                                       \
    FIELD(std::string, cameraLabel, )                                                                        \
    FIELD(bool, cameraLabelLocked, false)                                                                    \
    FIELD(bool, userEditedCameraLabel, false)                                                                \
    FIELD(std::string, cameraMake, )                                                                         \
    FIELD(std::string, cameraModel, )                                                                        \
    FIELD(std::string, director, )                                                                           \
    FIELD(std::string, cinematographer, )                                                                    \
    FIELD(std::string, production, )                                                                         \
    FIELD(std::string, notes, )                                                                              \
    FIELD(std::vector<std::string>, keywords, )                                                              \
    FIELD(bool, isTestClip, false)

// User-edited marks: automatic values do not replace a marked visible value.
#define QM_CLIP_EDIT_MARKS(FIELD)                                                                            \
    FIELD(bool, userEditedClipName, false)                                                                   \
    FIELD(bool, userEditedReel, false)                                                                       \
    FIELD(bool, userEditedScene, false)                                                                      \
    FIELD(bool, userEditedTake, false)                                                                       \
    FIELD(bool, userEditedFPS, false)                                                                        \
    FIELD(bool, userEditedISO, false)                                                                        \
    FIELD(bool, userEditedColorTempK, false)                                                                 \
    FIELD(bool, userEditedTint, false)                                                                       \
    FIELD(bool, userEditedShutterAngle, false)                                                               \
    FIELD(bool, userEditedLensFocalMM, false)                                                                \
    FIELD(bool, userEditedLensFStop, false)

// The slate and crew values, the camera values, then the marks.
#define QM_CLIP_METADATA_FIELDS(FIELD)                                                                       \
    QM_CLIP_SLATE_FIELDS(FIELD)                                                                              \
    QM_CLIP_CAMERA_VALUES(FIELD)                                                                             \
    QM_CLIP_EDIT_MARKS(FIELD)

// Declares a listed field as a member with its initial value.
#define QM_CLIP_FIELD_DECLARATION(type, name, initial) type name{initial};

#define QM_CLIP_FIELD_VISIT(type, name, initial) visit(#name, record.name);
#define QM_CLIP_FIELD_ASSIGNMENT(type, name, initial) to.name = from.name;

// Visit the listed fields of a record that declares them, in list order, as visit(name, member);
// `Record` may be const.
template <class Record, class Visit> void forEachClipCameraValue(Record& record, Visit&& visit) {
    QM_CLIP_CAMERA_VALUES(QM_CLIP_FIELD_VISIT)
}
template <class Record, class Visit> void forEachClipMetadataField(Record& record, Visit&& visit) {
    QM_CLIP_METADATA_FIELDS(QM_CLIP_FIELD_VISIT)
}
template <class Record, class Visit> void forEachClipEditMark(Record& record, Visit&& visit) {
    QM_CLIP_EDIT_MARKS(QM_CLIP_FIELD_VISIT)
}

// Copies the slate, crew and camera values and the marks from one record to another.
template <class To, class From> void assignClipMetadataFields(To& to, const From& from) {
    QM_CLIP_METADATA_FIELDS(QM_CLIP_FIELD_ASSIGNMENT)
}

#undef QM_CLIP_FIELD_VISIT
#undef QM_CLIP_FIELD_ASSIGNMENT
