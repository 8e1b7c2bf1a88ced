#pragma once
// What a settings-reset command resets; travels as the "scope" of the reset notification.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class AppSettingsResetScope {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t { layout, slate, all };

    constexpr AppSettingsResetScope(Value value) : value_(value) {}

    // "layout", "slate" or "all", case-sensitive; anything else gives none.
    static std::optional<AppSettingsResetScope> fromRawValue(std::string_view rawValue);
    static constexpr std::array<AppSettingsResetScope, 3> allCases() { return {layout, slate, all}; }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;

    friend constexpr bool operator==(AppSettingsResetScope, AppSettingsResetScope) = default;

private:
    Value value_;
};

template <> struct std::hash<AppSettingsResetScope> {
    std::size_t operator()(AppSettingsResetScope scope) const noexcept {
        return std::hash<std::string_view>{}(scope.rawValue());
    }
};
