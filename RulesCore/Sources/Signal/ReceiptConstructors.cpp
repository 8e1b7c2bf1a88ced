// Receipt constructors: preserved, observed-invalid and normative SDR receipts, and the Rec.709 SDR
// description.

#include "Signal/ReceiptFacts.h"

#include <RulesCore/qm_core_signal.h>

namespace qm_core_detail {
namespace {

// The SDR colorimetry a standard raster size implies, 0 for a size without one.
std::uint32_t normativeColorimetryForRaster(std::int64_t width, std::int64_t height) {
    if ((width == 1920 || width == 2048) && height == 1080) {
        return kColorimetryRec709;
    }
    if (width == 1280 && height == 720) {
        return kColorimetryRec709;
    }
    if (width == 720 && (height == 480 || height == 486)) {
        return kColorimetryRec601_525;
    }
    if (width == 720 && height == 576) {
        return kColorimetryRec601_625;
    }
    return 0;
}

} // namespace
} // namespace qm_core_detail

using namespace qm_core_detail;

extern "C" QMCoreSignalReceipt qm_core_signal_preserved_receipt(uint64_t description, uint32_t range,
                                                                uint32_t provenance,
                                                                qm_core_bool frameExact) {
    return preservedReceipt(transferOf(description), colorimetryOf(description), range, provenance,
                            frameExact != 0);
}

extern "C" QMCoreSignalReceipt qm_core_signal_observed_invalid_receipt(uint32_t provenance, uint32_t reason) {
    QMCoreSignalReceipt r{};
    r.sourceProvenance = r.effectiveProvenance = provenance;
    r.frameExact = 1;
    r.observedInvalid = reason < QM_CORE_SIGNAL_INVALID_MALFORMED ? QM_CORE_SIGNAL_INVALID_MALFORMED : reason;
    return r;
}

extern "C" QMCoreSignalReceipt qm_core_signal_normative_sdr_receipt_for_raster(int64_t width,
                                                                               int64_t height) {
    const std::uint32_t colorimetry = normativeColorimetryForRaster(width, height);
    if (colorimetry == 0) {
        return kEmptyReceipt;
    }
    return preservedReceipt(kTransferSdr, colorimetry, QM_CORE_SIGNAL_RANGE_UNSPECIFIED,
                            kProvenanceNormativeSdr, true);
}

extern "C" QMCoreSignalDescription qm_core_signal_rec709_sdr_description(void) {
    return QMCoreSignalDescription{kTransferSdr, kColorimetryRec709, QM_CORE_SIGNAL_RANGE_UNSPECIFIED};
}
