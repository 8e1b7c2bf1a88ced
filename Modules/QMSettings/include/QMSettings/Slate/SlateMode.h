#pragma once
// The style of slate: which slate fields the operator edits and which filename preset applies.
// Stored as its raw value text (saved slate, folder naming formats, per-mode templates).
// A plain value: copy it freely; every member may be called from any thread (displayLabel runs the
// given lookup on the caller's thread).

#include <QMBase/QMExpected.h>
#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct SlateModeCases {
    // Declaration order is the order of allCases() and of the picker.
    enum Value : std::int32_t {
        standard,
        drama,
        arri,
        test,
        custom,
    };
};

class SlateMode : public QMRawValueEnum<SlateMode, SlateModeCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {
        {standard, "standard"}, {drama, "drama"}, {arri, "arri"}, {test, "test"}, {custom, "custom"}};

    // The localisation key of the help text that explains the five modes.
    static constexpr std::string_view hintKey = "slate.mode.hint";

    std::string_view id() const { return rawValue(); }

    // "slate.mode.standard" and so on.
    std::string_view labelKey() const;
    // Looks a localisation key up in the current language (the localisation service's lookup).
    using LocalizationLookup = std::function<std::string(std::string_view key)>;
    // The label in the current language: labelKey() looked up on every call, so that a language
    // change shows at once.
    std::string displayLabel(const LocalizationLookup& localize) const { return localize(labelKey()); }

    // JSON form: the raw value text. Anything else is refused, and is the reader's error.
    enum class DecodeError { notAText, unknownRawValue };
};
static_assert(SlateMode::hasDistinctRows());
