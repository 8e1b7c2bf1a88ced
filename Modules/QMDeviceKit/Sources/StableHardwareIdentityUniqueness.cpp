#include "StableHardwareIdentityPrivate.h"

#include <QMDeviceKit/StableHardwareIdentity.h>

namespace StableHardwareIdentity {

std::map<std::string, std::int64_t> uniqueRuntimeIDsByStableKey(const std::vector<Endpoint>& endpoints) {
    std::map<std::string, std::vector<std::int64_t>> holdersByKey;
    for (const Endpoint& endpoint : endpoints) {
        if (std::optional<std::string> key = normalizedPersistenceKey(endpoint.stableKey)) {
            holdersByKey[std::move(*key)].push_back(endpoint.runtimeID);
        }
    }

    std::map<std::string, std::int64_t> candidates;
    std::map<std::int64_t, int> candidateKeysPerRuntimeID;
    for (const auto& [key, holders] : holdersByKey) {
        if (holders.size() == 1) {
            candidates.emplace(key, holders.front());
            ++candidateKeysPerRuntimeID[holders.front()];
        }
    }

    // A runtime ID offered under two keys makes both doubtful: which of them is really the device?
    std::map<std::string, std::int64_t> unique;
    for (const auto& [key, runtimeID] : candidates) {
        if (candidateKeysPerRuntimeID[runtimeID] == 1) {
            unique.emplace(key, runtimeID);
        }
    }
    return unique;
}

namespace Detail {

std::map<std::string, std::int64_t> uniqueSourceIDsByStrongUID(const std::vector<SourceIdentity>& sources) {
    std::vector<Endpoint> endpoints;
    endpoints.reserve(sources.size());
    for (const SourceIdentity& source : sources) {
        if (std::optional<std::string> key = devicePersistenceKey(source.deviceUID)) {
            endpoints.push_back({source.runtimeID, std::move(*key)});
        }
    }
    return uniqueRuntimeIDsByStableKey(endpoints);
}

std::map<std::string, std::int64_t> uniqueSourceIDsByName(const std::vector<SourceIdentity>& sources) {
    std::map<std::string, std::vector<std::int64_t>> holdersByName;
    for (const SourceIdentity& source : sources) {
        if (std::optional<std::string> name = normalizedName(source.deviceName)) {
            holdersByName[std::move(*name)].push_back(source.runtimeID);
        }
    }
    std::map<std::string, std::int64_t> unique;
    for (const auto& [name, holders] : holdersByName) {
        if (holders.size() == 1) {
            unique.emplace(name, holders.front());
        }
    }
    return unique;
}

} // namespace Detail
} // namespace StableHardwareIdentity
