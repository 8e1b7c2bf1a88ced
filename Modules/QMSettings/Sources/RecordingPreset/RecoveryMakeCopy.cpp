#include <QMSettings/RecordingPreset/RecordingConfigurationPresetRecovery.h>
#include <set>
#include <string>

namespace {

RecordingConfigurationPresetError invalid(std::string_view message) {
    return RecordingConfigurationPresetError::invalidDocument(std::string(message));
}

} // namespace

QMExpected<RecordingConfigurationPresetDocument, RecordingConfigurationPresetError>
RecordingConfigurationPresetRecovery::makeCopy(const RecordingConfigurationPresetDocument& stored,
                                               std::string_view newName,
                                               const Bindings& explicitDestinationBindings,
                                               const std::vector<Destination>& liveDestinations,
                                               const QMUUID& newID, QMDate createdAt) {
    using Recovery = RecordingConfigurationPresetRecovery;
    if (auto valid = stored.validate(); !valid) {
        return QMUnexpected(valid.error());
    }
    if (newID == stored.id()) {
        return QMUnexpected(invalid(Recovery::sameIdentifierFailure));
    }

    // Live identifiers are not assumed unique.
    std::map<QMUUID, std::vector<const Destination*>> liveByID;
    for (const Destination& destination : liveDestinations) {
        liveByID[destination.id].push_back(&destination);
    }
    const auto liveCount = [&liveByID](const QMUUID& id) -> std::size_t {
        const auto found = liveByID.find(id);
        return found == liveByID.end() ? 0 : found->second.size();
    };

    std::set<QMUUID> retained;
    std::set<QMUUID> missing;
    for (const RecordingConfigurationPresetDestination& entry : stored.destinations()) {
        const std::size_t count = liveCount(entry.destinationID);
        if (count >= 2) {
            return QMUnexpected(invalid(Recovery::duplicatedLiveFailure));
        }
        (count == 1 ? retained : missing).insert(entry.destinationID);
    }
    if (missing.empty()) {
        return QMUnexpected(invalid(Recovery::nothingMissingFailure));
    }

    std::set<QMUUID> keys;
    std::set<QMUUID> targets;
    bool sharedTarget = false;
    for (const auto& [key, target] : explicitDestinationBindings) {
        keys.insert(key);
        sharedTarget = !targets.insert(target).second || sharedTarget;
    }
    if (keys != missing) {
        return QMUnexpected(invalid(Recovery::bindingSetFailure));
    }
    if (sharedTarget) {
        return QMUnexpected(invalid(Recovery::sharedTargetFailure));
    }
    for (const QMUUID& target : targets) {
        if (retained.contains(target)) {
            return QMUnexpected(invalid(Recovery::retainedCollisionFailure));
        }
    }

    std::map<QMUUID, Destination> rebinding;
    for (const auto& [key, target] : explicitDestinationBindings) {
        const auto group = liveByID.find(target);
        if (group == liveByID.end()) {
            return QMUnexpected(invalid(Recovery::targetGoneFailure));
        }
        if (group->second.size() != 1) {
            return QMUnexpected(invalid(Recovery::targetAmbiguousFailure));
        }
        rebinding.emplace(key, *group->second.front());
    }

    // The copy is made through make(), so it is validated already.
    return stored.copyRebindingDestinations(rebinding, newID, newName, createdAt);
}
