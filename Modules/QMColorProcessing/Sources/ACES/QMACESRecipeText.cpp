#include "ACES/QMACESRecipeText.h"

#include "ACES/QMACESRecipe.h"
#include "Digest/SHA256Hex.h"

#include <cstdio>

namespace QMACESRecipeText {

std::string exactNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::string outputPart(std::string_view version, std::string_view display, std::string_view view) {
    if (version == "1.0") {
        return "builtin[" + std::string(QMACESRecipe::outputSDRVideo10Style) + "] → builtin[" +
               std::string(QMACESRecipe::displayRec1886Rec709Style) +
               "]; 1.3 studio config supplies input/working definitions only";
    }
    std::string prefix;
    if (version == "1.3") {
        prefix = "builtin[" + std::string(QMACESRecipe::gamutCompressionStyle) + "] → ";
    }
    return prefix + "DisplayViewTransform[ACES2065-1 → " + std::string(display) + " / " + std::string(view) +
           "; looks bypassed]";
}

std::string cdlPart(const std::optional<std::array<double, 10>>& cdl, double amount) {
    if (!cdl) {
        return "CDL disabled (nil or amount zero)";
    }
    std::string sop = "(";
    for (std::size_t index = 0; index < 9; ++index) {
        sop += (index == 0 ? "" : ", ") + exactNumber((*cdl)[index]);
    }
    sop += ")";
    return "CDL_NO_CLAMP[SOP=" + sop + "; sat=" + exactNumber((*cdl)[9]) +
           "; ACEScct result blend amount=" + exactNumber(amount) + "]";
}

std::string scenePart(bool grading, std::string_view cdlText) {
    if (!grading) {
        return "ACES2065-1/AP0 (CDL disabled; no ACEScct round-trip)";
    }
    return "ACEScct → " + std::string(cdlText) + " → ACES2065-1/AP0";
}

std::string recipeDescription(std::string_view libraryVersion, std::string_view configURI,
                              std::string_view version, std::string_view inputEncoding,
                              std::string_view scene, std::string_view output) {
    return "OCIO " + std::string(libraryVersion) + "; " + std::string(configURI) + "; ACES recipe " +
           std::string(version) + ": " + std::string(inputEncoding) + " → " + std::string(scene) + " → " +
           std::string(output);
}

std::string_view domainDescription() {
    return "Native float32 RGB/RGBA, independent unassociated-alpha pixels. Scene input → ACEScct/AP1 "
           "grading → scene-linear ACES2065-1/AP0; no intermediate clipping, negative/overrange preserved. "
           "Official selected Output Transform then produces display encoding (which may limit its output). "
           "Alpha unchanged. No sampled LUT; any 33/65 cube sampled from this API is a bounded-domain "
           "approximation, not AP0 storage.";
}

std::string fingerprint(std::string_view description, std::string_view inputCacheID,
                        std::string_view cdlCacheID, std::string_view ap0CacheID,
                        std::string_view outputCacheID, double amount) {
    std::string text;
    text.append(description).append("|").append(inputCacheID).append("|").append(cdlCacheID).append("|");
    text.append(ap0CacheID).append("|").append(outputCacheID).append("|").append(exactNumber(amount));
    return SHA256Hex::of(text).value_or("");
}

} // namespace QMACESRecipeText
