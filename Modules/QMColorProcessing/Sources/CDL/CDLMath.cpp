#include <QMColorProcessing/CDL/CDLMath.h>
#include <cmath>

namespace {

// NaN and everything below 0 give 0, everything above 1 gives 1.
float unitClamped(float value) {
    if (!(value > 0.0f)) {
        return 0.0f;
    }
    return value < 1.0f ? value : 1.0f;
}

float shapedChannel(float v, float power, CDLStyle style) {
    switch (style) {
    case CDLStyle::legacy: {
        const float base = v >= 0.0f ? v : 0.0f;
        return std::pow(base, power);
    }
    case CDLStyle::ascFwd:
        return std::pow(unitClamped(v), power);
    case CDLStyle::ascNoClamp:
        if (v < 0.0f) {
            return v;
        }
        return std::pow(std::isnan(v) ? 0.0f : v, power);
    }
    return v;
}

} // namespace

CDLMath::RGB CDLMath::apply(const RGB& input, const CDLGrade& grade, float amount) {
    if (std::isnan(amount) || amount <= 0.0f) {
        return input;
    }
    const float mix = amount > 1.0f ? 1.0f : amount;

    const auto single = [](double value) { return static_cast<float>(value); };
    RGB graded{};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        float v = input[channel] * single(grade.slope[channel]);
        v = v + single(grade.offset[channel]);
        graded[channel] = shapedChannel(v, single(grade.power[channel]), grade.style);
    }
    const float saturation = single(grade.saturation);

    float luma = graded[0] * lumaRed;
    luma = luma + graded[1] * lumaGreen;
    luma = luma + graded[2] * lumaBlue;
    for (float& channel : graded) {
        const float difference = channel - luma;
        const float scaled = saturation * difference;
        channel = luma + scaled;
        if (grade.style != CDLStyle::ascNoClamp) {
            channel = unitClamped(channel);
        }
    }

    RGB output{};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const float difference = graded[channel] - input[channel];
        const float scaled = mix * difference;
        output[channel] = input[channel] + scaled;
    }
    return output;
}
