// How long an AJA input's VPID registers have read the same, so that register colour is believed
// only once it has held steady.

#include <RulesCore/qm_core_vpid.h>
#include <cstdint>
#include <limits>

namespace {

bool sameFlag(std::uint32_t a, std::uint32_t b) {
    return (a != 0) == (b != 0);
}

} // namespace

extern "C" QMCoreAJARegisterVPIDStability
qm_core_vpid_stability_note_sample(QMCoreAJARegisterVPIDStability* state, uint64_t identity,
                                   const QMCoreAJAInputVPIDRegisterTuple* tuple, uint32_t key) {
    if (state == nullptr) {
        return QMCoreAJARegisterVPIDStability{};
    }
    QMCoreAJARegisterVPIDStability& s = *state;
    if (identity == 0 || tuple == nullptr || tuple->present == 0) {
        s.count = 0;
        return s;
    }
    const bool matches = s.count != 0 && s.identity == identity && s.wordB == tuple->wordB &&
                         s.wordA == tuple->wordA && s.hasSample != 0 &&
                         sameFlag(s.linkAValid, tuple->linkAValid) &&
                         sameFlag(s.linkBValid, tuple->linkBValid) && s.key == key;
    if (matches) {
        if (s.count != std::numeric_limits<std::uint32_t>::max()) {
            ++s.count;
        }
        return s;
    }
    s.identity = identity;
    s.hasSample = 1;
    s.linkAValid = tuple->linkAValid != 0 ? 1u : 0u;
    s.linkBValid = tuple->linkBValid != 0 ? 1u : 0u;
    s.wordA = tuple->wordA;
    s.wordB = tuple->wordB;
    s.key = key;
    s.count = 1;
    return s;
}

extern "C" QMCoreAJARegisterVPIDStability
qm_core_vpid_stability_note_gap(QMCoreAJARegisterVPIDStability* state) {
    if (state == nullptr) {
        return QMCoreAJARegisterVPIDStability{};
    }
    state->count = 0;
    return *state;
}

extern "C" qm_core_bool qm_core_vpid_stability_is_stable(const QMCoreAJARegisterVPIDStability* state,
                                                         uint64_t identity,
                                                         const QMCoreAJAInputVPIDRegisterTuple* tuple,
                                                         uint32_t requiredCount) {
    if (state == nullptr || tuple == nullptr) {
        return false;
    }
    const QMCoreAJARegisterVPIDStability& s = *state;
    if (requiredCount == 0 || identity == 0 || s.count <= requiredCount || tuple->present == 0 ||
        s.identity != identity) {
        return false;
    }
    // The key belongs to the sampling context; stability is about the words and links alone.
    return s.wordA == tuple->wordA && s.hasSample != 0 && sameFlag(s.linkAValid, tuple->linkAValid) &&
           sameFlag(s.linkBValid, tuple->linkBValid) && s.wordB == tuple->wordB;
}
