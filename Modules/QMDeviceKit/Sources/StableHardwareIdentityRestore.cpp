#include "StableHardwareIdentityPrivate.h"

#include <QMDeviceKit/StableHardwareIdentity.h>
#include <set>

namespace StableHardwareIdentity {
namespace {

using Detail::uniqueSourceIDsByName;
using Detail::uniqueSourceIDsByStrongUID;

std::map<std::string, int> countNormalizedUIDs(const std::vector<SourceIdentity>& sources) {
    std::map<std::string, int> counts;
    for (const SourceIdentity& source : sources) {
        if (std::optional<std::string> uid = normalizedUID(source.deviceUID)) {
            ++counts[std::move(*uid)];
        }
    }
    return counts;
}

std::map<std::string, int> countNormalizedNames(const std::vector<SourceIdentity>& sources) {
    std::map<std::string, int> counts;
    for (const SourceIdentity& source : sources) {
        if (std::optional<std::string> name = normalizedName(source.deviceName)) {
            ++counts[std::move(*name)];
        }
    }
    return counts;
}

std::map<std::int64_t, std::vector<const SourceIdentity*>>
groupByRuntimeID(const std::vector<SourceIdentity>& sources) {
    std::map<std::int64_t, std::vector<const SourceIdentity*>> groups;
    for (const SourceIdentity& source : sources) {
        groups[source.runtimeID].push_back(&source);
    }
    return groups;
}

int countOf(const std::map<std::string, int>& counts, const std::string& key) {
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

// The matches made so far and the runtime IDs they used up, on either side.
struct MatchLedger {
    std::map<std::int64_t, RestoreMatch> result;
    std::set<std::int64_t> matchedSaved;
    std::set<std::int64_t> matchedLive;

    void record(std::int64_t savedID, std::int64_t liveID, RestoreMatchKind kind) {
        result.insert_or_assign(liveID, RestoreMatch{savedID, liveID, kind});
        matchedSaved.insert(savedID);
        matchedLive.insert(liveID);
    }
};

std::vector<SourceIdentity> unmatched(const std::vector<SourceIdentity>& sources,
                                      const std::set<std::int64_t>& used) {
    std::vector<SourceIdentity> remaining;
    for (const SourceIdentity& source : sources) {
        if (!used.contains(source.runtimeID)) {
            remaining.push_back(source);
        }
    }
    return remaining;
}

// Whether a saved and a live source with the same runtime ID agree on everything known about them.
bool exactRuntimeIDsAreCompatible(const SourceIdentity& saved, const SourceIdentity& live) {
    if (const std::optional<std::string> savedStrong = strongUID(saved.deviceUID)) {
        const std::optional<std::string> liveStrong = strongUID(live.deviceUID);
        return liveStrong && *liveStrong == *savedStrong;
    }
    const std::optional<std::string> savedUID = normalizedUID(saved.deviceUID);
    const std::optional<std::string> liveUID = normalizedUID(live.deviceUID);
    if (savedUID && liveUID && *savedUID != *liveUID) {
        return false;
    }
    const std::optional<std::string> savedName = normalizedName(saved.deviceName);
    const std::optional<std::string> liveName = normalizedName(live.deviceName);
    return savedName && liveName && *savedName == *liveName;
}

} // namespace

std::map<std::int64_t, RestoreMatch> sourceRestoreMatches(const std::vector<SourceIdentity>& saved,
                                                          const std::vector<SourceIdentity>& live) {
    const std::map<std::string, std::int64_t> savedStrong = uniqueSourceIDsByStrongUID(saved);
    const std::map<std::string, std::int64_t> liveStrong = uniqueSourceIDsByStrongUID(live);
    const std::map<std::string, int> savedUIDCount = countNormalizedUIDs(saved);
    const std::map<std::string, int> liveUIDCount = countNormalizedUIDs(live);
    const std::map<std::string, int> savedNameCount = countNormalizedNames(saved);
    const std::map<std::string, int> liveNameCount = countNormalizedNames(live);
    const auto savedByID = groupByRuntimeID(saved);
    const auto liveByID = groupByRuntimeID(live);

    MatchLedger ledger;

    // Phase 1: a strong identifier held by exactly one saved and exactly one live source.
    for (const auto& [key, savedID] : savedStrong) {
        const auto liveMatch = liveStrong.find(key);
        if (liveMatch != liveStrong.end()) {
            ledger.record(savedID, liveMatch->second, RestoreMatchKind::stableUID);
        }
    }

    // Phase 2: the same runtime ID on both sides, one source each, agreeing on everything known.
    for (const auto& [runtimeID, liveSources] : liveByID) {
        if (ledger.matchedLive.contains(runtimeID) || liveSources.size() != 1) {
            continue;
        }
        const auto savedGroup = savedByID.find(runtimeID);
        if (savedGroup == savedByID.end() || savedGroup->second.size() != 1 ||
            ledger.matchedSaved.contains(runtimeID)) {
            continue;
        }
        const SourceIdentity& savedSource = *savedGroup->second.front();
        const SourceIdentity& liveSource = *liveSources.front();
        if (!exactRuntimeIDsAreCompatible(savedSource, liveSource)) {
            continue;
        }
        if (const std::optional<std::string> deviceKey = devicePersistenceKey(savedSource.deviceUID)) {
            if (!savedStrong.contains(*deviceKey) || !liveStrong.contains(*deviceKey)) {
                continue;
            }
        } else if (const std::optional<std::string> uid = normalizedUID(savedSource.deviceUID)) {
            if (countOf(savedUIDCount, *uid) != 1 || countOf(liveUIDCount, *uid) != 1) {
                continue;
            }
        }
        const std::optional<std::string> name = normalizedName(savedSource.deviceName);
        if (!name || countOf(savedNameCount, *name) != 1 || countOf(liveNameCount, *name) != 1) {
            continue;
        }
        ledger.record(runtimeID, runtimeID, RestoreMatchKind::exactRuntimeID);
    }

    // Phase 3: a name unique among the sources still unmatched, for saved sources that have no usable
    // device identifier (an identifier, even a weak one, must never be overruled by a name).
    const std::vector<SourceIdentity> remainingSaved = unmatched(saved, ledger.matchedSaved);
    const std::vector<SourceIdentity> remainingLive = unmatched(live, ledger.matchedLive);
    const std::map<std::string, std::int64_t> savedByName = uniqueSourceIDsByName(remainingSaved);
    const std::map<std::string, std::int64_t> liveByName = uniqueSourceIDsByName(remainingLive);
    for (const auto& [name, savedID] : savedByName) {
        const auto liveMatch = liveByName.find(name);
        if (liveMatch == liveByName.end()) {
            continue;
        }
        // Examine the source that holds the name, not merely the first one with its runtime ID: a
        // saved list can carry one runtime ID twice, and the other entry's identifier says nothing
        // about this one.
        const SourceIdentity* holder = nullptr;
        for (const SourceIdentity& candidate : remainingSaved) {
            if (candidate.runtimeID == savedID && normalizedName(candidate.deviceName) == name) {
                holder = &candidate;
                break;
            }
        }
        if (holder == nullptr || normalizedUID(holder->deviceUID)) {
            continue;
        }
        ledger.record(savedID, liveMatch->second, RestoreMatchKind::uniqueName);
    }

    return std::move(ledger.result);
}

bool legacyRuntimeAssociationIsProven(std::int64_t runtimeID, std::string_view liveUID,
                                      const std::vector<SourceIdentity>& saved) {
    const std::optional<std::string> deviceKey = devicePersistenceKey(liveUID);
    if (!deviceKey) {
        return false;
    }
    std::size_t holders = 0;
    for (const SourceIdentity& source : saved) {
        holders += source.runtimeID == runtimeID ? 1 : 0;
    }
    if (holders != 1) {
        return false;
    }
    const std::map<std::string, std::int64_t> savedStrong = uniqueSourceIDsByStrongUID(saved);
    const auto found = savedStrong.find(*deviceKey);
    return found != savedStrong.end() && found->second == runtimeID;
}

bool legacyRouteAssociationsAreProven(std::int64_t outputRuntimeID, std::string_view outputLiveUID,
                                      std::int64_t sourceRuntimeID, std::string_view sourceLiveUID,
                                      const std::vector<SourceIdentity>& saved) {
    return legacyRuntimeAssociationIsProven(outputRuntimeID, outputLiveUID, saved) &&
           legacyRuntimeAssociationIsProven(sourceRuntimeID, sourceLiveUID, saved);
}

} // namespace StableHardwareIdentity
