#pragma once
// A named point inside a take, placed by the operator while the take records. A source keeps the
// markers of its running take and the recorded clip carries them, so the marker travels in the JSON
// of take journals and the shot library.
// A plain value: copy it freely; every member may be called from any thread (creation without an
// identifier draws a random UUID).

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct ChapterMarker {
    static constexpr std::string_view defaultLabel = "Marker";
    // Offsets at or beyond 2^51 - 1 seconds are shown as that many seconds.
    static constexpr std::int64_t maximumDisplayedSeconds = 2251799813685247;

    // A marker with a fresh random identifier.
    explicit ChapterMarker(double offsetSecondsValue, std::string labelValue = std::string(defaultLabel),
                           std::string noteValue = {});
    ChapterMarker(QMUUID idValue, double offsetSecondsValue,
                  std::string labelValue = std::string(defaultLabel), std::string noteValue = {});

    QMUUID id;
    // Seconds from the start of the take.
    double offsetSeconds;
    std::string label;
    std::string note;

    // The offset as "HH:MM:SS": whole hours (not wrapped at 24, more digits when needed), then minutes
    // and seconds; the fraction is dropped, a non-finite or non-positive offset shows as 00:00:00.
    std::string timecodeString() const;

    friend bool operator==(const ChapterMarker&, const ChapterMarker&) = default;
};

template <> struct std::hash<ChapterMarker> {
    std::size_t operator()(const ChapterMarker& marker) const noexcept;
};
