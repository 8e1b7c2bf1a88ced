#pragma once
// The role of one delivered file of a take: the recorded media (original) or its proxy recording.
// Stored by its stored name; a name outside the list fails the value that holds it.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class CloudDeliveryAssetRole {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        original,
        proxy,
    };

    // Implicit so that `CloudDeliveryAssetRole role = CloudDeliveryAssetRole::proxy;` reads like the
    // enumeration.
    constexpr CloudDeliveryAssetRole(Value value) : value_(value) {}

    // The case whose stored name is exactly the text; none otherwise.
    static std::optional<CloudDeliveryAssetRole> fromRawValue(std::string_view rawValue);

    static constexpr std::array<CloudDeliveryAssetRole, 2> allCases() { return {original, proxy}; }

    constexpr Value value() const { return value_; }
    // "original", "proxy".
    std::string_view rawValue() const;

    friend constexpr bool operator==(CloudDeliveryAssetRole, CloudDeliveryAssetRole) = default;

private:
    Value value_;
};

template <> struct std::hash<CloudDeliveryAssetRole> {
    std::size_t operator()(CloudDeliveryAssetRole role) const noexcept {
        return std::hash<std::int32_t>{}(role.value());
    }
};
