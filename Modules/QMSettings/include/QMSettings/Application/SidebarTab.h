#pragma once
// The selected tab of the sidebar. Stored in the configuration as its raw value.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class SidebarTab {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        sources,
        destinations,
    };

    constexpr SidebarTab(Value value) : value_(value) {}

    // Exactly "sources" or "destinations"; none otherwise.
    static std::optional<SidebarTab> fromRawValue(std::string_view rawValue);

    static constexpr std::array<SidebarTab, 2> allCases() { return {sources, destinations}; }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }

    friend constexpr bool operator==(SidebarTab, SidebarTab) = default;

private:
    Value value_;
};

template <> struct std::hash<SidebarTab> {
    std::size_t operator()(SidebarTab tab) const noexcept { return std::hash<std::int32_t>{}(tab.value()); }
};
