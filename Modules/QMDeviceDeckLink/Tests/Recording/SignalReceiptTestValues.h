#pragma once
// Colour receipts for the recording tests: the observed and presented descriptions the same, the
// observation read from the frame's own metadata and the pixels kept as they came.

#include <QMDeviceDeckLink/Input/QMFrameSignalReceipt.h>

namespace qm_recording_test {

inline QMFrameSignalReceipt
preservedReceipt(QMSignalDescription description, QMSignalProvenance presentedProvenance, bool declared,
                 bool valid = true,
                 QMObservedInvalidFrameAuthorityReason reason = QMObservedInvalidFrameAuthorityReason::none) {
    QMFrameSignalReceipt receipt;
    receipt.observed = description;
    receipt.presented = description;
    receipt.observedProvenance = QMSignalProvenance::frameMetadata;
    receipt.presentedProvenance = presentedProvenance;
    receipt.pixelDisposition = QMSignalPixelDisposition::preserved;
    receipt.declared = declared;
    receipt.valid = valid;
    receipt.invalidReason = reason;
    return receipt;
}

} // namespace qm_recording_test
