#pragma once
// The JSON coding of the Take records, kept out of the public headers so that their users do not
// compile the JSON library. Pure functions; any thread.

#include "Delivery/DeliveryJSON.h"
#include "Look/LookJSON.h"
#include "Shared/SettingsJSON.h"
#include "ShotReport/ShotReportJSON.h"
#include "Viewer/ViewerJSON.h"

#include <QMSettings/Take/ChapterMarker.h>
#include <QMSettings/Take/RecordedClip.h>
#include <QMSettings/Take/SavedClipMetadata.h>

template <> struct SettingsJSONCoding<ChapterMarker> {
    // JSON form: {"id", "offsetSeconds", "label", "note"}, all four always written and all four
    // required on reading; unknown keys are ignored. Writing fails for a non-finite offset.
    static QMExpected<QMJSON, ClipRecordEncodingError> encode(const ChapterMarker& self,
                                                              std::string_view codingPath = {});
    static QMExpected<ChapterMarker, ClipRecordDecodingError> decode(const QMJSON& value,
                                                                     std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<RecordedClip> {
    // JSON form: one object keyed by the field names. Fields 1 to 19 (id to isTestClip) are always
    // written and required on reading; the others are written only when present, and a missing key or
    // null reads as absent. UUIDs are upper-case text (read in either case), dates seconds since
    // 2001. A missing or malformed required value, a malformed optional one, or a chapter marker or
    // shot info that fails to read fails the whole record; unknown keys are ignored. Reading keeps
    // durationSeconds as stored. Writing fails when a number is not finite.
    static QMExpected<QMJSON, ClipRecordEncodingError> encode(const RecordedClip& self,
                                                              std::string_view codingPath = {});
    static QMExpected<RecordedClip, ClipRecordDecodingError> decode(const QMJSON& value,
                                                                    std::string_view codingPath = {});
    // A list of records as a JSON array of record objects; one record that fails fails the list.
    static QMExpected<QMJSON, ClipRecordEncodingError> encodeArray(const std::vector<RecordedClip>& clips);
    static QMExpected<std::vector<RecordedClip>, ClipRecordDecodingError> decodeArray(const QMJSON& value);
};

template <> struct SettingsJSONCoding<SavedClipMetadata> {
    // Writes the 16 texts and flags up to clipName, the optional numbers that hold a value, the 12
    // guards and the filename reel texts that hold a value; fails only for a number that is not
    // finite.
    static QMExpected<QMJSON, SavedRecordEncodingError> encode(const SavedClipMetadata& self);
    // Every member optional; a wrong form fails. `pathPrefix` prefixes the coding path of a failure.
    static QMExpected<SavedClipMetadata, SavedRecordDecodingError> decode(const QMJSON& json,
                                                                          const std::string& pathPrefix = "");
};
