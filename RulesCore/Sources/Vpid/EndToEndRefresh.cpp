// When the VPID of an AJA end-to-end output must be written again.

#include <RulesCore/qm_core_vpid.h>
#include <cstdint>

namespace {

bool sameFlag(std::uint32_t a, std::uint32_t b) {
    return (a != 0) == (b != 0);
}

} // namespace

extern "C" qm_core_bool qm_core_aja_ee_vpid_needs_refresh(qm_core_bool previousExists,
                                                          const QMCoreAJAEEVPIDReceipt* previous,
                                                          const QMCoreAJAEEVPIDReceipt* current) {
    if (current == nullptr) {
        return false;
    }
    if (previousExists == 0 || previous == nullptr) {
        return true;
    }
    const QMCoreAJAEEVPIDReceipt& p = *previous;
    const QMCoreAJAEEVPIDReceipt& c = *current;
    const bool flagsSame = sameFlag(p.linkBValid, c.linkBValid) && sameFlag(p.sdi3G, c.sdi3G) &&
                           sameFlag(p.sdi3Gb, c.sdi3Gb) && sameFlag(p.sdi6G, c.sdi6G) &&
                           sameFlag(p.sdi12G, c.sdi12G);
    return !flagsSame || p.vpidA != c.vpidA || p.vpidB != c.vpidB;
}

extern "C" qm_core_bool qm_core_aja_ee_vpid_refresh_should_run(qm_core_bool forced, int64_t now,
                                                               int64_t due) {
    return forced != 0 || now >= due;
}
