#pragma once
// The JSON coding of the Look records, kept out of the public headers so that their users do not
// compile the JSON library. Pure functions; any thread.

#include "Shared/SettingsJSON.h"

#include <QMSettings/Look/ACESLiveMonitoringConfiguration.h>
#include <QMSettings/Look/CDLProcessingStyle.h>
#include <QMSettings/Look/CameraInputColorSpace.h>
#include <QMSettings/Look/LookPreset.h>
#include <QMSettings/Look/SignalInterpretation.h>

template <> struct SettingsJSONCoding<ACESLiveMonitoringConfiguration> {
    static QMJSON encode(const ACESLiveMonitoringConfiguration& self);
    // A missing member or one that is not a text fails the whole value.
    static QMExpected<ACESLiveMonitoringConfiguration, ACESLiveMonitoringConfiguration::DecodeError>
    decode(const QMJSON& value);
};

template <> struct SettingsJSONCoding<CDLProcessingStyle> {
    static QMJSON encode(const CDLProcessingStyle& self) { return self.rawValue(); }
    // A value that is not a number is a type mismatch; a number that is not a whole number from 0
    // to 2 is corrupted data. The error carries the given coding path.
    static QMExpected<CDLProcessingStyle, ClipRecordDecodingError> decode(const QMJSON& value,
                                                                          std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<CameraInputColorSpace> {
    static QMJSON encode(const CameraInputColorSpace& self) { return std::string(self.rawValue()); }
    static QMExpected<CameraInputColorSpace, CameraInputColorSpace::DecodeError> decode(const QMJSON& json);
};

template <> struct SettingsJSONCoding<LookPreset> {
    // JSON form: one object keyed by the field names; the date as seconds since 2001, the bookmark
    // as Base64 text, the style as its integer raw value. Every field but the four optional ones is
    // always written and required with a value of the right type on reading; an optional one is
    // written only when present and reads as absent when missing or null. Unknown keys are ignored.
    // Writing fails when a number is not finite.
    static QMExpected<QMJSON, ClipRecordEncodingError> encode(const LookPreset& self,
                                                              std::string_view codingPath = {});
    static QMExpected<LookPreset, ClipRecordDecodingError> decode(const QMJSON& value,
                                                                  std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<SignalInterpretation> {
    static QMJSON encode(const SignalInterpretation& self) { return std::string(self.rawValue()); }
    static QMExpected<SignalInterpretation, SignalInterpretation::DecodeError> decode(const QMJSON& value);
};
