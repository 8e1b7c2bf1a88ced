#include "Look/LookJSON.h"
#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Look/ACESLiveMonitoringConfiguration.h>
#include <optional>
#include <string_view>

namespace {

using DecodeError = ACESLiveMonitoringConfiguration::DecodeError;

QMExpected<std::string, DecodeError> requiredText(const QMJSON& object, std::string_view key) {
    const QMJSON* member = qm_settings_json::member(object, key);
    if (member == nullptr) {
        return QMUnexpected(DecodeError::missingKey);
    }
    if (!member->is_string()) {
        return QMUnexpected(DecodeError::wrongType);
    }
    return member->get_ref<const std::string&>();
}

} // namespace

QMJSON
SettingsJSONCoding<ACESLiveMonitoringConfiguration>::encode(const ACESLiveMonitoringConfiguration& self) {
    QMJSON object = QMJSON::object();
    object["version"] = self.version;
    object["inputEncoding"] = self.inputEncoding;
    object["outputDisplay"] = self.outputDisplay;
    object["outputView"] = self.outputView;
    return object;
}

QMExpected<ACESLiveMonitoringConfiguration, DecodeError>
SettingsJSONCoding<ACESLiveMonitoringConfiguration>::decode(const QMJSON& value) {
    if (!value.is_object()) {
        return QMUnexpected(DecodeError::notAnObject);
    }
    ACESLiveMonitoringConfiguration configuration;
    for (auto [key, field] : {std::pair{"version", &configuration.version},
                              std::pair{"inputEncoding", &configuration.inputEncoding},
                              std::pair{"outputDisplay", &configuration.outputDisplay},
                              std::pair{"outputView", &configuration.outputView}}) {
        auto text = requiredText(value, key);
        if (!text) {
            return QMUnexpected(text.error());
        }
        *field = std::move(text).value();
    }
    return configuration;
}

std::size_t std::hash<ACESLiveMonitoringConfiguration>::operator()(
    const ACESLiveMonitoringConfiguration& configuration) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, configuration.version);
    settings_field_hashing::combine(seed, configuration.inputEncoding);
    settings_field_hashing::combine(seed, configuration.outputDisplay);
    settings_field_hashing::combine(seed, configuration.outputView);
    return seed;
}
