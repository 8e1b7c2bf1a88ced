#pragma once
// Saves the whole list of look presets into the application's preferences, off the main thread:
// one ordered job on the configuration persistence lane encodes the list as a JSON array of
// LookPreset and stores the bytes as a data value under the given key ("QMLookPresets" for the
// view model), then publishes true through the delivery; a list that cannot be encoded (a number
// that is not finite, a text that is not UTF-8) publishes false and writes nothing. Jobs run one at a time in
// submission order, so the list submitted last is the one that stays.
//
// submit() may be called from any thread (the view model calls it on the main thread) and returns
// at once. The lane holds the list, the store and the delivery until its job has run.

#include <QMFoundation/LatestMainValueDelivery.h>
#include <QMFoundation/QMUserDefaults.h>
#include <QMSettings/Configuration/ConfigurationPersistenceJob.h>
#include <QMSettings/Look/LookPreset.h>
#include <memory>
#include <string>
#include <vector>

class QMLookPresetPersistence {
public:
    // The key under which the view model keeps its look presets.
    static constexpr const char* userDefaultsKey = "QMLookPresets";

    QMLookPresetPersistence() = delete;

    // On the shared lane, into QMPreferences::current(). A null delivery hears nothing.
    static void submit(std::vector<LookPreset> presets, std::string key,
                       std::shared_ptr<LatestMainValueDelivery<bool>> delivery);

    // The same on a given lane and store.
    static void submit(std::vector<LookPreset> presets, std::string key,
                       std::shared_ptr<LatestMainValueDelivery<bool>> delivery,
                       QMConfigurationPersistenceLane& lane, std::shared_ptr<QMUserDefaults> defaults);

    // The stored form of a list: a compact JSON array of the presets' JSON objects; none when a
    // preset cannot be encoded or holds a text that is not UTF-8.
    static std::optional<std::vector<std::uint8_t>> encoded(const std::vector<LookPreset>& presets);
};
