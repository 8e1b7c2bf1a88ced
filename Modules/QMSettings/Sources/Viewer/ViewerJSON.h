#pragma once
// The JSON coding of the Viewer records, kept out of the public headers so that their users do not
// compile the JSON library. Pure functions; any thread.

#include "Shared/SettingsJSON.h"

#include <QMSettings/Viewer/CompPreset.h>
#include <QMSettings/Viewer/NormalizedRect.h>
#include <QMSettings/Viewer/OverlayFraming.h>
#include <QMSettings/Viewer/SavedOverlayPrefs.h>
#include <QMSettings/Viewer/ViewerVerticalMode.h>

template <> struct SettingsJSONCoding<CompPreset> {
    // JSON form: one object keyed by the field names. Every field but the four optional ones is
    // always written and required with a value of the right type on reading; an optional one is
    // written only when present and reads as absent when missing or null. Unknown keys are ignored.
    // Writing fails when a number is not finite.
    static QMExpected<QMJSON, ClipRecordEncodingError> encode(const CompPreset& self,
                                                              std::string_view codingPath = {});
    static QMExpected<CompPreset, ClipRecordDecodingError> decode(const QMJSON& value,
                                                                  std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<NormalizedRect> {
    static QMJSON encode(const NormalizedRect& self);
    static QMExpected<NormalizedRect, NormalizedRect::DecodeError> decode(const QMJSON& value);
};

template <> struct SettingsJSONCoding<OverlayGridMode> {
    static QMJSON encode(const OverlayGridMode& self) { return std::string(self.rawValue()); }
    static QMExpected<OverlayGridMode, OverlayGridMode::DecodeError> decode(const QMJSON& value);
};

template <> struct SettingsJSONCoding<OverlayLetterboxRatio> {
    static QMJSON encode(const OverlayLetterboxRatio& self) { return std::string(self.rawValue()); }
    static QMExpected<OverlayLetterboxRatio, OverlayLetterboxRatio::DecodeError> decode(const QMJSON& value);
};

template <> struct SettingsJSONCoding<OverlayRotation> {
    static QMJSON encode(const OverlayRotation& self) { return self.rawValue(); }
    // A whole number (a whole-valued double counts) that is one of the four raw values.
    static QMExpected<OverlayRotation, OverlayRotation::DecodeError> decode(const QMJSON& value);
};

template <> struct SettingsJSONCoding<SavedOverlayPrefs> {
    // All five members.
    static QMJSON encode(const SavedOverlayPrefs& self);
    // Every member optional with its default; a member of the wrong form fails. A decoded
    // "showRecordFlag" of false is kept as read.
    static QMExpected<SavedOverlayPrefs, SavedRecordDecodingError> decode(const QMJSON& json);
};

template <> struct SettingsJSONCoding<ViewerVerticalMode> {
    static QMJSON encode(const ViewerVerticalMode& self) { return std::string(self.rawValue()); }
    static QMExpected<ViewerVerticalMode, ViewerVerticalMode::DecodeError> decode(const QMJSON& value);
};
