#pragma once
// The JSON coding of the Capture records, kept out of the public headers so that their users do not
// compile the JSON library. Pure functions; any thread.

#include "Shared/SettingsJSON.h"

#include <QMSettings/Capture/CaptureInputFormatSelection.h>
#include <QMSettings/Capture/UVCCaptureFormatSelection.h>

template <> struct SettingsJSONCoding<CaptureInputFormatSelection> {
    static QMJSON encode(const CaptureInputFormatSelection& self);
    static QMExpected<CaptureInputFormatSelection, CaptureInputFormatSelection::DecodeError>
    decode(const QMJSON& value);
};

template <> struct SettingsJSONCoding<UVCCaptureFormatSelection> {
    static QMJSON encode(const UVCCaptureFormatSelection& self);
    static QMExpected<UVCCaptureFormatSelection, UVCCaptureFormatSelection::DecodeError>
    decode(const QMJSON& value);
};
