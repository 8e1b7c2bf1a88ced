#pragma once
// Reading the mix comment of a reference still's AMF sidecar: the first place in the text where
// "<!-- MirelvastMix:v1 cdlAmount=<n> lutStrength=<n> -->" matches, with each number unsigned
// decimal digits, an optional fraction and an optional exponent. Both values must then be finite
// and within 0...1, else the text gives no values (a later comment is not consulted).
// Internal to the module; pure, any thread.

#include <optional>
#include <string_view>

namespace reference_still_mix {

struct MixValues {
    double cdlAmount;
    double lutStrength;
    friend bool operator==(const MixValues&, const MixValues&) = default;
};

std::optional<MixValues> read(std::string_view text);

} // namespace reference_still_mix
