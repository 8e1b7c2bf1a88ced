#pragma once
// How far the route that carries the camera's record state to the card is proven on one source:
// the state of the HANC packet route for the camera status packet, and whether timecode user bits
// have been received. Built from the engine bridge's transport receipt dictionary; the source
// settings explain it per camera model with statusKey().
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <QMFoundationKit/QMPropertyListValue.h>
#include <QMSettings/Recording/AutoRecordTriggerMode.h>
#include <QMSettings/Recording/RecordFlagPreset.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct CameraRecordTransportReceipt {
    struct PacketRouteCases {
        // Raw values are the case names, in this order.
        enum Value : std::int32_t {
            unknown,     // not verified
            ready,       // ready for the camera status packet
            unsupported, // the device, driver and profile report no HANC input support
            capacity,    // the device's HANC capacity is too small for the ARRI status packet
            filter,      // not ready in this capture session (filters, input format)
            inactive,    // not active, as with no input signal
            connection,  // the input connection is not an SDI HANC route
        };
    };

    class PacketRoute : public QMRawValueEnum<PacketRoute, PacketRouteCases> {
    public:
        using QMRawValueEnum::QMRawValueEnum;
        static constexpr QMRawValueCase<Value> rawValues[] = {
            {unknown, "unknown"},      {ready, "ready"},   {unsupported, "unsupported"},
            {capacity, "capacity"},    {filter, "filter"}, {inactive, "inactive"},
            {connection, "connection"}};
    };

    struct CameraCases {
        enum Value : std::int32_t {
            alexa35,
            vRaptorX,
            venice2,
        };
    };

    // The camera models whose record transport the source settings explain. The raw values are
    // shown as they are.
    class Camera : public QMRawValueEnum<Camera, CameraCases> {
    public:
        using QMRawValueEnum::QMRawValueEnum;
        static constexpr QMRawValueCase<Value> rawValues[] = {
            {alexa35, "ARRI ALEXA 35"}, {vRaptorX, "RED V-RAPTOR X"}, {venice2, "Sony VENICE 2"}};

        std::string_view id() const { return rawValue(); }
    };

    PacketRoute packetRoute = PacketRoute::unknown;
    bool userBitsObserved = false;

    // Nothing known yet: what a source holds before the first report and after its signal or
    // device goes away.
    static constexpr CameraRecordTransportReceipt unknown() { return {}; }

    // "packetRoute" must be a text holding a route's raw value (else unknown); "userBitsObserved"
    // must be a Boolean (else false). Other keys are ignored.
    static CameraRecordTransportReceipt fromDictionary(const QMPropertyListValue::Dictionary& dictionary);

    // The localisation key that explains the route for this camera model, trigger and preset.
    std::string statusKey(Camera camera, bool hasSignal, AutoRecordTriggerMode trigger,
                          RecordFlagPreset preset) const;

    friend constexpr bool operator==(const CameraRecordTransportReceipt&,
                                     const CameraRecordTransportReceipt&) = default;
};

static_assert(CameraRecordTransportReceipt::PacketRoute::hasDistinctRows());
static_assert(CameraRecordTransportReceipt::Camera::hasDistinctRows());

template <> struct std::hash<CameraRecordTransportReceipt> {
    std::size_t operator()(const CameraRecordTransportReceipt& receipt) const noexcept {
        return static_cast<std::size_t>(receipt.packetRoute.value()) * 2 + (receipt.userBitsObserved ? 1 : 0);
    }
};
