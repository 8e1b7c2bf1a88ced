#include "Slate/SlateJSON.h"

#include <QMSettings/Slate/SlateMode.h>

std::string_view SlateMode::rawValue() const {
    switch (value_) {
    case standard:
        return "standard";
    case drama:
        return "drama";
    case arri:
        return "arri";
    case test:
        return "test";
    case custom:
        return "custom";
    }
    return "standard";
}

std::string_view SlateMode::labelKey() const {
    switch (value_) {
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

std::optional<SlateMode> SlateMode::fromRawValue(std::string_view rawValue) {
    for (SlateMode mode : allCases()) {
        if (mode.rawValue() == rawValue) {
            return mode;
        }
    }
    return std::nullopt;
}

QMExpected<SlateMode, SlateMode::DecodeError> SettingsJSONCoding<SlateMode>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<SlateMode>(json);
}
