#pragma once
// How far the route that carries the camera's record state to the card is proven on one source:
// the state of the HANC packet route for the camera status packet, and whether timecode user bits
// have been received. Built from the engine bridge's transport receipt dictionary; the source
// settings explain it per camera model with statusKey().
// A plain value: copy it freely; every member may be called from any thread.

#include <QMFoundationKit/QMPropertyListValue.h>
#include <QMSettings/Recording/AutoRecordTriggerMode.h>
#include <QMSettings/Recording/RecordFlagPreset.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct CameraRecordTransportReceipt {
    class PacketRoute {
    public:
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

        constexpr PacketRoute(Value value) : value_(value) {}

        // Exactly a case name (letter case included); none otherwise.
        static std::optional<PacketRoute> fromRawValue(std::string_view rawValue);
        static constexpr std::array<PacketRoute, 7> allCases() {
            return {unknown, ready, unsupported, capacity, filter, inactive, connection};
        }

        constexpr Value value() const { return value_; }
        std::string_view rawValue() const;

        friend constexpr bool operator==(PacketRoute, PacketRoute) = default;

    private:
        Value value_;
    };

    // The camera models whose record transport the source settings explain.
    class Camera {
    public:
        enum Value : std::int32_t {
            alexa35,
            vRaptorX,
            venice2,
        };

        constexpr Camera(Value value) : value_(value) {}

        static std::optional<Camera> fromRawValue(std::string_view rawValue);
        static constexpr std::array<Camera, 3> allCases() { return {alexa35, vRaptorX, venice2}; }

        constexpr Value value() const { return value_; }
        // "ARRI ALEXA 35", "RED V-RAPTOR X" or "Sony VENICE 2", shown as they are.
        std::string_view rawValue() const;
        std::string_view id() const { return rawValue(); }

        friend constexpr bool operator==(Camera, Camera) = default;

    private:
        Value value_;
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

template <> struct std::hash<CameraRecordTransportReceipt::PacketRoute> {
    std::size_t operator()(CameraRecordTransportReceipt::PacketRoute route) const noexcept {
        return std::hash<std::int32_t>{}(route.value());
    }
};

template <> struct std::hash<CameraRecordTransportReceipt::Camera> {
    std::size_t operator()(CameraRecordTransportReceipt::Camera camera) const noexcept {
        return std::hash<std::int32_t>{}(camera.value());
    }
};

template <> struct std::hash<CameraRecordTransportReceipt> {
    std::size_t operator()(const CameraRecordTransportReceipt& receipt) const noexcept {
        return static_cast<std::size_t>(receipt.packetRoute.value()) * 2 + (receipt.userBitsObserved ? 1 : 0);
    }
};
