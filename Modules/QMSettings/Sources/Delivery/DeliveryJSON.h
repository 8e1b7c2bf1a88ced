#pragma once
// The JSON coding of the Delivery records, kept out of the public headers so that their users do not
// compile the JSON library. Pure functions; any thread.

#include "Naming/NamingJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Delivery/CloudDeliveryDestinationBinding.h>
#include <QMSettings/Delivery/CloudDeliveryProjectSettings.h>
#include <QMSettings/Delivery/CloudDeliveryRoute.h>
#include <QMSettings/Delivery/CloudDeliveryRouteIdentity.h>
#include <QMSettings/Delivery/FrameIODestination.h>
#include <QMSettings/Delivery/NLEAvidOutputDirectoryIdentity.h>
#include <QMSettings/Delivery/NLEDeliveryDestination.h>
#include <QMSettings/Delivery/NLEDeliveryProjectSettings.h>
#include <QMSettings/Delivery/NLEFinalFileTimecode.h>
#include <QMSettings/Delivery/NLEResolveBinding.h>
#include <QMSettings/Delivery/NLEResolveOutputDirectoryIdentity.h>

template <> struct SettingsJSONCoding<CloudDeliveryDestinationBinding> {
    static QMJSON encode(const CloudDeliveryDestinationBinding& self);
    static QMExpected<CloudDeliveryDestinationBinding, ClipRecordDecodingError>
    decode(const QMJSON& value, std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<CloudDeliveryProjectSettings> {
    // Keys are the field names; "bandwidthLimitBytesPerSecond" only when present (missing or null
    // reads as absent). Every other key is required; decoding does not validate.
    static QMJSON encode(const CloudDeliveryProjectSettings& self);
    static QMExpected<CloudDeliveryProjectSettings, ClipRecordDecodingError>
    decode(const QMJSON& value, std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<CloudDeliveryRoute> {
    static QMJSON encode(const CloudDeliveryRoute& self);
    static QMExpected<CloudDeliveryRoute, ClipRecordDecodingError> decode(const QMJSON& value,
                                                                          std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<CloudDeliveryRouteIdentity> {
    static QMJSON encode(const CloudDeliveryRouteIdentity& self);
    static QMExpected<CloudDeliveryRouteIdentity, ClipRecordDecodingError>
    decode(const QMJSON& value, std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<FrameIODestination> {
    static QMJSON encode(const FrameIODestination& self);
    static QMExpected<FrameIODestination, ClipRecordDecodingError> decode(const QMJSON& value,
                                                                          std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<NLEAvidOutputDirectoryIdentity> {
    static QMJSON encode(const NLEAvidOutputDirectoryIdentity& self);
    static QMExpected<NLEAvidOutputDirectoryIdentity, ClipRecordDecodingError>
    decode(const QMJSON& value, std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<NLEDeliveryDestination> {
    static QMJSON encode(const NLEDeliveryDestination& self);
    static QMExpected<NLEDeliveryDestination, ClipRecordDecodingError>
    decode(const QMJSON& value, std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<NLEDeliveryProjectSettings> {
    // Keys are the field names; absent optionals are left out. Decoding requires id, name, enabled
    // and destinations; it does not validate.
    static QMJSON encode(const NLEDeliveryProjectSettings& self);
    static QMExpected<NLEDeliveryProjectSettings, ClipRecordDecodingError>
    decode(const QMJSON& value, std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<NLEFinalFileTimecode> {
    static QMJSON encode(const NLEFinalFileTimecode& self);
    static QMExpected<NLEFinalFileTimecode, ClipRecordDecodingError> decode(const QMJSON& value,
                                                                            std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<NLEResolveBinding> {
    static QMJSON encode(const NLEResolveBinding& self);
    static QMExpected<NLEResolveBinding, ClipRecordDecodingError> decode(const QMJSON& value,
                                                                         std::string_view codingPath = {});
};

template <> struct SettingsJSONCoding<NLEResolveOutputDirectoryIdentity> {
    static QMJSON encode(const NLEResolveOutputDirectoryIdentity& self);
    static QMExpected<NLEResolveOutputDirectoryIdentity, ClipRecordDecodingError>
    decode(const QMJSON& value, std::string_view codingPath = {});
};
