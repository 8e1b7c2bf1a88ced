#pragma once
// How often the live timecode of a source is read, derived from the source's frame rate.
// Stateless: constants and pure functions only, callable from any thread.
//
// A frame rate is valid when it is present, finite and within [1.0, 120.0]; every function treats a
// missing rate like an invalid one.

#include <cstdint>
#include <optional>

struct LiveTimecodeCadencePolicy {
    static constexpr double maximumTimebaseFramesPerSecond = 120.0;
    // Published for callers that compare an input's frame rate with it; nothing here reads it.
    static constexpr double maximumPhaseSafeInputFramesPerSecond = 60.0;
    static constexpr double observationMultiplier = 2.0;
    static constexpr double maximumObservationFramesPerSecond = 120.0;

    static bool isValid(std::optional<double> framesPerSecond);

    // The rate when it is valid, else none.
    static std::optional<double> timebaseFramesPerSecond(std::optional<double> framesPerSecond);
    // The same as timebaseFramesPerSecond, under the name some callers read better.
    static std::optional<double> normalizedFramesPerSecond(std::optional<double> framesPerSecond);
    // Twice a valid rate, capped at 120; 120 for an invalid rate.
    static double observationFramesPerSecond(std::optional<double> framesPerSecond);
    // One second divided by the observation rate, rounded half away from zero, at least 1.
    static std::int64_t intervalNanoseconds(std::optional<double> framesPerSecond);
    // The leeway of that interval (LiveFrameObservationPolicy::leeway).
    static std::int64_t leeway(std::optional<double> framesPerSecond);
    // A valid rate rounded half away from zero, at least 1; none for an invalid rate.
    static std::optional<std::int64_t> nominalTimebaseFramesPerSecond(std::optional<double> framesPerSecond);
};
