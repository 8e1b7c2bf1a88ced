#pragma once
// The one CDL evaluator: how a grade mixed in by an amount changes one colour. Every product and
// sum is its own 32-bit floating-point operation (the grade's values are taken as 32-bit floats),
// so the preview records, the spot meter and any baked lattice agree to the bit.
// Stateless; any thread.

#include <QMColorProcessing/CDL/CDLGrade.h>
#include <array>

struct CDLMath {
    // Red, green, blue.
    using RGB = std::array<float, 3>;

    // Rec.709 luma weights of the saturation step.
    static constexpr float lumaRed = 0.2126f;
    static constexpr float lumaGreen = 0.7152f;
    static constexpr float lumaBlue = 0.0722f;

    // The input unchanged when the amount is NaN, negative or exactly 0; an amount above 1 counts
    // as 1. Per channel v = input × slope + offset, shaped by the style:
    //   legacy      max(v, 0) (NaN gives 0) raised to the power;
    //   ascFwd      v clamped to 0...1 (NaN gives 0) raised to the power;
    //   ascNoClamp  a negative v passes unchanged, otherwise v (NaN gives 0) raised to the power.
    // Then saturation about the Rec.709 luma, a clamp to 0...1 (NaN gives 0) except for
    // ascNoClamp, and the mix input + amount × (graded − input).
    static RGB apply(const RGB& input, const CDLGrade& grade, float amount);
};
