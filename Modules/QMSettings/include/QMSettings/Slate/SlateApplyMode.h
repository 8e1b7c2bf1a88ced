#pragma once
// Which sources applying the slate reaches. Held by the slate; no stored form of its own.
// A plain value: copy it freely; every member may be called from any thread (displayLabel runs the
// given lookup on the caller's thread).

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct SlateApplyModeCases {
    // Declaration order is the order of allCases() and of the picker.
    enum Value : std::int32_t {
        all,
        selected,
        current,
    };
};

class SlateApplyMode : public QMRawValueEnum<SlateApplyMode, SlateApplyModeCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {
        {all, "all"}, {selected, "selected"}, {current, "current"}};

    std::string_view id() const { return rawValue(); }

    // "source.slate.apply.all" and so on.
    std::string_view labelKey() const;
    // Looks a localisation key up in the current language (the localisation service's lookup).
    using LocalizationLookup = std::function<std::string(std::string_view key)>;
    // The label in the current language: labelKey() looked up on every call, so that a language
    // change shows at once.
    std::string displayLabel(const LocalizationLookup& localize) const { return localize(labelKey()); }
};
static_assert(SlateApplyMode::hasDistinctRows());
