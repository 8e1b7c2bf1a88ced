#include <QMSettings/DestinationFilenameRule.h>

std::optional<DestinationFilenameRule> DestinationFilenameRule::fromRawValue(std::string_view rawValue) {
    for (DestinationFilenameRule rule : allCases()) {
        if (rule.rawValue() == rawValue) {
            return rule;
        }
    }
    return std::nullopt;
}

QMExpected<DestinationFilenameRule, DestinationFilenameRule::DecodeError>
DestinationFilenameRule::fromJSON(const QMJSON& json) {
    if (!json.is_string()) {
        return QMUnexpected(DecodeError::notAText);
    }
    const auto rule = fromRawValue(json.get_ref<const std::string&>());
    if (!rule) {
        return QMUnexpected(DecodeError::unknownRawValue);
    }
    return *rule;
}
