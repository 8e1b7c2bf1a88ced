#include <QMObjectMatte/QMObjectMatteTransfer.h>
#include <algorithm>
#include <cmath>

float QMObjectMatteDecode709(std::uint8_t byte) {
    return QMObjectMatteDecode709Code(static_cast<float>(byte));
}

float QMObjectMatteDecode709Code(float code) {
    const float x = code / 255.0f;
    if (x < 0.081f) {
        return x / 4.5f;
    }
    return std::pow((x + 0.099f) / 1.099f, 2.2222223f);
}

std::uint8_t QMObjectMatteEncode709(float linear) {
    // A NaN blend has no meaning; it encodes as black rather than as an undefined byte.
    const float x = std::isnan(linear) ? 0.0f : std::clamp(linear, 0.0f, 1.0f);
    const float encoded = x < 0.018f ? std::clamp(4.5f * x, 0.0f, 1.0f)
                                     : std::clamp(1.099f * std::pow(x, 0.45f) - 0.099f, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(encoded * 255.0f));
}
