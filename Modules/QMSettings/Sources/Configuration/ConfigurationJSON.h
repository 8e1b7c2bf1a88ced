#pragma once
// The JSON coding of the Configuration records, kept out of the public headers so that their users do not
// compile the JSON library. Pure functions; any thread.

#include "Audio/AudioJSON.h"
#include "Capture/CaptureJSON.h"
#include "Delivery/DeliveryJSON.h"
#include "Destination/DestinationJSON.h"
#include "Look/LookJSON.h"
#include "Naming/NamingJSON.h"
#include "SceneList/SceneListJSON.h"
#include "Shared/SettingsJSON.h"
#include "ShotReport/ShotReportJSON.h"
#include "Slate/SlateJSON.h"
#include "Source/SourceJSON.h"
#include "Take/TakeJSON.h"
#include "Viewer/ViewerJSON.h"

#include <QMSettings/Configuration/QMConfiguration.h>

template <> struct SettingsJSONCoding<QMConfiguration> {
    // Writes every field as stored, with no normalisation and no validation. Fails only for a
    // double that is not finite (JSON cannot hold it), naming its member.
    static QMExpected<QMJSON, SavedRecordEncodingError> encode(const QMConfiguration& self);
    // Reads, checks the delivery settings, then checks and migrates the schema version; the first
    // failure ends decoding and nothing is returned. `localize` names a destination's default audio
    // track when an old destination has none.
    static QMExpected<QMConfiguration, QMConfigurationDecodingError>
    decode(const QMJSON& json, const SavedDestination::LocalizationLookup& localize = {});
};
