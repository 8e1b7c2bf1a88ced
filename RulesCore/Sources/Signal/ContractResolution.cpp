// The colour contract of a pixel buffer: its colour space name, colour tags and receipt attachment
// are reconciled into one consistent contract, or none at all.

#include <RulesCore/qm_core_signal.h>
#include <cstdint>

namespace qm_core_detail {
namespace {

enum class Family { open, rec709, rec601, rec2020, p3 };

// A contract value that evidence has fixed, or not yet.
struct Fixed {
    bool known = false;
    std::uint32_t value = 0;

    static Fixed of(std::uint32_t v) { return Fixed{true, v}; }
};

// Evidence gathered from the buffer, before it becomes a contract.
struct Evidence {
    Family family = Family::open;
    Fixed transfer;
    Fixed primaries;
    Fixed matrixTag; // the contract matrix that an explicit tag names
    std::uint32_t range = QM_CORE_CV_RANGE_NARROW;
    bool rangeFromReceipt = false;
    std::uint32_t disposition = QM_CORE_CV_DISPOSITION_PRESERVED;
};

bool applyColourSpaceName(std::int32_t name, Evidence& evidence) {
    switch (name) {
    case QM_CORE_CV_NAME_NONE:
        return true;
    case QM_CORE_CV_NAME_ITUR_709:
        evidence.family = Family::rec709;
        evidence.transfer = Fixed::of(QM_CORE_CV_TRANSFER_REC709);
        evidence.primaries = Fixed::of(QM_CORE_CV_PRIMARIES_REC709);
        return true;
    case QM_CORE_CV_NAME_ITUR_2020:
    case QM_CORE_CV_NAME_ITUR_2100_PQ:
    case QM_CORE_CV_NAME_ITUR_2100_HLG:
        evidence.family = Family::rec2020;
        evidence.primaries = Fixed::of(QM_CORE_CV_PRIMARIES_REC2020);
        evidence.transfer = Fixed::of(name == QM_CORE_CV_NAME_ITUR_2020      ? QM_CORE_CV_TRANSFER_REC709
                                      : name == QM_CORE_CV_NAME_ITUR_2100_PQ ? QM_CORE_CV_TRANSFER_PQ
                                                                             : QM_CORE_CV_TRANSFER_HLG);
        return true;
    case QM_CORE_CV_NAME_DISPLAY_P3:
        evidence.family = Family::p3;
        evidence.transfer = Fixed::of(QM_CORE_CV_TRANSFER_SRGB);
        evidence.primaries = Fixed::of(QM_CORE_CV_PRIMARIES_P3D65);
        return true;
    default:
        return false;
    }
}

bool applyPrimariesTag(std::int32_t tag, bool namePresent, Evidence& evidence) {
    Family family = Family::open;
    std::uint32_t primaries = 0;
    switch (tag) {
    case QM_CORE_CV_PRIMARIES_TAG_NONE:
        return true;
    case QM_CORE_CV_PRIMARIES_TAG_ITUR_709:
        family = Family::rec709;
        primaries = QM_CORE_CV_PRIMARIES_REC709;
        break;
    case QM_CORE_CV_PRIMARIES_TAG_ITUR_2020:
        family = Family::rec2020;
        primaries = QM_CORE_CV_PRIMARIES_REC2020;
        break;
    case QM_CORE_CV_PRIMARIES_TAG_SMPTE_C:
        family = Family::rec601;
        primaries = QM_CORE_CV_PRIMARIES_SMPTEC;
        break;
    case QM_CORE_CV_PRIMARIES_TAG_EBU_3213:
        family = Family::rec601;
        primaries = QM_CORE_CV_PRIMARIES_EBU3213;
        break;
    case QM_CORE_CV_PRIMARIES_TAG_P3_D65:
        family = Family::p3;
        primaries = QM_CORE_CV_PRIMARIES_P3D65;
        break;
    default:
        return false;
    }
    if (namePresent) {
        return evidence.family == family && evidence.primaries.known && evidence.primaries.value == primaries;
    }
    evidence.family = family;
    evidence.primaries = Fixed::of(primaries);
    return true;
}

bool applyMatrixTag(std::int32_t tag, Evidence& evidence) {
    Family family = Family::open;
    std::uint32_t matrix = 0;
    switch (tag) {
    case QM_CORE_CV_MATRIX_TAG_NONE:
        return true;
    case QM_CORE_CV_MATRIX_TAG_ITUR_709:
        family = Family::rec709;
        matrix = QM_CORE_CV_MATRIX_REC709;
        break;
    case QM_CORE_CV_MATRIX_TAG_ITUR_601:
        family = Family::rec601;
        matrix = QM_CORE_CV_MATRIX_REC601;
        break;
    case QM_CORE_CV_MATRIX_TAG_ITUR_2020:
        family = Family::rec2020;
        matrix = QM_CORE_CV_MATRIX_REC2020;
        break;
    default:
        return false;
    }
    if (evidence.family == Family::open) {
        evidence.family = family;
    } else if (evidence.family != family) {
        return false;
    }
    evidence.matrixTag = Fixed::of(matrix);
    return true;
}

bool applyTransferTag(std::int32_t tag, Evidence& evidence) {
    std::uint32_t transfer = 0;
    switch (tag) {
    case QM_CORE_CV_TRANSFER_TAG_NONE:
        return true;
    case QM_CORE_CV_TRANSFER_TAG_ITUR_709:
    case QM_CORE_CV_TRANSFER_TAG_ITUR_2020:
        transfer = QM_CORE_CV_TRANSFER_REC709;
        break;
    case QM_CORE_CV_TRANSFER_TAG_SRGB:
        transfer = QM_CORE_CV_TRANSFER_SRGB;
        break;
    case QM_CORE_CV_TRANSFER_TAG_PQ:
        transfer = QM_CORE_CV_TRANSFER_PQ;
        break;
    case QM_CORE_CV_TRANSFER_TAG_HLG:
        transfer = QM_CORE_CV_TRANSFER_HLG;
        break;
    default:
        return false;
    }
    if (evidence.transfer.known) {
        return evidence.transfer.value == transfer;
    }
    evidence.transfer = Fixed::of(transfer);
    return true;
}

// The receipt attachment must be well formed, hold a known code in each place and agree with the
// tags; its values then win.
bool applyReceipt(const QMCoreCVSignalInput& input, Evidence& evidence) {
    if (input.receiptFieldCount != 5 || input.receiptIsV1 == 0 || input.receiptNumbersParsed == 0) {
        return false;
    }
    if (input.receiptDisposition != QM_CORE_CV_DISPOSITION_PRESERVED &&
        input.receiptDisposition != QM_CORE_CV_DISPOSITION_PROCESSED_REC709) {
        return false;
    }
    std::uint32_t transfer = 0;
    switch (input.receiptTransfer) {
    case 1:
        transfer = QM_CORE_CV_TRANSFER_REC709;
        break;
    case 2:
        transfer = QM_CORE_CV_TRANSFER_HLG;
        break;
    case 3:
        transfer = QM_CORE_CV_TRANSFER_PQ;
        break;
    default:
        return false;
    }
    Family family = Family::open;
    Fixed primaries;
    switch (input.receiptColorimetry) {
    case 1:
        family = Family::rec709;
        primaries = Fixed::of(QM_CORE_CV_PRIMARIES_REC709);
        break;
    case 2:
        family = Family::rec2020;
        primaries = Fixed::of(QM_CORE_CV_PRIMARIES_REC2020);
        break;
    case 3:
        family = Family::rec601;
        break;
    case 4:
        family = Family::rec601;
        primaries = Fixed::of(QM_CORE_CV_PRIMARIES_SMPTEC);
        break;
    case 5:
        family = Family::rec601;
        primaries = Fixed::of(QM_CORE_CV_PRIMARIES_EBU3213);
        break;
    default:
        return false;
    }
    std::uint32_t range = 0;
    switch (input.receiptRange) {
    case 0:
        range = QM_CORE_CV_RANGE_UNKNOWN;
        break;
    case 1:
        range = QM_CORE_CV_RANGE_NARROW;
        break;
    case 2:
        range = QM_CORE_CV_RANGE_FULL;
        break;
    default:
        return false;
    }
    // Processed pixels are Rec.709 SDR by construction.
    if (input.receiptDisposition == QM_CORE_CV_DISPOSITION_PROCESSED_REC709 &&
        (input.receiptTransfer != 1 || input.receiptColorimetry != 1)) {
        return false;
    }
    if (evidence.family != Family::open && evidence.family != family) {
        return false;
    }
    if (evidence.transfer.known && evidence.transfer.value != transfer) {
        return false;
    }
    if (evidence.primaries.known && primaries.known && evidence.primaries.value != primaries.value) {
        return false;
    }
    evidence.family = family;
    evidence.transfer = Fixed::of(transfer);
    if (primaries.known) {
        evidence.primaries = primaries;
    }
    evidence.range = range;
    evidence.rangeFromReceipt = range != QM_CORE_CV_RANGE_UNKNOWN;
    evidence.disposition = static_cast<std::uint32_t>(input.receiptDisposition);
    return true;
}

// The colour space and matrix the family and transfer imply.
bool chooseColourSpace(const Evidence& evidence, QMCoreCVSignalContract& contract) {
    const std::uint32_t transfer = evidence.transfer.value;
    switch (evidence.family) {
    case Family::rec709:
        if (transfer != QM_CORE_CV_TRANSFER_REC709) {
            return false;
        }
        contract.colorSpace = QM_CORE_CV_COLOR_SPACE_REC709;
        contract.matrix = QM_CORE_CV_MATRIX_REC709;
        break;
    case Family::rec601:
        if (transfer != QM_CORE_CV_TRANSFER_REC709) {
            return false;
        }
        contract.colorSpace = QM_CORE_CV_COLOR_SPACE_REC601SD;
        contract.matrix = QM_CORE_CV_MATRIX_REC601;
        break;
    case Family::rec2020:
        if (transfer == QM_CORE_CV_TRANSFER_REC709) {
            contract.colorSpace = QM_CORE_CV_COLOR_SPACE_REC2020;
        } else if (transfer == QM_CORE_CV_TRANSFER_PQ) {
            contract.colorSpace = QM_CORE_CV_COLOR_SPACE_REC2020PQ;
        } else if (transfer == QM_CORE_CV_TRANSFER_HLG) {
            contract.colorSpace = QM_CORE_CV_COLOR_SPACE_REC2020HLG;
        } else {
            return false;
        }
        contract.matrix = QM_CORE_CV_MATRIX_REC2020;
        break;
    case Family::p3:
        if (transfer != QM_CORE_CV_TRANSFER_SRGB || evidence.matrixTag.known) {
            return false;
        }
        contract.colorSpace = QM_CORE_CV_COLOR_SPACE_P3D65;
        contract.matrix = QM_CORE_CV_MATRIX_NONE;
        break;
    case Family::open:
        return false;
    }
    return !evidence.matrixTag.known || evidence.matrixTag.value == contract.matrix;
}

// The pixel format's own range must agree with a known receipt range; P3 is never YCbCr.
bool chooseRange(const Evidence& evidence, std::uint32_t pixelFormatClass, QMCoreCVSignalContract& contract) {
    const bool p3 = evidence.family == Family::p3;
    switch (pixelFormatClass) {
    case QM_CORE_CV_PIXEL_FORMAT_VIDEO_RANGE_420:
    case QM_CORE_CV_PIXEL_FORMAT_FULL_RANGE_420: {
        const std::uint32_t formatRange = pixelFormatClass == QM_CORE_CV_PIXEL_FORMAT_VIDEO_RANGE_420
                                              ? QM_CORE_CV_RANGE_NARROW
                                              : QM_CORE_CV_RANGE_FULL;
        if (p3 || (evidence.rangeFromReceipt && evidence.range != formatRange)) {
            return false;
        }
        contract.range = formatRange;
        return true;
    }
    case QM_CORE_CV_PIXEL_FORMAT_PACKED_422:
        if (p3) {
            return false;
        }
        contract.range = evidence.range;
        return true;
    case QM_CORE_CV_PIXEL_FORMAT_OTHER:
        contract.range = evidence.range;
        return true;
    default:
        return false;
    }
}

QMCoreCVSignalContract resolve(const QMCoreCVSignalInput& input) {
    Evidence evidence;
    const bool namePresent = input.cgColorSpace != QM_CORE_CV_NAME_NONE;
    if (!applyColourSpaceName(input.cgColorSpace, evidence) ||
        !applyPrimariesTag(input.primaries, namePresent, evidence) ||
        !applyMatrixTag(input.matrix, evidence) || !applyTransferTag(input.transferTag, evidence)) {
        return {};
    }
    if (input.receiptPresent != 0) {
        if (!applyReceipt(input, evidence)) {
            return {};
        }
    } else if (evidence.family == Family::open || !evidence.transfer.known) {
        return {};
    }
    QMCoreCVSignalContract contract{};
    if (!chooseColourSpace(evidence, contract) || !chooseRange(evidence, input.pixelFormatClass, contract)) {
        return {};
    }
    contract.resolved = 1;
    contract.transfer = evidence.transfer.value;
    contract.primaries = evidence.primaries.known ? evidence.primaries.value : QM_CORE_CV_PRIMARIES_NONE;
    contract.disposition = evidence.disposition;
    contract.explicitRange = evidence.rangeFromReceipt ? 1u : 0u;
    return contract;
}

} // namespace
} // namespace qm_core_detail

extern "C" QMCoreCVSignalContract qm_core_cv_resolve(const QMCoreCVSignalInput* input) {
    if (input == nullptr) {
        return QMCoreCVSignalContract{};
    }
    return qm_core_detail::resolve(*input);
}

extern "C" QMCoreCVSignalContract qm_core_cv_resolve_register_monitor(uint32_t basis,
                                                                      qm_core_bool colorimetryKnown,
                                                                      uint32_t colorimetry, uint32_t range,
                                                                      qm_core_bool rangeKnown) {
    if ((basis != QM_CORE_SIGNAL_MONITORING_BASIS_DECLARED_REGISTER &&
         basis != QM_CORE_SIGNAL_MONITORING_BASIS_ASSUMED_STANDARD) ||
        colorimetryKnown == 0 || rangeKnown == 0 || range > QM_CORE_SIGNAL_RANGE_NARROW) {
        return QMCoreCVSignalContract{};
    }
    QMCoreCVSignalContract contract{};
    switch (colorimetry) {
    case QM_CORE_SIGNAL_COLORIMETRY_REC709:
        contract.colorSpace = QM_CORE_CV_COLOR_SPACE_REC709;
        contract.matrix = QM_CORE_CV_MATRIX_REC709;
        contract.primaries = QM_CORE_CV_PRIMARIES_REC709;
        break;
    case QM_CORE_SIGNAL_COLORIMETRY_REC601_525:
        contract.colorSpace = QM_CORE_CV_COLOR_SPACE_REC601SD;
        contract.matrix = QM_CORE_CV_MATRIX_REC601;
        contract.primaries = QM_CORE_CV_PRIMARIES_SMPTEC;
        break;
    case QM_CORE_SIGNAL_COLORIMETRY_REC601_625:
        contract.colorSpace = QM_CORE_CV_COLOR_SPACE_REC601SD;
        contract.matrix = QM_CORE_CV_MATRIX_REC601;
        contract.primaries = QM_CORE_CV_PRIMARIES_EBU3213;
        break;
    default:
        return QMCoreCVSignalContract{};
    }
    contract.resolved = 1;
    contract.range =
        range == QM_CORE_SIGNAL_RANGE_NARROW ? QM_CORE_CV_RANGE_NARROW : QM_CORE_CV_RANGE_UNKNOWN;
    contract.transfer = QM_CORE_CV_TRANSFER_REC709;
    contract.disposition = QM_CORE_CV_DISPOSITION_PRESERVED;
    return contract;
}
