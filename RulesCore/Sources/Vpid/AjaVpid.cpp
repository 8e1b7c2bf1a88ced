// AJA VPID colour: the receipt of a frame's VPID, SD colorimetry restoration, and the mapping
// between VPID fields and signal codes in both directions.

#include "Signal/ReceiptFacts.h"
#include "Vpid/VpidWord.h"

#include <RulesCore/qm_core_vpid.h>

using namespace qm_core_detail;

namespace {

// Rec.601 525 or 625 for SD formats, else the given colorimetry.
std::uint32_t sdColorimetryOr(const QMCoreAJAFormatClass& formatClass, std::uint32_t colorimetry) {
    if (formatClass.line525 != 0) {
        return kColorimetryRec601_525;
    }
    if (formatClass.line625 != 0) {
        return kColorimetryRec601_625;
    }
    return colorimetry;
}

} // namespace

extern "C" QMCoreOptionalSignalReceipt
qm_core_aja_frame_vpid_signal_receipt(uint32_t word, const QMCoreAJAFormatClass* formatClass) {
    if (formatClass == nullptr || !vpid::wordIsValid(word)) {
        return QMCoreOptionalSignalReceipt{};
    }
    const QMCoreVPIDDecode decoded = vpid::decodeWord(word);
    const std::uint32_t colorimetry = sdColorimetryOr(*formatClass, decoded.colorimetry);
    return QMCoreOptionalSignalReceipt{preservedReceipt(decoded.transfer, colorimetry,
                                                        QM_CORE_SIGNAL_RANGE_UNSPECIFIED,
                                                        kProvenanceFrameVpid, true),
                                       1, 0};
}

extern "C" QMCoreSignalDescription
qm_core_aja_restore_sd_vpid_colorimetry(const QMCoreAJAFormatClass* formatClass, uint64_t description,
                                        uint32_t range) {
    QMCoreSignalDescription restored{transferOf(description), colorimetryOf(description), range};
    if (formatClass != nullptr) {
        restored.colorimetry = sdColorimetryOr(*formatClass, restored.colorimetry);
    }
    return restored;
}

extern "C" uint32_t qm_core_aja_colorimetry_from_vpid_code(uint32_t colorimetryField) {
    return vpid::colorimetryFromField(colorimetryField);
}

extern "C" uint32_t qm_core_aja_transfer_from_vpid_code(uint32_t transferField) {
    return vpid::transferFromField(transferField);
}

extern "C" QMCoreVPIDFieldCode qm_core_aja_vpid_colorimetry_for_signal(uint32_t colorimetry) {
    switch (colorimetry) {
    case QM_CORE_SIGNAL_COLORIMETRY_REC709:
        return {0, 1};
    case QM_CORE_SIGNAL_COLORIMETRY_REC2020:
        return {2, 1};
    default:
        return {3, 0};
    }
}

extern "C" QMCoreVPIDFieldCode qm_core_aja_vpid_transfer_for_signal(uint32_t transfer) {
    switch (transfer) {
    case QM_CORE_SIGNAL_TRANSFER_SDR:
        return {0, 1};
    case QM_CORE_SIGNAL_TRANSFER_HLG:
        return {1, 1};
    case QM_CORE_SIGNAL_TRANSFER_PQ:
        return {2, 1};
    default:
        return {3, 0};
    }
}
