// Colour evidence of HDMI inputs: the CTA-861 AVI InfoFrame, and the HDMI status register codes.

#include "Signal/ReceiptFacts.h"

#include <RulesCore/qm_core_aja_signal.h>
#include <cstdint>

using namespace qm_core_detail;

namespace {

constexpr std::uint8_t kAviInfoFrameType = 0x82;
constexpr std::uint8_t kAviInfoFrameVersion = 2;
constexpr std::uint8_t kAviInfoFrameLength = 13;
// The header bytes sum to 0x91, so checksum and data must sum to 0x6F for the whole frame to sum to 0.
constexpr std::uint8_t kChecksumAndDataSum = 0x6F;

// PBn of the frame, n from 1 to 13.
std::uint8_t dataByte(const QMCoreHDMIAVIInfoFrame& frame, int n) {
    return frame.payload[n - 1];
}

bool formatAdmitsHdmiColour(const QMCoreAJAFormatClass& formatClass) {
    return formatClass.known != 0 && formatClass.uhd4K == 0 && formatClass.uhd8K == 0;
}

// The CTA-861 video identification codes each raster kind accepts.
bool vicBelongsToRaster(std::uint32_t vic, std::uint32_t rasterKind) {
    switch (rasterKind) {
    case QM_CORE_AJA_HDMI_RASTER_480I:
        return vic == 6 || vic == 7;
    case QM_CORE_AJA_HDMI_RASTER_480P:
        return vic == 2 || vic == 3;
    case QM_CORE_AJA_HDMI_RASTER_576I:
        return vic == 21 || vic == 22;
    case QM_CORE_AJA_HDMI_RASTER_576P:
        return vic == 17 || vic == 18;
    case QM_CORE_AJA_HDMI_RASTER_720P24:
        return vic == 60;
    case QM_CORE_AJA_HDMI_RASTER_720P25:
        return vic == 61;
    case QM_CORE_AJA_HDMI_RASTER_720P50:
        return vic == 19;
    case QM_CORE_AJA_HDMI_RASTER_720P60:
        return vic == 4;
    case QM_CORE_AJA_HDMI_RASTER_1080I50:
        return vic == 20 || vic == 39;
    case QM_CORE_AJA_HDMI_RASTER_1080I60:
        return vic == 5;
    case QM_CORE_AJA_HDMI_RASTER_1080P24:
        return vic == 32;
    case QM_CORE_AJA_HDMI_RASTER_1080P25:
        return vic == 33;
    case QM_CORE_AJA_HDMI_RASTER_1080P30:
        return vic == 34;
    case QM_CORE_AJA_HDMI_RASTER_1080P50:
        return vic == 31;
    case QM_CORE_AJA_HDMI_RASTER_1080P60:
        return vic == 16;
    default:
        return false;
    }
}

bool vicMatches(std::uint32_t vic, const QMCoreAJAFormatClass& formatClass) {
    if (!formatAdmitsHdmiColour(formatClass)) {
        return false;
    }
    return vic == 0 || vicBelongsToRaster(vic, formatClass.hdmiRasterKind);
}

bool isWellFormed(const QMCoreHDMIAVIInfoFrame& frame) {
    if (frame.type != kAviInfoFrameType || frame.version != kAviInfoFrameVersion ||
        frame.length != kAviInfoFrameLength || frame.payloadByteCount != kAviInfoFrameLength ||
        frame.valid == 0) {
        return false;
    }
    if ((dataByte(frame, 4) & 0x80) != 0 || (dataByte(frame, 1) & 0x80) != 0) {
        return false;
    }
    std::uint32_t sum = frame.checksum;
    for (const std::uint8_t byte : frame.payload) {
        sum += byte;
    }
    return (sum & 0xFF) == kChecksumAndDataSum;
}

std::uint32_t colorimetryOfFrame(const QMCoreHDMIAVIInfoFrame& frame,
                                 const QMCoreAJAFormatClass& formatClass) {
    switch ((dataByte(frame, 2) >> 6) & 0x3) {
    case 1: // BT.601, refined by the format's line count
        if (formatClass.line525 != 0) {
            return kColorimetryRec601_525;
        }
        return formatClass.line625 != 0 ? kColorimetryRec601_625 : kColorimetryRec601;
    case 2: // BT.709
        return kColorimetryRec709;
    case 3: { // extended: BT.2020 from code 5 up
        const std::uint32_t extended = (dataByte(frame, 3) >> 4) & 0x7;
        return extended >= 5 ? kColorimetryRec2020 : 0;
    }
    default:
        return 0;
    }
}

std::uint32_t rangeOfFrame(const QMCoreHDMIAVIInfoFrame& frame) {
    const bool rgb = dataByte(frame, 1) < 0x20;
    if (rgb) {
        switch ((dataByte(frame, 3) >> 2) & 0x3) {
        case 1:
            return QM_CORE_SIGNAL_RANGE_NARROW;
        case 2:
            return QM_CORE_SIGNAL_RANGE_FULL;
        default:
            return QM_CORE_SIGNAL_RANGE_UNSPECIFIED;
        }
    }
    switch ((dataByte(frame, 5) >> 6) & 0x3) {
    case 0:
        return QM_CORE_SIGNAL_RANGE_NARROW;
    case 1:
        return QM_CORE_SIGNAL_RANGE_FULL;
    default:
        return QM_CORE_SIGNAL_RANGE_UNSPECIFIED;
    }
}

} // namespace

extern "C" QMCoreOptionalSignalReceipt
qm_core_aja_decode_hdmi_avi_infoframe(const QMCoreHDMIAVIInfoFrame* infoFrame,
                                      const QMCoreAJAFormatClass* formatClass) {
    if (infoFrame == nullptr || formatClass == nullptr || !isWellFormed(*infoFrame) ||
        !vicMatches(dataByte(*infoFrame, 4), *formatClass)) {
        return QMCoreOptionalSignalReceipt{};
    }
    // The InfoFrame carries no transfer.
    const QMCoreSignalReceipt receipt =
        preservedReceipt(QM_CORE_SIGNAL_TRANSFER_UNSPECIFIED, colorimetryOfFrame(*infoFrame, *formatClass),
                         rangeOfFrame(*infoFrame), kProvenanceHdmiInfoFrame, true);
    return QMCoreOptionalSignalReceipt{receipt, 1, 0};
}

extern "C" qm_core_bool qm_core_aja_hdmi_avi_vic_matches(uint32_t vic,
                                                         const QMCoreAJAFormatClass* formatClass) {
    return formatClass != nullptr && vicMatches(vic, *formatClass);
}

extern "C" uint32_t qm_core_aja_colorimetry_from_hdmi(uint32_t hdmiColorimetry) {
    switch (hdmiColorimetry) {
    case 1:
        return kColorimetryRec601;
    case 2:
        return kColorimetryRec709;
    case 3:
    case 4:
        return kColorimetryRec2020;
    default:
        return 0;
    }
}

extern "C" uint32_t qm_core_aja_range_from_hdmi(uint32_t hdmiRange) {
    switch (hdmiRange) {
    case 0:
        return QM_CORE_SIGNAL_RANGE_NARROW;
    case 1:
        return QM_CORE_SIGNAL_RANGE_FULL;
    default:
        return QM_CORE_SIGNAL_RANGE_UNSPECIFIED;
    }
}

extern "C" uint32_t qm_core_aja_transfer_from_hdmi_eotf(uint32_t eotf) {
    switch (eotf) {
    case 0:
        return kTransferSdr;
    case 2:
        return kTransferPq;
    case 3:
        return kTransferHlg;
    default:
        return QM_CORE_SIGNAL_TRANSFER_UNSPECIFIED;
    }
}
