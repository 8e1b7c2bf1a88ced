#pragma once
// The JSON coding of the Destination records, kept out of the public headers so that their users do not
// compile the JSON library. Pure functions; any thread.

#include "Audio/AudioJSON.h"
#include "Naming/NamingJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Destination/DestinationFilenameRule.h>
#include <QMSettings/Destination/H264Profile.h>
#include <QMSettings/Destination/SavedDestination.h>
#include <QMSettings/Destination/VideoBitrateMode.h>
#include <QMSettings/Destination/VideoRotation.h>

template <> struct SettingsJSONCoding<DestinationFilenameRule> {
    static QMJSON encode(const DestinationFilenameRule& self) { return std::string(self.rawValue()); }
    static QMExpected<DestinationFilenameRule, DestinationFilenameRule::DecodeError>
    decode(const QMJSON& json);
};

template <> struct SettingsJSONCoding<H264Profile> {
    static QMJSON encode(const H264Profile& self) { return std::string(self.rawValue()); }
    static QMExpected<H264Profile, H264Profile::DecodeError> decode(const QMJSON& json);
};

template <> struct SettingsJSONCoding<SavedDestination> {
    // The 44 coded members in field order; the four optional ones only when present. Fails only for
    // a loopMinFreeGB that is not finite, which JSON cannot hold.
    static QMExpected<QMJSON, SavedRecordEncodingError> encode(const SavedDestination& self);
    // Reads the members in field order and stops at the first failure: a required member missing,
    // a value of the wrong JSON type (even one later discarded), an unknown "filenameRule", a
    // partial or unsupported audio encoding. A destination stored without any audio encoding gets
    // the defaults and, when it has no track, one default mono track named by `localize`
    // ("dest.audio.default_mono"; without a lookup, the key itself).
    static QMExpected<SavedDestination, SavedDestinationDecodingError>
    decode(const QMJSON& json, const SavedDestination::LocalizationLookup& localize = {});
};

template <> struct SettingsJSONCoding<VideoBitrateMode> {
    static QMJSON encode(const VideoBitrateMode& self) { return std::string(self.rawValue()); }
    static QMExpected<VideoBitrateMode, VideoBitrateMode::DecodeError> decode(const QMJSON& json);
};

template <> struct SettingsJSONCoding<VideoRotation> {
    static QMJSON encode(const VideoRotation& self) { return self.rawValue(); }
    // A whole number (a whole-valued double counts) that is one of the four raw values.
    static QMExpected<VideoRotation, VideoRotation::DecodeError> decode(const QMJSON& value);
};
