#pragma once
// The Rec.709 transfer the compositor blends through: an 8-bit code value to linear light and
// back. Pure functions; any thread.

#include <cstdint>

// x = byte / 255; x < 0.081: x / 4.5, else ((x + 0.099) / 1.099) ^ 2.2222223.
float QMObjectMatteDecode709(std::uint8_t byte);
// The same for a code value on the 0–255 scale that need not be whole (a bilinear mix of codes).
float QMObjectMatteDecode709Code(float code);
// x clamped to 0–1; x < 0.018: round(clamp(4.5 x) × 255), else round(clamp(1.099 x^0.45 − 0.099) × 255).
std::uint8_t QMObjectMatteEncode709(float linear);
