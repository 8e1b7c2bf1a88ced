// DeckLink VPID evidence: the receipt of one VPID packet, and the running observation of a take,
// which one conflicting or malformed packet marks for good.

#include "Signal/ReceiptFacts.h"
#include "Vpid/VpidWord.h"

#include <RulesCore/qm_core_vpid.h>

using namespace qm_core_detail;

extern "C" qm_core_bool qm_core_vpid_observation_is_trustworthy(const QMCoreVPIDObservation* observation) {
    if (observation == nullptr) {
        return false;
    }
    const QMCoreVPIDObservation& o = *observation;
    return o.authorityObserved != 0 && o.conflicted == 0 && o.malformed == 0 && o.receipt.frameExact != 0 &&
           o.receipt.valid != 0;
}

extern "C" qm_core_bool
qm_core_vpid_observation_qualifies_as_color_authority(const QMCoreVPIDObservation* observation) {
    return qm_core_vpid_observation_is_trustworthy(observation) && observation->linkAxisProven != 0;
}

extern "C" QMCoreVPIDObservation qm_core_decklink_vpid_observe(QMCoreVPIDObservation* observation,
                                                               uint8_t did, uint8_t sdid,
                                                               qm_core_bool payloadDecoded,
                                                               const QMCoreSignalReceipt* packetReceipt) {
    if (observation == nullptr) {
        return QMCoreVPIDObservation{};
    }
    QMCoreVPIDObservation& o = *observation;
    if (did != QM_CORE_VPID_DID || sdid != QM_CORE_VPID_SDID) {
        return o;
    }
    o.authorityObserved = 1;
    if (payloadDecoded == 0) {
        o.dataSpaceUnknown = 1;
        return o;
    }
    if (packetReceipt == nullptr || packetReceipt->valid == 0) {
        o.malformed = 1;
        return o;
    }
    if (packetReceipt->frameExact == 0) {
        o.conflicted = 1;
        return o;
    }
    // Every accepted receipt is valid, so a stored one is recognised by its valid flag.
    if (o.receipt.valid == 0) {
        o.receipt = normalised(*packetReceipt);
        return o;
    }
    if (o.receipt.frameExact == 0 || !sourceDescriptionsEqual(o.receipt, *packetReceipt)) {
        o.conflicted = 1;
    }
    return o;
}

extern "C" QMCoreSignalReceipt qm_core_decklink_vpid_receipt(qm_core_bool packetValid, uint8_t did,
                                                             uint8_t sdid, qm_core_bool packetError,
                                                             uint64_t payloadLength, uint32_t word,
                                                             uint64_t rasterWidth, uint64_t rasterHeight) {
    if (packetValid == 0 || did != QM_CORE_VPID_DID || sdid != QM_CORE_VPID_SDID || packetError != 0 ||
        payloadLength != 4 || !vpid::wordIsValid(word)) {
        return kEmptyReceipt;
    }
    const QMCoreVPIDDecode decoded = vpid::decodeWord(word);
    std::uint32_t colorimetry = decoded.colorimetry;
    // An SD raster is Rec.601 whatever the VPID says.
    if (rasterWidth == 720 && (rasterHeight == 480 || rasterHeight == 486)) {
        colorimetry = kColorimetryRec601_525;
    } else if (rasterWidth == 720 && rasterHeight == 576) {
        colorimetry = kColorimetryRec601_625;
    }
    return preservedReceipt(decoded.transfer, colorimetry, QM_CORE_SIGNAL_RANGE_UNSPECIFIED,
                            kProvenanceFrameVpid, true);
}
