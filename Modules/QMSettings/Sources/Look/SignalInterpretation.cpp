#include "Look/LookJSON.h"

#include <QMSettings/Look/SignalInterpretation.h>
#include <iterator>

namespace {

struct InterpretationRow {
    std::string_view rawValue;
    std::string_view fixedLabel; // empty when the label is localised
};

// One row per case, in declaration order.
constexpr InterpretationRow kRows[] = {
    {"auto", ""},
    {"rec709SDR", "Rec.709 SDR"},
    {"rec2020HLG", "Rec.2020 HLG"},
    {"rec2020PQ", "Rec.2020 PQ"},
    {"rec601_525SDR", "Rec.601 525 SDR"},
    {"rec601_625SDR", "Rec.601 625 SDR"},
};

static_assert(std::size(kRows) == SignalInterpretation::allCases().size());

} // namespace

std::optional<SignalInterpretation> SignalInterpretation::fromRawValue(std::string_view rawValue) {
    for (SignalInterpretation interpretation : allCases()) {
        if (kRows[interpretation.value()].rawValue == rawValue) {
            return interpretation;
        }
    }
    return std::nullopt;
}

std::string_view SignalInterpretation::rawValue() const {
    return kRows[value_].rawValue;
}

std::string SignalInterpretation::displayLabel(const LocalizationLookup& localize) const {
    if (value_ == auto_) {
        return localize ? localize(autoLabelKey) : std::string(autoLabelKey);
    }
    return std::string(kRows[value_].fixedLabel);
}

QMExpected<SignalInterpretation, SignalInterpretation::DecodeError>
SettingsJSONCoding<SignalInterpretation>::decode(const QMJSON& value) {
    return qm_settings_json::textRawValue<SignalInterpretation>(value);
}
