#pragma once
// The editing application an NLE delivery destination hands takes to. Stored as its raw value text;
// an unknown text fails the value that holds it. DaVinci Resolve is retired: its destinations still
// load and compare, but it is never offered and never validates.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class NLEDeliveryTarget {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        finalCutPro,
        premierePro,
        avidMediaComposer,
        daVinciResolve,
    };

    // Implicit so that `NLEDeliveryTarget target = NLEDeliveryTarget::premierePro;` reads like the
    // enumeration.
    constexpr NLEDeliveryTarget(Value value) : value_(value) {}

    // The case whose raw value is exactly the text; none otherwise.
    static std::optional<NLEDeliveryTarget> fromRawValue(std::string_view rawValue);

    static constexpr std::array<NLEDeliveryTarget, 4> allCases() {
        return {finalCutPro, premierePro, avidMediaComposer, daVinciResolve};
    }
    // The targets the editor offers: every case but daVinciResolve, in order.
    static constexpr std::array<NLEDeliveryTarget, 3> availableTargets() {
        return {finalCutPro, premierePro, avidMediaComposer};
    }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    // The product name ("Final Cut Pro", ...); product names are not translated.
    std::string_view displayName() const;

    friend constexpr bool operator==(NLEDeliveryTarget, NLEDeliveryTarget) = default;

private:
    Value value_;
};

template <> struct std::hash<NLEDeliveryTarget> {
    std::size_t operator()(NLEDeliveryTarget target) const noexcept {
        return std::hash<std::int32_t>{}(target.value());
    }
};
