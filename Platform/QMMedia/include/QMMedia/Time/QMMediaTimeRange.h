#pragma once
// A span of media time: a start and a duration, the end excluded. A range is valid when both times
// are valid, the duration is not negative and has epoch 0 (a duration belongs to no timeline).
// Arithmetic as in QMMediaTime (exact, 128-bit). A plain value: copy it freely; any thread.

#include <QMMedia/Time/QMMediaTime.h>

struct QMMediaTimeRange {
    QMMediaTime start;
    QMMediaTime duration;

    static QMMediaTimeRange make(const QMMediaTime& start, const QMMediaTime& duration) {
        return QMMediaTimeRange{start, duration};
    }
    // The range [start, end); invalid when end lies before start or either is invalid.
    static QMMediaTimeRange fromStartToEnd(const QMMediaTime& start, const QMMediaTime& end);
    static QMMediaTimeRange invalidRange() { return QMMediaTimeRange{}; }

    bool isValid() const;
    // Valid with a zero duration.
    bool isEmpty() const;
    // start + duration; invalid for an invalid range.
    QMMediaTime end() const;

    // start ≤ time < end, for a valid range and a valid time.
    bool containsTime(const QMMediaTime& time) const;
    // Every instant of the other valid range lies in this one (an empty range at the end counts).
    bool containsRange(const QMMediaTimeRange& other) const;

    // Same start and same duration as instants.
    friend bool operator==(const QMMediaTimeRange&, const QMMediaTimeRange&) = default;
};

// The common part of two valid ranges (empty at the later start when they do not overlap); invalid
// when either is invalid.
QMMediaTimeRange QMMediaTimeRangeIntersection(const QMMediaTimeRange& a, const QMMediaTimeRange& b);
// The smallest range covering both valid ranges; invalid when either is invalid.
QMMediaTimeRange QMMediaTimeRangeUnion(const QMMediaTimeRange& a, const QMMediaTimeRange& b);
