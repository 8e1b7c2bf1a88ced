#pragma once
// Which files of each take a cloud delivery route receives: the original, the proxy, or both.
// Stored by its stored name; a name outside the list fails the value that holds it.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMSettings/Delivery/CloudDeliveryAssetRole.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class CloudDeliveryRoleSelection {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        original,
        proxy,
        both,
    };

    // Implicit so that `CloudDeliveryRoleSelection roles = CloudDeliveryRoleSelection::both;` reads
    // like the enumeration.
    constexpr CloudDeliveryRoleSelection(Value value) : value_(value) {}

    // The case whose stored name is exactly the text; none otherwise.
    static std::optional<CloudDeliveryRoleSelection> fromRawValue(std::string_view rawValue);

    static constexpr std::array<CloudDeliveryRoleSelection, 3> allCases() { return {original, proxy, both}; }

    constexpr Value value() const { return value_; }
    // "original", "proxy", "both".
    std::string_view rawValue() const;

    // both includes every role; original and proxy include only the role they name.
    constexpr bool includes(CloudDeliveryAssetRole role) const {
        switch (value_) {
        case both:
            return true;
        case original:
            return role == CloudDeliveryAssetRole::original;
        case proxy:
            return role == CloudDeliveryAssetRole::proxy;
        }
        return false;
    }

    friend constexpr bool operator==(CloudDeliveryRoleSelection, CloudDeliveryRoleSelection) = default;

private:
    Value value_;
};

template <> struct std::hash<CloudDeliveryRoleSelection> {
    std::size_t operator()(CloudDeliveryRoleSelection roles) const noexcept {
        return std::hash<std::int32_t>{}(roles.value());
    }
};
