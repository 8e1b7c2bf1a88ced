#pragma once
// Which Final Cut Pro application receives a destination's documents: the purchased application or
// the subscription application. A destination without an edition lets the Final Cut Pro adapter
// choose. Stored as its raw value text; an unknown text fails the value that holds it.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class FinalCutEdition {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        purchase,
        subscription,
    };

    // Implicit so that `FinalCutEdition edition = FinalCutEdition::purchase;` reads like the
    // enumeration.
    constexpr FinalCutEdition(Value value) : value_(value) {}

    // The case whose raw value is exactly the text; none otherwise.
    static std::optional<FinalCutEdition> fromRawValue(std::string_view rawValue);

    static constexpr std::array<FinalCutEdition, 2> allCases() { return {purchase, subscription}; }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    // The application's product name; product names are not translated.
    std::string_view displayName() const;

    friend constexpr bool operator==(FinalCutEdition, FinalCutEdition) = default;

private:
    Value value_;
};

template <> struct std::hash<FinalCutEdition> {
    std::size_t operator()(FinalCutEdition edition) const noexcept {
        return std::hash<std::int32_t>{}(edition.value());
    }
};
