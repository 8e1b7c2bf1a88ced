#pragma once
// How the colour of a source's incoming signal is read. Coded in JSON as its raw value, which is
// also its identity; the declaration order is the picker order and equals the engine code.
// A plain value: copy it freely; every member may be called from any thread (displayLabel runs the
// given lookup on the caller's thread).

#include <QMBase/QMExpected.h>
#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct SignalInterpretationCases {
    // Declaration order is the order of allCases() and the engine value. The automatic case is
    // spelled auto_ because auto is a keyword; its raw value is "auto".
    enum Value : std::int32_t {
        auto_ = 0,
        rec709SDR = 1,
        rec2020HLG = 2,
        rec2020PQ = 3,
        rec601_525SDR = 4,
        rec601_625SDR = 5,
    };
};

class SignalInterpretation : public QMRawValueEnum<SignalInterpretation, SignalInterpretationCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;

    // Raw values match exactly, case-sensitive; labels such as "Rec.709 SDR" are none. The fixed
    // label is empty where the label is localised (auto_).
    struct Row {
        Value value;
        std::string_view rawValue;
        std::string_view fixedLabel;
    };
    static constexpr Row rawValues[] = {
        {auto_, "auto", ""},
        {rec709SDR, "rec709SDR", "Rec.709 SDR"},
        {rec2020HLG, "rec2020HLG", "Rec.2020 HLG"},
        {rec2020PQ, "rec2020PQ", "Rec.2020 PQ"},
        {rec601_525SDR, "rec601_525SDR", "Rec.601 525 SDR"},
        {rec601_625SDR, "rec601_625SDR", "Rec.601 625 SDR"},
    };

    enum class DecodeError { notAText, unknownRawValue };

    // Resolves a localisation key to the text of the current interface language.
    using LocalizationLookup = std::function<std::string(std::string_view key)>;

    // The localisation key of auto_'s label; the other labels are fixed English.
    static constexpr std::string_view autoLabelKey = "signal.interpretation.auto";

    std::string_view id() const { return rawValue(); }
    std::string displayLabel(const LocalizationLookup& localize) const;

    // The integer the engine bridge takes for this interpretation (0 to 5).
    constexpr std::int32_t engineValue() const { return value(); }
    // What to assume when automatic detection has nothing to go on: rec709SDR for auto_, else self.
    constexpr SignalInterpretation automaticFallbackValue() const {
        return value() == auto_ ? SignalInterpretation(rec709SDR) : *this;
    }
};
static_assert(SignalInterpretation::hasDistinctRows());
