#include <QMSettings/Destination/AutoSplitCustomDurationPolicy.h>
#include <QMSettings/Destination/AutoSplitInterval.h>
#include <algorithm>

namespace {

struct IntervalRow {
    std::string_view rawValue;
    std::string_view labelKey;
};

constexpr IntervalRow intervalRows[] = {
    {"off", "dest.autosplit.off"},       {"15min", "dest.autosplit.min15"}, {"30min", "dest.autosplit.min30"},
    {"1hr", "dest.autosplit.hr1"},       {"2hr", "dest.autosplit.hr2"},     {"4hr", "dest.autosplit.hr4"},
    {"custom", "dest.autosplit.custom"}, {"2GB", "dest.autosplit.size2gb"}, {"4GB", "dest.autosplit.size4gb"},
};

static_assert(std::size(intervalRows) == AutoSplitInterval::allCases().size());

} // namespace

std::optional<AutoSplitInterval> AutoSplitInterval::fromRawValue(std::string_view rawValue) {
    for (AutoSplitInterval interval : allCases()) {
        if (interval.rawValue() == rawValue) {
            return interval;
        }
    }
    return std::nullopt;
}

std::string_view AutoSplitInterval::rawValue() const {
    return intervalRows[static_cast<std::size_t>(value_)].rawValue;
}

std::string_view AutoSplitInterval::labelKey() const {
    return intervalRows[static_cast<std::size_t>(value_)].labelKey;
}

std::int64_t AutoSplitCustomDurationPolicy::clamped(std::int64_t minutes) {
    return std::clamp(minutes, minimumMinutes, maximumMinutes);
}

double AutoSplitCustomDurationPolicy::boundarySeconds(std::int64_t minutes) {
    return static_cast<double>(clamped(minutes) * 60);
}
