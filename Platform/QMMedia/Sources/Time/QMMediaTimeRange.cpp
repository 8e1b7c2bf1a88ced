#include <QMMedia/Time/QMMediaTimeRange.h>
#include <algorithm>

QMMediaTimeRange QMMediaTimeRange::fromStartToEnd(const QMMediaTime& start, const QMMediaTime& end) {
    if (!start.isValid() || !end.isValid() || end < start) {
        return invalidRange();
    }
    QMMediaTime duration = QMMediaTimeSubtract(end, start);
    if (duration.isNumeric()) {
        duration.epoch = 0;
    }
    return QMMediaTimeRange{start, duration};
}

bool QMMediaTimeRange::isValid() const {
    if (!start.isValid() || !duration.isValid() || duration.epoch != 0) {
        return false;
    }
    return !duration.isNegativeInfinity() && !duration.isIndefinite() &&
           !(duration.isNumeric() && duration.value < 0);
}

bool QMMediaTimeRange::isEmpty() const {
    return isValid() && duration.isNumeric() && duration.value == 0;
}

QMMediaTime QMMediaTimeRange::end() const {
    if (!isValid()) {
        return QMMediaTime::invalidTime();
    }
    // A duration lies on no timeline: the end takes the start's epoch.
    QMMediaTime onStartEpoch = duration;
    onStartEpoch.epoch = start.epoch;
    return QMMediaTimeAdd(start, onStartEpoch);
}

bool QMMediaTimeRange::containsTime(const QMMediaTime& time) const {
    return isValid() && time.isValid() && start <= time && time < end();
}

bool QMMediaTimeRange::containsRange(const QMMediaTimeRange& other) const {
    return isValid() && other.isValid() && start <= other.start && other.end() <= end();
}

QMMediaTimeRange QMMediaTimeRangeIntersection(const QMMediaTimeRange& a, const QMMediaTimeRange& b) {
    if (!a.isValid() || !b.isValid()) {
        return QMMediaTimeRange::invalidRange();
    }
    const QMMediaTime start = std::max(a.start, b.start);
    const QMMediaTime end = std::min(a.end(), b.end());
    return QMMediaTimeRange::fromStartToEnd(start, std::max(start, end));
}

QMMediaTimeRange QMMediaTimeRangeUnion(const QMMediaTimeRange& a, const QMMediaTimeRange& b) {
    if (!a.isValid() || !b.isValid()) {
        return QMMediaTimeRange::invalidRange();
    }
    return QMMediaTimeRange::fromStartToEnd(std::min(a.start, b.start), std::max(a.end(), b.end()));
}
