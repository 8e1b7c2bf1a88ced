#pragma once
// Reading a bare JSON value (not an object member) the way the member readers of SettingsJSON do.

#include <QMSettings/SettingsJSON.h>
#include <cstdint>
#include <optional>

namespace capture_settings_json {

// A whole number inside the signed 64-bit range (a whole-valued double counts); none otherwise.
inline std::optional<std::int64_t> integerValue(const QMJSON& value) { return qm_settings_json::integerValue(value); }

} // namespace capture_settings_json
