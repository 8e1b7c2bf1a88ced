#pragma once
// How takes reach Avid Media Composer: externalSDK (automatic import through an SDK integration this
// system does not have, so nothing is imported) or preparedDelivery (a package of media copy, ALE and
// manifest written into an output folder for import by hand). Stored as its raw value text; an
// unknown text fails the value that holds it.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class NLEAvidDeliveryMode {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        externalSDK,
        preparedDelivery,
    };

    // Implicit so that `NLEAvidDeliveryMode mode = NLEAvidDeliveryMode::externalSDK;` reads like the
    // enumeration.
    constexpr NLEAvidDeliveryMode(Value value) : value_(value) {}

    // The case whose raw value is exactly the text; none otherwise.
    static std::optional<NLEAvidDeliveryMode> fromRawValue(std::string_view rawValue);

    static constexpr std::array<NLEAvidDeliveryMode, 2> allCases() { return {externalSDK, preparedDelivery}; }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;

    friend constexpr bool operator==(NLEAvidDeliveryMode, NLEAvidDeliveryMode) = default;

private:
    Value value_;
};

template <> struct std::hash<NLEAvidDeliveryMode> {
    std::size_t operator()(NLEAvidDeliveryMode mode) const noexcept {
        return std::hash<std::int32_t>{}(mode.value());
    }
};
