#pragma once
// The retired DaVinci Resolve delivery modes (automatic import, prepared script). Kept so that older
// settings still load; nothing delivers with them. Stored as its raw value text; an unknown text
// fails the value that holds it. There is no list of cases: nothing offers them.
// A plain value: copy it freely; every member may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class NLEResolveDeliveryMode {
public:
    enum Value : std::int32_t {
        automatic,
        preparedScript,
    };

    // Implicit so that `NLEResolveDeliveryMode mode = NLEResolveDeliveryMode::automatic;` reads like
    // the enumeration.
    constexpr NLEResolveDeliveryMode(Value value) : value_(value) {}

    // The case whose raw value is exactly the text; none otherwise.
    static std::optional<NLEResolveDeliveryMode> fromRawValue(std::string_view rawValue);

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;

    friend constexpr bool operator==(NLEResolveDeliveryMode, NLEResolveDeliveryMode) = default;

private:
    Value value_;
};

template <> struct std::hash<NLEResolveDeliveryMode> {
    std::size_t operator()(NLEResolveDeliveryMode mode) const noexcept {
        return std::hash<std::int32_t>{}(mode.value());
    }
};
