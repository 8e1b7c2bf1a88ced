#pragma once
// The link arrangement of an AJA input: the arrangement in force and the ones the input can use.
// Codes: 0 single link, 1 quad link in two-sample interleave, 2 quad link in square division.
// A live value of the source's current device instance, rebuilt from the engine bridge's dictionary
// and never saved. A plain value: copy it freely; any thread.

#include <QMFoundationKit/QMPropertyListValue.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

struct AJACaptureLinkState {
    // 0 to 2; need not be among supportedArrangements.
    std::int32_t selectedArrangement = 0;
    // Each 0 to 2, no duplicates, in reported order; may be empty.
    std::vector<std::int32_t> supportedArrangements;

    // From the engine bridge's dictionary; none when it is absent or either member is missing,
    // out of range or (for the list) repeats an arrangement.
    static std::optional<AJACaptureLinkState>
    fromBridgeValue(const QMPropertyListValue::Dictionary* bridgeValue);

    bool permits(std::int64_t arrangement) const;

    // The localisation key of an arrangement's title; unknown codes get the single-link title.
    static std::string_view titleKey(std::int64_t arrangement);

    friend bool operator==(const AJACaptureLinkState&, const AJACaptureLinkState&) = default;
};

template <> struct std::hash<AJACaptureLinkState> {
    std::size_t operator()(const AJACaptureLinkState& state) const noexcept;
};
