#pragma once
// The JSON coding of the Recording records, kept out of the public headers so that their users do not
// compile the JSON library. Pure functions; any thread.

#include "Shared/SettingsJSON.h"

#include <QMSettings/Recording/ClassicRecording.h>
#include <QMSettings/Recording/RecordResolution.h>

template <> struct SettingsJSONCoding<RecordResolution> {
    static QMJSON encode(const RecordResolution& self) { return std::string(self.rawValue()); }
    static QMExpected<RecordResolution, RecordResolution::DecodeError> decode(const QMJSON& json);
};

template <> struct SettingsJSONCoding<ClassicDurationBoundaryAction> {
    static QMJSON encode(const ClassicDurationBoundaryAction& self) { return std::string(self.rawValue()); }
    static QMExpected<ClassicDurationBoundaryAction, ClassicDurationBoundaryAction::DecodeError>
    decode(const QMJSON& json);
};
