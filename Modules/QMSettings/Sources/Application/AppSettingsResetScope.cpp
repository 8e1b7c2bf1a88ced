#include <QMSettings/Application/AppSettingsResetScope.h>

std::optional<AppSettingsResetScope> AppSettingsResetScope::fromRawValue(std::string_view rawValue) {
    for (AppSettingsResetScope scope : allCases()) {
        if (scope.rawValue() == rawValue) {
            return scope;
        }
    }
    return std::nullopt;
}

std::string_view AppSettingsResetScope::rawValue() const {
    switch (value_) {
    case layout:
        return "layout";
    case slate:
        return "slate";
    case all:
        return "all";
    }
    return "all";
}
