#include "Delivery/DeliveryJSON.h"
#include "Shared/ClipRecordHashing.h"
#include "Shared/ClipRecordJSONReader.h"

#include <QMSettings/Delivery/NLEDeliveryProjectSettings.h>
#include <algorithm>
#include <unordered_set>

namespace {

QMExpected<void, NLEDeliveryProjectSettings::ValidationError> invalidDestination() {
    return QMUnexpected(NLEDeliveryProjectSettings::ValidationError(NLEDeliveryError::invalidDestination()));
}

bool isResolve(const NLEDeliveryDestination& destination) {
    return destination.kind == NLEDeliveryTarget::daVinciResolve;
}

} // namespace

bool NLEDeliveryProjectSettings::wantsLiveImport(NLEDeliveryTarget target) const {
    switch (target.value()) {
    case NLEDeliveryTarget::finalCutPro:
        return finalCutLiveImportEnabled == true;
    case NLEDeliveryTarget::premierePro:
        return premiereLiveImportEnabled == true;
    case NLEDeliveryTarget::avidMediaComposer:
    case NLEDeliveryTarget::daVinciResolve:
        return false;
    }
    return false;
}

bool NLEDeliveryProjectSettings::wantsAnyLiveImport() const {
    const auto targets = NLEDeliveryTarget::allCases();
    return std::any_of(targets.begin(), targets.end(),
                       [this](NLEDeliveryTarget target) { return wantsLiveImport(target); });
}

bool NLEDeliveryProjectSettings::hasOnlyRetiredResolveDelivery() const {
    if (!enabled) {
        return false;
    }
    bool anyResolve = false;
    for (const NLEDeliveryDestination& destination : destinations) {
        if (!destination.enabled) {
            continue;
        }
        if (!isResolve(destination)) {
            return false;
        }
        anyResolve = true;
    }
    return anyResolve;
}

NLEDeliveryProjectSettings NLEDeliveryProjectSettings::removingResolveDelivery() const {
    NLEDeliveryProjectSettings copy = *this;
    std::erase_if(copy.destinations, isResolve);
    copy.resolveLiveImportEnabled = std::nullopt;
    return copy;
}

QMExpected<void, NLEDeliveryProjectSettings::ValidationError>
NLEDeliveryProjectSettings::validateForStorage() const {
    if (name.size() > maximumNameBytes || destinations.size() > maximumDestinations) {
        return invalidDestination();
    }
    std::unordered_set<QMUUID> ids;
    for (const NLEDeliveryDestination& destination : destinations) {
        ids.insert(destination.id);
    }
    if (ids.size() != destinations.size()) {
        return invalidDestination();
    }
    for (const NLEDeliveryDestination& destination : destinations) {
        // Retired destinations are kept as stored and never checked.
        if (isResolve(destination)) {
            continue;
        }
        if (auto stored = destination.validateStoredFields(); !stored) {
            return stored;
        }
        if (destination.enabled) {
            if (auto full = destination.validate(); !full) {
                return full;
            }
        }
    }
    return {};
}

QMJSON SettingsJSONCoding<NLEDeliveryProjectSettings>::encode(const NLEDeliveryProjectSettings& self) {
    using qm_settings_json::putOptional;
    QMJSON object = QMJSON::object();
    object["id"] = qm_settings_json::uuidValue(self.id);
    object["name"] = self.name;
    object["enabled"] = self.enabled;
    QMJSON list = QMJSON::array();
    for (const NLEDeliveryDestination& destination : self.destinations) {
        list.push_back(toJSON(destination));
    }
    object["destinations"] = std::move(list);
    putOptional(object, "finalCutLiveImportEnabled", self.finalCutLiveImportEnabled);
    putOptional(object, "premiereLiveImportEnabled", self.premiereLiveImportEnabled);
    putOptional(object, "resolveLiveImportEnabled", self.resolveLiveImportEnabled);
    putOptional(object, "finalCutLaunchIfNeeded", self.finalCutLaunchIfNeeded);
    if (self.importRecordingDestinationID) {
        object["importRecordingDestinationID"] =
            qm_settings_json::uuidValue(*self.importRecordingDestinationID);
    }
    return object;
}

QMExpected<NLEDeliveryProjectSettings, ClipRecordDecodingError>
SettingsJSONCoding<NLEDeliveryProjectSettings>::decode(const QMJSON& value, std::string_view codingPath) {
    ClipRecordJSONReader reader(value, std::string(codingPath));
    NLEDeliveryProjectSettings settings;
    settings.id = reader.requiredUUID("id");
    settings.name = reader.requiredString("name");
    settings.enabled = reader.requiredBool("enabled");
    settings.destinations = reader.requiredArray<NLEDeliveryDestination>(
        "destinations", [](const QMJSON& element, const std::string& path) {
            return fromJSON<NLEDeliveryDestination>(element, path);
        });
    settings.finalCutLiveImportEnabled = reader.optionalBool("finalCutLiveImportEnabled");
    settings.premiereLiveImportEnabled = reader.optionalBool("premiereLiveImportEnabled");
    settings.resolveLiveImportEnabled = reader.optionalBool("resolveLiveImportEnabled");
    settings.finalCutLaunchIfNeeded = reader.optionalBool("finalCutLaunchIfNeeded");
    settings.importRecordingDestinationID = reader.optionalUUID("importRecordingDestinationID");
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return settings;
}

std::size_t
std::hash<NLEDeliveryProjectSettings>::operator()(const NLEDeliveryProjectSettings& s) const noexcept {
    return ClipRecordHasher()
        .add(s.id)
        .add(s.name)
        .add(s.enabled)
        .add(s.destinations)
        .add(s.finalCutLiveImportEnabled)
        .add(s.premiereLiveImportEnabled)
        .add(s.resolveLiveImportEnabled)
        .add(s.finalCutLaunchIfNeeded)
        .add(s.importRecordingDestinationID)
        .value();
}
