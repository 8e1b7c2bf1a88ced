#pragma once
// The panels whose visibility is kept in user defaults; each raw value is the Boolean's key.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class QMPanel {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t { systemDashboard, sidebar, inspector, slateStrip, liveToolsPanel };

    constexpr QMPanel(Value value) : value_(value) {}

    // Exactly one of the user-defaults keys below; anything else gives none.
    static std::optional<QMPanel> fromRawValue(std::string_view rawValue);
    static constexpr std::array<QMPanel, 5> allCases() {
        return {systemDashboard, sidebar, inspector, slateStrip, liveToolsPanel};
    }

    constexpr Value value() const { return value_; }
    // "qm.showSystemDashboard", "qm.showSidebar", "qm.showInspector", "qm.showSlateStrip",
    // "qm.showLiveToolsPanel".
    std::string_view rawValue() const;

    friend constexpr bool operator==(QMPanel, QMPanel) = default;

private:
    Value value_;
};

template <> struct std::hash<QMPanel> {
    std::size_t operator()(QMPanel panel) const noexcept {
        return std::hash<std::string_view>{}(panel.rawValue());
    }
};
