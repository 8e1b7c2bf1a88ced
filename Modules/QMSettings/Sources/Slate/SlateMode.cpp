#include "Slate/SlateJSON.h"

#include <QMSettings/Slate/SlateMode.h>

std::string_view SlateMode::labelKey() const {
    switch (value()) {
    case standard:
        return "slate.mode.standard";
    case drama:
        return "slate.mode.drama";
    case arri:
        return "slate.mode.arri";
    case test:
        return "slate.mode.test";
    case custom:
        return "slate.mode.custom";
    }
    return "slate.mode.standard";
}

QMExpected<SlateMode, SlateMode::DecodeError> SettingsJSONCoding<SlateMode>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<SlateMode>(json);
}
