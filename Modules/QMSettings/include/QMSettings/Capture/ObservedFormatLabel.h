#pragma once
// Splits the capture engine's observed-format label ("1920x1080p29.97", "1080i59.94") into raster,
// scan and rate. Characters are extended grapheme clusters; "numeric" is any character with a
// Unicode numeric type. Pure function; any thread.

#include <optional>
#include <string>
#include <string_view>

namespace ObservedFormatLabel {

struct Parts {
    // Up to the first character that is neither numeric nor "x" (may be empty).
    std::string raster;
    // From there up to the next numeric character (at least one character).
    std::string scan;
    // From that numeric character to the end.
    std::string rate;

    friend bool operator==(const Parts&, const Parts&) = default;
};

// None when no scan character follows the raster, or no numeric character follows the scan.
std::optional<Parts> parts(std::string_view label);

} // namespace ObservedFormatLabel
