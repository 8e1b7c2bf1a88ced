#include "PlannerSteps.h"

#include <QMDeviceKit/StableHardwareIdentity.h>
#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <optional>

namespace recording_preset_planner {
namespace {

using Code = RecordingConfigurationPresetIssue::Code;

QMUnexpected<RecordingConfigurationPresetIssue> sourceIssue(Code code, const std::string& displayName,
                                                            std::string_view ending) {
    return QMUnexpected(RecordingConfigurationPresetIssue{
        .code = code, .message = "Source " + displayName + std::string(ending)});
}

// Both absent, or both present and equal.
bool deviceUIDsAgree(const std::string& presetUID, const std::string& liveUID) {
    return StableHardwareIdentity::normalizedUID(presetUID) == StableHardwareIdentity::normalizedUID(liveUID);
}

// Both present and equal: a name without words never agrees.
bool deviceNamesAgree(const std::string& presetName, const std::string& liveName) {
    const std::optional<std::string> preset = StableHardwareIdentity::normalizedName(presetName);
    const std::optional<std::string> live = StableHardwareIdentity::normalizedName(liveName);
    return preset.has_value() && live.has_value() && *preset == *live;
}

std::size_t liveSourceCount(const std::vector<Source>& liveSources, std::int64_t runtimeID) {
    std::size_t count = 0;
    for (const Source& live : liveSources) {
        count += live.id == runtimeID ? 1 : 0;
    }
    return count;
}

} // namespace

std::string runtimeIDText(std::int64_t runtimeID) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, static_cast<std::uint64_t>(runtimeID));
    return text;
}

const Source* firstLiveSource(const std::vector<Source>& liveSources, std::int64_t runtimeID) {
    for (const Source& source : liveSources) {
        if (source.id == runtimeID) {
            return &source;
        }
    }
    return nullptr;
}

const Destination* firstLiveDestination(const std::vector<Destination>& liveDestinations, const QMUUID& id) {
    for (const Destination& destination : liveDestinations) {
        if (destination.id == id) {
            return &destination;
        }
    }
    return nullptr;
}

QMExpected<std::int64_t, RecordingConfigurationPresetIssue>
resolve(const RecordingConfigurationPresetSourceIdentity& identity, const std::vector<Source>& liveSources) {
    const std::string& name = identity.displayName;

    // A stable hardware UID decides alone: a live source with the same run-time identifier or name
    // never stands in for a unit that is not there.
    if (const std::optional<std::string> strong = StableHardwareIdentity::strongUID(identity.deviceUID)) {
        const Source* match = nullptr;
        std::size_t count = 0;
        for (const Source& live : liveSources) {
            if (StableHardwareIdentity::strongUID(live.deviceUID) == strong) {
                match = count == 0 ? &live : match;
                ++count;
            }
        }
        if (count == 1) {
            // Everything after binding (baseline, changes, commit) finds the live source by its
            // run-time identifier; another live source holding the same one could take its settings.
            if (liveSourceCount(liveSources, match->id) > 1) {
                return sourceIssue(Code::sourceAmbiguous, name,
                                   " is not uniquely available at its exact session id.");
            }
            return match->id;
        }
        if (count > 1) {
            return sourceIssue(Code::sourceAmbiguous, name, " has a duplicate stable hardware UID.");
        }
        return sourceIssue(Code::sourceMissing, name,
                           " is missing. No runtime-id or name substitute will be used.");
    }

    const std::optional<std::int64_t> runtimeID =
        identity.runtimeIDHex.empty() ? std::nullopt : identity.runtimeID();
    if (!runtimeID) {
        return sourceIssue(Code::sourceMissing, name, " has no usable exact-session identity.");
    }

    const std::size_t count = liveSourceCount(liveSources, *runtimeID);
    const Source* candidate = firstLiveSource(liveSources, *runtimeID);
    if (count != 1) {
        return sourceIssue(count == 0 ? Code::sourceMissing : Code::sourceAmbiguous, name,
                           " is not uniquely available at its exact session id.");
    }

    // The exact identifier alone could have been handed to another device since the preset was
    // saved; the device UID and name must still agree.
    if (deviceUIDsAgree(identity.deviceUID, candidate->deviceUID) &&
        deviceNamesAgree(identity.deviceName, candidate->deviceName)) {
        return candidate->id;
    }
    return sourceIssue(Code::sourceMissing, name, " no longer matches its exact session identity.");
}

} // namespace recording_preset_planner
