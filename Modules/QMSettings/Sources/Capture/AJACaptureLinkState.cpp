#include "CaptureFormatBridgeReaders.h"
#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Capture/AJACaptureLinkState.h>
#include <algorithm>

namespace {

namespace bridge = capture_format_bridge;

std::optional<std::int32_t> readArrangement(const QMPropertyListValue* value) {
    const auto arrangement = bridge::integer<std::int64_t>(value);
    if (!arrangement || *arrangement < 0 || *arrangement > 2) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*arrangement);
}

} // namespace

std::optional<AJACaptureLinkState>
AJACaptureLinkState::fromBridgeValue(const QMPropertyListValue::Dictionary* bridgeValue) {
    if (bridgeValue == nullptr) {
        return std::nullopt;
    }
    const auto selected = readArrangement(bridge::find(*bridgeValue, "selectedArrangement"));
    const auto* list = bridge::list(bridge::find(*bridgeValue, "supportedArrangements"));
    if (!selected || list == nullptr) {
        return std::nullopt;
    }
    AJACaptureLinkState state;
    state.selectedArrangement = *selected;
    for (const QMPropertyListValue& element : *list) {
        const auto arrangement = readArrangement(&element);
        if (!arrangement || std::ranges::find(state.supportedArrangements, *arrangement) !=
                                state.supportedArrangements.end()) {
            return std::nullopt;
        }
        state.supportedArrangements.push_back(*arrangement);
    }
    return state;
}

bool AJACaptureLinkState::permits(std::int64_t arrangement) const {
    return std::ranges::find(supportedArrangements, arrangement) != supportedArrangements.end();
}

std::string_view AJACaptureLinkState::titleKey(std::int64_t arrangement) {
    switch (arrangement) {
    case 1:
        return "settings.capture_link.quad_2si";
    case 2:
        return "settings.capture_link.quad_sqd";
    default:
        break;
    }
    return "settings.capture_link.single";
}

std::size_t std::hash<AJACaptureLinkState>::operator()(const AJACaptureLinkState& state) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, state.selectedArrangement);
    for (std::int32_t arrangement : state.supportedArrangements) {
        settings_field_hashing::combine(seed, arrangement);
    }
    return seed;
}
