#pragma once
// The values the restore matcher works on: sources as saved or as seen live, addressable endpoints
// offered under a persistence key, and the matches it makes. Plain values with equality and hashing
// over all their fields; copy them freely, use them on any thread.

#include <QMDeviceKit/QMDeviceKitHashing.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace StableHardwareIdentity {

// One source as the matcher sees it.
struct SourceIdentity {
    // Saved: the ID the source had when it was saved. Live: its ID now.
    std::int64_t runtimeID = 0;
    // As stored or as reported, not yet normalised.
    std::string deviceUID;
    std::string deviceName;

    friend bool operator==(const SourceIdentity&, const SourceIdentity&) = default;
};

// One addressable endpoint (a source or an output port) offered for a stable key.
struct Endpoint {
    std::int64_t runtimeID = 0;
    // A persistence key in any accepted form; it is normalised before use.
    std::string stableKey;

    friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

// Which rule attached a saved source to a live one.
class RestoreMatchKind {
public:
    enum Value : std::int32_t {
        stableUID,      // "UID": a unique strong identifier
        exactRuntimeID, // "deviceID": the same runtime ID, and everything known agrees
        uniqueName,     // "deviceName": a unique normalised name, for sources without a device identifier
    };

    constexpr RestoreMatchKind(Value value) : value_(value) {}

    // None for any text other than the three raw values.
    static std::optional<RestoreMatchKind> fromRawValue(std::string_view rawValue);

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;

    friend constexpr bool operator==(RestoreMatchKind, RestoreMatchKind) = default;

private:
    Value value_;
};

struct RestoreMatch {
    std::int64_t savedRuntimeID = 0;
    std::int64_t liveRuntimeID = 0;
    RestoreMatchKind kind = RestoreMatchKind::stableUID;

    friend bool operator==(const RestoreMatch&, const RestoreMatch&) = default;
};

} // namespace StableHardwareIdentity

template <> struct std::hash<StableHardwareIdentity::SourceIdentity> {
    std::size_t operator()(const StableHardwareIdentity::SourceIdentity& source) const noexcept {
        std::size_t seed = std::hash<std::int64_t>{}(source.runtimeID);
        seed = QMDeviceKitHashing::combine(seed, std::hash<std::string>{}(source.deviceUID));
        return QMDeviceKitHashing::combine(seed, std::hash<std::string>{}(source.deviceName));
    }
};

template <> struct std::hash<StableHardwareIdentity::Endpoint> {
    std::size_t operator()(const StableHardwareIdentity::Endpoint& endpoint) const noexcept {
        return QMDeviceKitHashing::combine(std::hash<std::int64_t>{}(endpoint.runtimeID),
                                           std::hash<std::string>{}(endpoint.stableKey));
    }
};

template <> struct std::hash<StableHardwareIdentity::RestoreMatchKind> {
    std::size_t operator()(StableHardwareIdentity::RestoreMatchKind kind) const noexcept {
        return std::hash<std::int32_t>{}(kind.value());
    }
};

template <> struct std::hash<StableHardwareIdentity::RestoreMatch> {
    std::size_t operator()(const StableHardwareIdentity::RestoreMatch& match) const noexcept {
        std::size_t seed = std::hash<std::int64_t>{}(match.savedRuntimeID);
        seed = QMDeviceKitHashing::combine(seed, std::hash<std::int64_t>{}(match.liveRuntimeID));
        return QMDeviceKitHashing::combine(seed,
                                           std::hash<StableHardwareIdentity::RestoreMatchKind>{}(match.kind));
    }
};
