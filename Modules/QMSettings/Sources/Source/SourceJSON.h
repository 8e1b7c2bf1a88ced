#pragma once
// The JSON coding of the Source records, kept out of the public headers so that their users do not
// compile the JSON library. Pure functions; any thread.

#include "Capture/CaptureJSON.h"
#include "Look/LookJSON.h"
#include "Shared/SettingsJSON.h"
#include "ShotReport/ShotReportJSON.h"
#include "Take/TakeJSON.h"

#include <QMSettings/Source/SavedSource.h>

template <> struct SettingsJSONCoding<SavedSource> {
    // Writes every non-optional field and the optional ones that hold a value; fails only for a
    // double that is not finite, naming its member.
    static QMExpected<QMJSON, SavedRecordEncodingError> encode(const SavedSource& self);
    // Fails with the error of the first bad member (key not found, value not found, type mismatch or
    // corrupted data) and its coding path; never a partial record.
    static QMExpected<SavedSource, SavedRecordDecodingError> decode(const QMJSON& json);
};
