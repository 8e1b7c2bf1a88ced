#include "Input/QMDeckLinkCaptureMetadata.h"

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaceIDs.h>
#include <QMDeckLinkSDK/DeckLinkItemIDs.h>
#include <bit>
#include <optional>

namespace QMDeckLinkCaptureMetadata {

namespace {

constexpr BMDDisplayModeFlags kColorBits =
    bmdDisplayModeColorspaceRec601 | bmdDisplayModeColorspaceRec709 | bmdDisplayModeColorspaceRec2020;

bool isStandardDefinition525(long width, long height) {
    return width == 720 && (height == 480 || height == 486);
}

bool isLineStandard601(QMSignalColorimetry colorimetry) {
    return colorimetry == QMSignalColorimetry::rec601_525 || colorimetry == QMSignalColorimetry::rec601_625;
}

// One metadata item: absent (skipped, invalid argument or not implemented), read, or an error.
template <typename Value> struct ItemRead {
    bool error = false;
    std::optional<Value> value;
};

template <typename Value, typename Map>
ItemRead<Value> readItem(IDeckLinkVideoFrameMetadataExtensions& metadata, BMDDeckLinkFrameMetadataID id,
                         Map map) {
    std::int64_t raw = 0;
    const HRESULT result = metadata.GetInt(id, &raw);
    if (result == S_OK) {
        return {false, map(raw)};
    }
    return {result != E_INVALIDARG && result != E_NOTIMPL, std::nullopt};
}

QMSignalColorimetry colorimetryOfItem(std::int64_t value) {
    switch (value) {
    case bmdColorspaceRec709:
        return QMSignalColorimetry::rec709;
    case bmdColorspaceRec601:
        return QMSignalColorimetry::rec601;
    case bmdColorspaceRec2020:
        return QMSignalColorimetry::rec2020;
    default:
        return QMSignalColorimetry::unspecified;
    }
}

QMSignalTransfer transferOfItem(std::int64_t value) {
    switch (value) {
    case 0:
        return QMSignalTransfer::bt709;
    case 2:
        return QMSignalTransfer::pq;
    case 3:
        return QMSignalTransfer::hlg;
    default:
        return QMSignalTransfer::unspecified;
    }
}

QMFrameSignalReceipt metadataUnproven() {
    return QMObservedInvalidSignalReceipt(QMSignalProvenance::frameMetadata,
                                          QMObservedInvalidFrameAuthorityReason::metadataUnproven);
}

} // namespace

QMFrameSignalReceipt displayModeSignalReceipt(long width, long height, BMDDisplayModeFlags flags) {
    const BMDDisplayModeFlags bits = flags & kColorBits;
    if (bits == 0) {
        QMFrameSignalReceipt receipt = QMNormativeSDRSignalReceiptForRaster(width, height);
        if (receipt.valid) {
            receipt.observed.transfer = QMSignalTransfer::unspecified;
            receipt.presented = receipt.observed;
            receipt.declared = false;
        }
        return receipt;
    }
    QMSignalColorimetry colorimetry = QMSignalColorimetry::unspecified;
    if (std::popcount(bits) == 1) {
        if (bits == bmdDisplayModeColorspaceRec709) {
            colorimetry = QMSignalColorimetry::rec709;
        } else if (bits == bmdDisplayModeColorspaceRec2020) {
            colorimetry = QMSignalColorimetry::rec2020;
        } else if (isStandardDefinition525(width, height)) {
            colorimetry = QMSignalColorimetry::rec601_525;
        } else if (width == 720 && height == 576) {
            colorimetry = QMSignalColorimetry::rec601_625;
        } else {
            colorimetry = QMSignalColorimetry::rec601;
        }
    }
    return QMPreservedSignalReceipt({QMSignalTransfer::unspecified, colorimetry, QMSignalRange::unspecified},
                                    QMSignalProvenance::displayMode, false);
}

QMFrameSignalReceipt
readSignalReceipt(IDeckLinkVideoInputFrame* frame, const QMFrameSignalReceipt& displayMode,
                  const QMDeckLinkFrameSignalMetadata::TransportCapabilityReceipt& capabilities) {
    if (frame == nullptr) {
        return {};
    }
    QMFrameSignalReceipt base =
        displayMode.valid ? displayMode
                          : QMNormativeSDRSignalReceiptForRaster(frame->GetWidth(), frame->GetHeight());
    if (base.observedProvenance == QMSignalProvenance::rasterDefault) {
        base.observed.transfer = QMSignalTransfer::unspecified;
        base.presented = {QMSignalTransfer::unspecified, base.observed.colorimetry, base.observed.range};
        base.declared = false;
    }
    const bool hdrFlag = (frame->GetFlags() & bmdFrameContainsHDRMetadata) != 0;
    const auto cannotReport = [&] {
        return hdrFlag ? metadataUnproven() : QMAssumeSDRColorContract(base, true);
    };
    if (capabilities.colorspaceMetadata != 0 && capabilities.hdrMetadata != 0) {
        return cannotReport();
    }
    void* raw = nullptr;
    const HRESULT query = frame->QueryInterface(IID_IDeckLinkVideoFrameMetadataExtensions, &raw);
    if (query == E_NOINTERFACE || query == E_NOTIMPL) {
        return cannotReport();
    }
    if (query != S_OK || raw == nullptr) {
        if (raw != nullptr) {
            static_cast<IUnknown*>(raw)->Release();
        }
        return metadataUnproven();
    }
    const auto metadata = com_ptr<IDeckLinkVideoFrameMetadataExtensions>::adopt(
        static_cast<IDeckLinkVideoFrameMetadataExtensions*>(raw));

    ItemRead<QMSignalColorimetry> colorSpace;
    if (capabilities.colorspaceMetadata == 0) {
        colorSpace =
            readItem<QMSignalColorimetry>(*metadata, bmdDeckLinkFrameMetadataColorspace, colorimetryOfItem);
    }
    ItemRead<QMSignalTransfer> eotf;
    if (capabilities.hdrMetadata == 0) {
        eotf = readItem<QMSignalTransfer>(*metadata, bmdDeckLinkFrameMetadataHDRElectroOpticalTransferFunc,
                                          transferOfItem);
    }
    if (colorSpace.error || eotf.error || (hdrFlag && !eotf.value)) {
        return metadataUnproven();
    }
    if (!colorSpace.value && !eotf.value) {
        return QMAssumeSDRColorContract(base, true);
    }

    QMSignalDescription description{eotf.value.value_or(QMSignalTransfer::unspecified),
                                    colorSpace.value.value_or(QMSignalColorimetry::unspecified),
                                    QMSignalRange::unspecified};
    bool completed = false;
    if (base.valid) {
        const QMSignalColorimetry baseColorimetry = base.observed.colorimetry;
        if (!colorSpace.value && baseColorimetry != QMSignalColorimetry::unspecified) {
            description.colorimetry = baseColorimetry;
            completed = true;
        } else if (colorSpace.value == QMSignalColorimetry::rec601 && isLineStandard601(baseColorimetry)) {
            description.colorimetry = baseColorimetry;
            completed = true;
        }
        if (!hdrFlag && !eotf.value && base.observed.transfer != QMSignalTransfer::unspecified) {
            description.transfer = base.observed.transfer;
            completed = true;
        }
    }
    QMFrameSignalReceipt receipt;
    if (completed) {
        const QMSignalProvenance provenance = base.observedProvenance == QMSignalProvenance::displayMode
                                                  ? QMSignalProvenance::frameMetadataWithDisplayMode
                                                  : QMSignalProvenance::frameMetadataWithBase;
        receipt = QMPreservedSignalReceipt(description, provenance, false);
    } else {
        receipt = QMPreservedSignalReceipt(description, QMSignalProvenance::frameMetadata, true);
    }
    if (!eotf.value && description.transfer == QMSignalTransfer::unspecified) {
        return QMAssumeSDRColorContract(receipt, true);
    }
    if (completed) {
        return QMAssumeSDRColorContract(receipt, false);
    }
    return receipt;
}

QMWriterSourceColorSpace detectedColorSpace(const QMFrameSignalReceipt& receipt, bool& detected) {
    detected = false;
    if (!receipt.valid || !receipt.declared ||
        receipt.presentedProvenance == QMSignalProvenance::capabilityAssumption) {
        return QMWriterSourceColorSpace::rec709;
    }
    const QMSignalDescription observed = receipt.observed;
    std::optional<QMWriterSourceColorSpace> space;
    if (observed.colorimetry == QMSignalColorimetry::rec709 && observed.transfer == QMSignalTransfer::bt709) {
        space = QMWriterSourceColorSpace::rec709;
    } else if (observed.colorimetry == QMSignalColorimetry::rec2020) {
        if (observed.transfer == QMSignalTransfer::bt709) {
            space = QMWriterSourceColorSpace::rec2020;
        } else if (observed.transfer == QMSignalTransfer::pq) {
            space = QMWriterSourceColorSpace::rec2020PQ;
        } else if (observed.transfer == QMSignalTransfer::hlg) {
            space = QMWriterSourceColorSpace::rec2020HLG;
        }
    } else if (observed.transfer == QMSignalTransfer::bt709 &&
               observed.colorimetry == QMSignalColorimetry::rec601_525) {
        space = QMWriterSourceColorSpace::rec601_525;
    } else if (observed.transfer == QMSignalTransfer::bt709 &&
               observed.colorimetry == QMSignalColorimetry::rec601_625) {
        space = QMWriterSourceColorSpace::rec601_625;
    }
    detected = space.has_value();
    return space.value_or(QMWriterSourceColorSpace::rec709);
}

} // namespace QMDeckLinkCaptureMetadata
