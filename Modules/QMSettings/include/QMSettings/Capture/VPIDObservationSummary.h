#pragma once
// What the SMPTE ST 352 payload identifier of a source's input has shown, as the engine reports it
// with the capture telemetry, and its one-line diagnostic form.
// A plain value: copy it freely; every member may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct VPIDObservationSummary {
    bool authorityObserved = false;
    bool conflicted = false;
    bool malformed = false;
    bool dataSpaceUnknown = false;
    bool linkAxisProven = false;
    bool trustworthy = false;
    bool colorAuthorityQualified = false;
    std::int64_t observedFrames = 0;
    std::int64_t conflictedFrames = 0;
    std::int64_t malformedFrames = 0;
    std::int64_t dataSpaceUnknownFrames = 0;
    std::int64_t transferCode = 0;
    std::int64_t colorimetryCode = 0;

    // "ST352 none" with nothing observed; otherwise the parts joined by " · ", for example
    // "ST352 120f · trusted · link proven · color authority · T0/C0".
    std::string diagnosticLine() const;

    friend bool operator==(const VPIDObservationSummary&, const VPIDObservationSummary&) = default;
};

template <> struct std::hash<VPIDObservationSummary> {
    std::size_t operator()(const VPIDObservationSummary& summary) const noexcept;
};
