#pragma once
// Why a growing-file mode refuses an automation setting of a destination; the caller refuses the
// change and shows the text of localizationKey(). The destination exposes it as
// Destination::GrowingAutomationConflict.
// A plain value: copy it freely; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

class GrowingAutomationConflict {
public:
    enum Value : std::int32_t {
        autoSplit,
        loopRecording,
    };

    constexpr GrowingAutomationConflict(Value value) : value_(value) {}

    static constexpr std::array<GrowingAutomationConflict, 2> allCases() {
        return {autoSplit, loopRecording};
    }

    constexpr Value value() const { return value_; }
    // "dest.ewi.block.autosplit" and "dest.ewi.block.loop".
    constexpr std::string_view localizationKey() const {
        return value_ == autoSplit ? "dest.ewi.block.autosplit" : "dest.ewi.block.loop";
    }

    friend constexpr bool operator==(GrowingAutomationConflict, GrowingAutomationConflict) = default;

private:
    Value value_;
};

template <> struct std::hash<GrowingAutomationConflict> {
    std::size_t operator()(GrowingAutomationConflict conflict) const noexcept {
        return std::hash<std::int32_t>{}(conflict.value());
    }
};
