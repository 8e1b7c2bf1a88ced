#pragma once
// What a recording preset preview binds and pins, kept inside the preview for the planner's commit
// step alone: which live entry each preset entry stands for, and a baseline of the live state the
// preview was made against. Committing compares a fresh preview's bindings and baseline with these,
// so anything that moved in between refuses the commit.
// Plain values: copy them freely; any thread.

#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDestinationSettings.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetSourceSettings.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace recording_preset_planner {

// The preset source at `documentIndex` stands for the live source with run-time identifier `liveID`.
struct SourceBinding {
    std::size_t documentIndex = 0;
    std::int64_t liveID = 0;

    friend bool operator==(const SourceBinding&, const SourceBinding&) = default;
};

// The preset destination at `documentIndex` and the live destination share the identifier `liveID`.
struct DestinationBinding {
    std::size_t documentIndex = 0;
    QMUUID liveID{};

    friend bool operator==(const DestinationBinding&, const DestinationBinding&) = default;
};

// Which live source exists: its run-time identifier, its normalised device UID (empty when it does
// not normalise) and its device name exactly as held.
struct LiveSourceTopology {
    std::int64_t runtimeID = 0;
    std::string deviceUID{};
    std::string deviceName{};

    friend bool operator==(const LiveSourceTopology&, const LiveSourceTopology&) = default;
};

// The preset-relevant settings of one bound live source, as capture sees them.
struct LiveSourceBaseline {
    std::int64_t runtimeID = 0;
    RecordingConfigurationPresetSourceSettings settings{};

    friend bool operator==(const LiveSourceBaseline&, const LiveSourceBaseline&) = default;
};

// The preset-relevant settings of one bound live destination, as capture sees them.
struct LiveDestinationBaseline {
    QMUUID id{};
    RecordingConfigurationPresetDestinationSettings settings{};

    friend bool operator==(const LiveDestinationBaseline&, const LiveDestinationBaseline&) = default;
};

// Every live source (sorted by unsigned run-time identifier) and destination (sorted by canonical
// UUID text), and the settings of everything bound, in binding order. Equal when all four lists
// are equal element by element.
struct LiveBaseline {
    std::vector<LiveSourceTopology> sourceTopology{};
    std::vector<QMUUID> destinationTopology{};
    std::vector<LiveSourceBaseline> sourceSettings{};
    std::vector<LiveDestinationBaseline> destinationSettings{};

    friend bool operator==(const LiveBaseline&, const LiveBaseline&) = default;
};

} // namespace recording_preset_planner
