#include <QMSettings/Destination/AutoSplitCustomDurationPolicy.h>
#include <QMSettings/Destination/AutoSplitInterval.h>
#include <algorithm>

std::int64_t AutoSplitCustomDurationPolicy::clamped(std::int64_t minutes) {
    return std::clamp(minutes, minimumMinutes, maximumMinutes);
}

double AutoSplitCustomDurationPolicy::boundarySeconds(std::int64_t minutes) {
    return static_cast<double>(clamped(minutes) * 60);
}
