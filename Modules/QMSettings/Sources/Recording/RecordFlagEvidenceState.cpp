#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Recording/RecordFlagEvidenceState.h>

RecordFlagEvidenceState RecordFlagEvidenceState::fromNativeValue(std::int64_t word) {
    const auto bits = static_cast<std::uint64_t>(word);
    RecordFlagEvidenceState state;
    state.edge = RecordFlagEdgeEvidence::fromNativeValue(word);
    state.dropoutEpisodes = static_cast<std::int64_t>((bits >> 16) & 0xFFFFU);
    state.graceFrames = static_cast<std::int64_t>((bits >> 32) & 0xFFFFU);
    return state;
}

std::size_t
std::hash<RecordFlagEvidenceState>::operator()(const RecordFlagEvidenceState& state) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, state.edge);
    settings_field_hashing::combine(seed, state.dropoutEpisodes);
    settings_field_hashing::combine(seed, state.graceFrames);
    return seed;
}
