#include "Look/LookJSON.h"

#include <QMSettings/Look/SignalInterpretation.h>

std::string SignalInterpretation::displayLabel(const LocalizationLookup& localize) const {
    if (value() == auto_) {
        return localize ? localize(autoLabelKey) : std::string(autoLabelKey);
    }
    return std::string(row().fixedLabel);
}

QMExpected<SignalInterpretation, SignalInterpretation::DecodeError>
SettingsJSONCoding<SignalInterpretation>::decode(const QMJSON& value) {
    return qm_settings_json::textRawValue<SignalInterpretation>(value);
}
