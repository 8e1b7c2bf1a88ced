#pragma once
// When a destination splits a take into a new file: never, after a fixed time, after its own
// custom number of minutes, or when the size estimated from elapsed time and data rate reaches 2 or
// 4 GB. No JSON coding of its own: the saved destination keeps the raw value text.
// A plain value: copy it freely; every member may be called from any thread (displayLabel runs the
// given lookup on the caller's thread).

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct AutoSplitIntervalCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        off,
        min15,
        min30,
        hr1,
        hr2,
        hr4,
        custom,
        size2gb,
        size4gb,
    };
};

class AutoSplitInterval : public QMRawValueEnum<AutoSplitInterval, AutoSplitIntervalCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;

    // The raw value (case-sensitive; anything else reads as none) and the label key, which is
    // "dest.autosplit." and the case name.
    struct Row {
        Value value;
        std::string_view rawValue;
        std::string_view labelKey;
    };
    static constexpr Row rawValues[] = {
        {off, "off", "dest.autosplit.off"},          {min15, "15min", "dest.autosplit.min15"},
        {min30, "30min", "dest.autosplit.min30"},    {hr1, "1hr", "dest.autosplit.hr1"},
        {hr2, "2hr", "dest.autosplit.hr2"},          {hr4, "4hr", "dest.autosplit.hr4"},
        {custom, "custom", "dest.autosplit.custom"}, {size2gb, "2GB", "dest.autosplit.size2gb"},
        {size4gb, "4GB", "dest.autosplit.size4gb"},
    };

    std::string_view id() const { return rawValue(); }

    std::string_view labelKey() const { return row().labelKey; }
    // Looks a localisation key up in the current language (the localisation service's lookup).
    using LocalizationLookup = std::function<std::string(std::string_view key)>;
    // The text of labelKey(), looked up on every call.
    std::string displayLabel(const LocalizationLookup& localize) const { return localize(labelKey()); }

    // The size intervals split by a size estimated from elapsed time and data rate, not by the
    // file's measured size.
    bool usesEstimatedCapacityBoundary() const { return value() == size2gb || value() == size4gb; }
};
static_assert(AutoSplitInterval::hasDistinctRows());
