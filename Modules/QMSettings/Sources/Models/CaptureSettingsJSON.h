#pragma once
// Reading a bare JSON value (not an object member) the way the member readers of SettingsJSON do.

#include <QMSettings/SettingsJSON.h>
#include <cstdint>
#include <optional>

namespace capture_settings_json {

// A whole number inside the signed 64-bit range (a whole-valued double counts); none otherwise.
inline std::optional<std::int64_t> integerValue(const QMJSON& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    // Wrapping lets the member reader apply its one definition of a JSON integer.
    QMJSON holder = QMJSON::object();
    holder.emplace("value", value);
    return qm_settings_json::readInt64(holder, "value");
}

} // namespace capture_settings_json
