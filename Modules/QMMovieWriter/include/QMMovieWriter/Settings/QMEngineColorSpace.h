#pragma once
// The engine's colour space numbers, as the writer settings, the video encode spec and the writers
// carry them (the view layer maps its own colour space choice onto these). Stored as the raw 32-bit
// value; the platform's colour space objects are another thing (QMMedia/QMColorSpace.h).
// Constants and a pure function; any thread.

#include <cstdint>

enum class QMEngineColorSpace : std::int32_t {
    rec709 = 0,
    rec601SD525 = 1,
    rec2020 = 2,
    rec2020PQ = 3,
    rec2020HLG = 4,
    p3D65 = 5,
    followInput = 6,
    rec601SD625 = 7,
};

// True for 0 to 7.
constexpr bool QMColorSpaceRawValueIsSupported(std::int32_t rawValue) {
    return rawValue >= static_cast<std::int32_t>(QMEngineColorSpace::rec709) &&
           rawValue <= static_cast<std::int32_t>(QMEngineColorSpace::rec601SD625);
}
