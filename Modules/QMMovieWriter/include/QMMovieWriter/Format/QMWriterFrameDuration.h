#pragma once
// The exact frame duration of a take's rate, as the rules core derives it, for the writer's media
// time arithmetic. Pure function; any thread.

#include <QMMedia/Time/QMMediaTime.h>
#include <cstdint>

namespace QMTimecodeMath {

struct FrameDuration {
    bool valid = false;
    // One frame lasts durationValue / durationTimescale seconds (on the requested time scale when that
    // holds it exactly).
    std::int64_t durationValue = 0;
    std::int64_t durationTimescale = 0;
    // The nearest integer rate; ntsc: the rate is that times 1000/1001.
    std::int32_t nominalRate = 0;
    bool ntsc = false;

    // The duration as a media time; invalid when the derivation failed or its time scale does not fit
    // a media time's 32 bits.
    QMMediaTime duration() const;

    friend bool operator==(const FrameDuration&, const FrameDuration&) = default;
};

// The rate must be finite and within 0.5 to below 1000.5, near an integer rate or its 1000/1001
// variant; a positive time scale that divides the duration exactly expresses it.
FrameDuration deriveFrameDuration(std::int64_t timeScale, double frameRate);

} // namespace QMTimecodeMath
