#include "Look/LookJSON.h"

#include <QMFoundation/QMPreferences.h>
#include <QMSettings/Look/QMLookPresetPersistence.h>
#include <QMThreadKit/QMAssert.h>

std::optional<std::vector<std::uint8_t>>
QMLookPresetPersistence::encoded(const std::vector<LookPreset>& presets) {
    QMJSON array = QMJSON::array();
    for (const LookPreset& preset : presets) {
        auto object = toJSON(preset);
        if (!object) {
            return std::nullopt;
        }
        array.push_back(std::move(*object));
    }
    const auto text = qm_settings_json::dumpCompact(array);
    if (!text) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

void QMLookPresetPersistence::submit(std::vector<LookPreset> presets, std::string key,
                                     std::shared_ptr<LatestMainValueDelivery<bool>> delivery) {
    submit(std::move(presets), std::move(key), std::move(delivery), QMConfigurationPersistenceLane::shared(),
           QMPreferences::current());
}

void QMLookPresetPersistence::submit(std::vector<LookPreset> presets, std::string key,
                                     std::shared_ptr<LatestMainValueDelivery<bool>> delivery,
                                     QMConfigurationPersistenceLane& lane,
                                     std::shared_ptr<QMUserDefaults> defaults) {
    lane.submitOrdered([presets = std::move(presets), key = std::move(key), delivery = std::move(delivery),
                        defaults = std::move(defaults)] {
        QMAssertOffMain();
        const auto bytes = encoded(presets);
        bool stored = false;
        if (bytes && defaults) {
            defaults->setData(*bytes, key);
            stored = true;
        }
        if (delivery) {
            delivery->publish(stored);
        }
    });
}
