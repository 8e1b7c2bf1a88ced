#include "Delivery/DeliveryJSON.h"
#include "Delivery/DeliveryValidationJSON.h"
#include "Delivery/DeliveryValidationUnicode.h"
#include "Shared/ClipRecordHashing.h"

#include <QMSettings/Delivery/CloudDeliveryProjectSettings.h>
#include <QMSettings/Delivery/CloudDeliveryValidation.h>
#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

QMExpected<void, CloudDeliveryError> refuse(CloudDeliveryError::Value error) {
    return QMUnexpected(CloudDeliveryError(error));
}

struct CanonicalTextHash {
    std::size_t operator()(const std::string& text) const noexcept {
        return delivery_validation_unicode::canonicalHash(text);
    }
};
struct CanonicalTextEqual {
    bool operator()(const std::string& a, const std::string& b) const noexcept {
        return delivery_validation_unicode::canonicallyEquivalent(a, b);
    }
};

// An enabled Dropbox route's account and lower-cased folder path.
using DropboxPlace = std::pair<std::string, std::string>;
struct DropboxPlaceHash {
    std::size_t operator()(const DropboxPlace& place) const noexcept {
        return CanonicalTextHash{}(place.first) * 31 + CanonicalTextHash{}(place.second);
    }
};
struct DropboxPlaceEqual {
    bool operator()(const DropboxPlace& a, const DropboxPlace& b) const noexcept {
        return CanonicalTextEqual{}(a.first, b.first) && CanonicalTextEqual{}(a.second, b.second);
    }
};

template <class Range, class Key> bool allDistinct(const Range& range, Key&& key) {
    std::unordered_set<QMUUID> seen;
    for (const auto& element : range) {
        if (!seen.insert(key(element)).second) {
            return false;
        }
    }
    return true;
}

} // namespace

QMExpected<void, CloudDeliveryError> CloudDeliveryProjectSettings::validateForStorage() const {
    constexpr auto invalidSettings = CloudDeliveryError::invalidSettings;
    constexpr auto invalidRoute = CloudDeliveryError::invalidRoute;

    if (!CloudDeliveryValidation::isDisplayText(name, maximumNameBytes) || routes.size() > maximumRoutes ||
        destinationRoles.size() > maximumDestinationBindings ||
        sourceIdentityFilter.size() > maximumSourceFilters) {
        return refuse(invalidSettings);
    }
    if (!allDistinct(routes, [](const CloudDeliveryRoute& route) { return route.id; }) ||
        !allDistinct(destinationRoles,
                     [](const CloudDeliveryDestinationBinding& binding) { return binding.destinationID; })) {
        return refuse(invalidSettings);
    }
    std::unordered_set<std::string, CanonicalTextHash, CanonicalTextEqual> filters;
    for (const std::string& entry : sourceIdentityFilter) {
        if (!filters.insert(entry).second) {
            return refuse(invalidSettings);
        }
    }
    for (const std::string& entry : sourceIdentityFilter) {
        if (!CloudDeliveryValidation::isSourceIdentity(entry)) {
            return refuse(invalidSettings);
        }
    }
    for (CloudDeliveryAssetRole role : CloudDeliveryAssetRole::allCases()) {
        std::size_t bound = 0;
        for (const CloudDeliveryDestinationBinding& binding : destinationRoles) {
            bound += binding.role == role ? 1 : 0;
        }
        if (bound > 1) {
            return refuse(invalidSettings);
        }
    }
    if (bandwidthLimitBytesPerSecond && !bandwidthLimitRange.contains(*bandwidthLimitBytesPerSecond)) {
        return refuse(invalidSettings);
    }

    for (const CloudDeliveryRoute& route : routes) {
        if (auto stored = route.validateStoredFields(); !stored) {
            return stored;
        }
        if (route.enabled) {
            if (auto full = route.validate(); !full) {
                return full;
            }
        }
    }
    std::unordered_set<CloudDeliveryRouteIdentity> targets;
    for (const CloudDeliveryRoute& route : routes) {
        if (route.enabled && !targets.insert(route.identity()).second) {
            return refuse(invalidRoute);
        }
    }
    // Folder identifiers may differ while the path is the same folder; the path decides.
    std::unordered_set<DropboxPlace, DropboxPlaceHash, DropboxPlaceEqual> dropboxPlaces;
    for (const CloudDeliveryRoute& route : routes) {
        if (!route.enabled || route.provider != CloudDeliveryProvider::dropbox) {
            continue;
        }
        DropboxPlace place{route.accountID,
                           delivery_validation_unicode::lowercased(route.folderPath.value_or(std::string{}))};
        if (!dropboxPlaces.insert(std::move(place)).second) {
            return refuse(invalidRoute);
        }
    }

    if (!enabled) {
        return {};
    }
    const bool anyEnabledRoute = std::any_of(routes.begin(), routes.end(),
                                             [](const CloudDeliveryRoute& route) { return route.enabled; });
    if (!anyEnabledRoute || destinationRoles.empty()) {
        return refuse(invalidSettings);
    }
    for (const CloudDeliveryRoute& route : routes) {
        if (!route.enabled) {
            continue;
        }
        for (CloudDeliveryAssetRole role : CloudDeliveryAssetRole::allCases()) {
            if (!route.roles.includes(role)) {
                continue;
            }
            bool bound = false;
            for (const CloudDeliveryDestinationBinding& binding : destinationRoles) {
                bound = bound || binding.role == role;
            }
            if (!bound) {
                return refuse(invalidSettings);
            }
        }
    }
    return {};
}

std::optional<CloudDeliveryAssetRole> CloudDeliveryProjectSettings::role(const QMUUID& forDestination) const {
    for (const CloudDeliveryDestinationBinding& binding : destinationRoles) {
        if (binding.destinationID == forDestination) {
            return binding.role;
        }
    }
    return std::nullopt;
}

QMJSON SettingsJSONCoding<CloudDeliveryProjectSettings>::encode(const CloudDeliveryProjectSettings& self) {
    QMJSON object = QMJSON::object();
    object["id"] = qm_settings_json::uuidValue(self.id);
    object["name"] = self.name;
    object["enabled"] = self.enabled;
    QMJSON routeList = QMJSON::array();
    for (const CloudDeliveryRoute& route : self.routes) {
        routeList.push_back(toJSON(route));
    }
    object["routes"] = std::move(routeList);
    QMJSON bindingList = QMJSON::array();
    for (const CloudDeliveryDestinationBinding& binding : self.destinationRoles) {
        bindingList.push_back(toJSON(binding));
    }
    object["destinationRoles"] = std::move(bindingList);
    object["sourceIdentityFilter"] = self.sourceIdentityFilter;
    qm_settings_json::putOptional(object, "bandwidthLimitBytesPerSecond", self.bandwidthLimitBytesPerSecond);
    object["paused"] = self.paused;
    return object;
}

QMExpected<CloudDeliveryProjectSettings, ClipRecordDecodingError>
SettingsJSONCoding<CloudDeliveryProjectSettings>::decode(const QMJSON& value, std::string_view codingPath) {
    ClipRecordJSONReader reader(value, std::string(codingPath));
    CloudDeliveryProjectSettings settings;
    settings.id = reader.requiredUUID("id");
    settings.name = reader.requiredString("name");
    settings.enabled = reader.requiredBool("enabled");
    settings.routes = reader.requiredArray<CloudDeliveryRoute>(
        "routes", [](const QMJSON& element, const std::string& path) {
            return fromJSON<CloudDeliveryRoute>(element, path);
        });
    settings.destinationRoles = reader.requiredArray<CloudDeliveryDestinationBinding>(
        "destinationRoles", [](const QMJSON& element, const std::string& path) {
            return fromJSON<CloudDeliveryDestinationBinding>(element, path);
        });
    settings.sourceIdentityFilter = reader.requiredStringArray("sourceIdentityFilter");
    settings.bandwidthLimitBytesPerSecond = reader.optionalInt64("bandwidthLimitBytesPerSecond");
    settings.paused = reader.requiredBool("paused");
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return settings;
}

std::size_t
std::hash<CloudDeliveryProjectSettings>::operator()(const CloudDeliveryProjectSettings& s) const noexcept {
    return ClipRecordHasher()
        .add(s.id)
        .add(s.name)
        .add(s.enabled)
        .add(s.routes)
        .add(s.destinationRoles)
        .add(s.sourceIdentityFilter)
        .add(s.bandwidthLimitBytesPerSecond)
        .add(s.paused)
        .value();
}
