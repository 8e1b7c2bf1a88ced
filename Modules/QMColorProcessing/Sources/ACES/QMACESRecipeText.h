#pragma once
// The texts that describe an ACES recipe and the fingerprint that identifies it.
// Pure functions; any thread.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace QMACESRecipeText {

// printf "%.17g": enough digits to reproduce a double exactly.
std::string exactNumber(double value);

// The output transform: built-ins for "1.0", otherwise the display/view transform.
std::string outputPart(std::string_view version, std::string_view display, std::string_view view);

// The CDL: the nine slope, offset and power values, the saturation and the amount; absent CDL
// gives the disabled text.
std::string cdlPart(const std::optional<std::array<double, 10>>& cdl, double amount);

std::string scenePart(bool grading, std::string_view cdlText);

std::string recipeDescription(std::string_view libraryVersion, std::string_view configURI,
                              std::string_view version, std::string_view inputEncoding,
                              std::string_view scene, std::string_view output);

std::string_view domainDescription();

// SHA-256 of "description|input|cdl|ap0|output|amount" in lower-case hexadecimal; empty when the
// digest cannot be computed.
std::string fingerprint(std::string_view description, std::string_view inputCacheID,
                        std::string_view cdlCacheID, std::string_view ap0CacheID,
                        std::string_view outputCacheID, double amount);

} // namespace QMACESRecipeText
