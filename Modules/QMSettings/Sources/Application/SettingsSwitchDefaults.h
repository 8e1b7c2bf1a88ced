#pragma once
// Reads a switch stored in user defaults: only a stored Boolean counts.

#include <QMFoundation/QMUserDefaults.h>
#include <string_view>

namespace qm_settings_detail {

inline bool storedSwitch(const QMUserDefaults& defaults, std::string_view key, bool defaultValue) {
    const auto value = defaults.objectForKey(key);
    if (!value) {
        return defaultValue;
    }
    return value->boolValue().value_or(defaultValue);
}

} // namespace qm_settings_detail
