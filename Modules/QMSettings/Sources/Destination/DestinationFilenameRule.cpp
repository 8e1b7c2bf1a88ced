#include "Destination/DestinationJSON.h"

#include <QMSettings/Destination/DestinationFilenameRule.h>

std::optional<DestinationFilenameRule> DestinationFilenameRule::fromRawValue(std::string_view rawValue) {
    for (DestinationFilenameRule rule : allCases()) {
        if (rule.rawValue() == rawValue) {
            return rule;
        }
    }
    return std::nullopt;
}

QMExpected<DestinationFilenameRule, DestinationFilenameRule::DecodeError>
SettingsJSONCoding<DestinationFilenameRule>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<DestinationFilenameRule>(json);
}
