#pragma once
// When a destination splits a take into a new file: never, after a fixed time, after its own
// custom number of minutes, or when the size estimated from elapsed time and data rate reaches 2 or
// 4 GB. No JSON coding of its own: the saved destination keeps the raw value text.
// A plain value: copy it freely; every member may be called from any thread (displayLabel runs the
// given lookup on the caller's thread).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class AutoSplitInterval {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        off,
        min15,
        min30,
        hr1,
        hr2,
        hr4,
        custom,
        size2gb,
        size4gb,
    };

    constexpr AutoSplitInterval(Value value) : value_(value) {}

    // "off", "15min", "30min", "1hr", "2hr", "4hr", "custom", "2GB", "4GB", case-sensitive;
    // anything else gives none.
    static std::optional<AutoSplitInterval> fromRawValue(std::string_view rawValue);

    static constexpr std::array<AutoSplitInterval, 9> allCases() {
        return {off, min15, min30, hr1, hr2, hr4, custom, size2gb, size4gb};
    }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }

    // "dest.autosplit.off" ... "dest.autosplit.size4gb" (the case name after the dot).
    std::string_view labelKey() const;
    // Looks a localisation key up in the current language (the localisation service's lookup).
    using LocalizationLookup = std::function<std::string(std::string_view key)>;
    // The text of labelKey(), looked up on every call.
    std::string displayLabel(const LocalizationLookup& localize) const { return localize(labelKey()); }

    // The size intervals split by a size estimated from elapsed time and data rate, not by the
    // file's measured size.
    bool usesEstimatedCapacityBoundary() const { return value_ == size2gb || value_ == size4gb; }

    friend constexpr bool operator==(AutoSplitInterval, AutoSplitInterval) = default;

private:
    Value value_;
};

template <> struct std::hash<AutoSplitInterval> {
    std::size_t operator()(AutoSplitInterval interval) const noexcept {
        return std::hash<std::string_view>{}(interval.rawValue());
    }
};
