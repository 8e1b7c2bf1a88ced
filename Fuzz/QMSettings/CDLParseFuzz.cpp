// Feeds fuzzer bytes as an ASC CDL document: reading never crashes,
// an accepted grade keeps every promise of the result (finite values, slope >= 0, power > 0,
// saturation >= 0, an amount within 0...1, at least one correction), and the private comment the
// writer makes for it reads back as the same style and amount.
#include <QMSettings/Look/CDLParse.h>
#include <QMSettings/Look/ColorMixAmountPolicy.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto grade = CDLParse::parse(text);
    if (!grade) {
        return 0;
    }
    for (std::size_t channel = 0; channel < 3; ++channel) {
        if (!std::isfinite(grade->slope[channel]) || grade->slope[channel] < 0.0 ||
            !std::isfinite(grade->offset[channel]) || !std::isfinite(grade->power[channel]) ||
            !(grade->power[channel] > 0.0)) {
            std::abort();
        }
    }
    if (!std::isfinite(grade->saturation) || grade->saturation < 0.0 || grade->correctionCount < 1) {
        std::abort();
    }
    if (grade->amount && !ColorMixAmountPolicy::isValid(*grade->amount)) {
        std::abort();
    }

    const double amount = grade->amount.value_or(1.0);
    const std::string rewritten = "<ColorCorrection>" +
                                  CDLParse::metadataMarker(grade->processingStyle, amount) +
                                  "<SOPNode><Slope>1 1 1</Slope><Offset>0 0 0</Offset><Power>1 1 1</Power>"
                                  "</SOPNode></ColorCorrection>";
    const auto reread = CDLParse::parse(rewritten);
    if (!reread || reread->processingStyle != grade->processingStyle || reread->amount != amount) {
        std::abort();
    }
    return 0;
}
