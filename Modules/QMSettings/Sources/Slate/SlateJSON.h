#pragma once
// The JSON coding of the Slate records, kept out of the public headers so that their users do not
// compile the JSON library. Pure functions; any thread.

#include "Shared/SettingsJSON.h"

#include <QMSettings/Slate/SavedSlate.h>
#include <QMSettings/Slate/SlateMode.h>

template <> struct SettingsJSONCoding<SavedSlate> {
    // All 13 members.
    static QMJSON encode(const SavedSlate& self);
    // Every member is optional (missing or null gives the default); a member of the wrong form fails.
    static QMExpected<SavedSlate, SavedRecordDecodingError> decode(const QMJSON& json);
};

template <> struct SettingsJSONCoding<SlateMode> {
    static QMJSON encode(const SlateMode& self) { return std::string(self.rawValue()); }
    static QMExpected<SlateMode, SlateMode::DecodeError> decode(const QMJSON& json);
};
