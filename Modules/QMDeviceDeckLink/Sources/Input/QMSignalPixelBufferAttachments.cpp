#include <QMDeviceDeckLink/Input/QMSignalPixelBufferAttachments.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <array>
#include <charconv>

namespace {

constexpr auto kPropagate = QMAttachmentMode::shouldPropagate;

std::string applicationKey(std::string_view name) {
    return std::string(QM_APPLICATION_IDENTIFIER) + "." + std::string(name);
}

const std::string* textOf(const std::optional<QMAttachment>& attachment) {
    return attachment ? QMAttachmentString(attachment->value) : nullptr;
}

// The colour space name of a colour space attachment; none when absent, not a colour space or unnamed.
std::optional<std::string> colorSpaceName(const std::optional<QMAttachment>& attachment) {
    if (!attachment) {
        return std::nullopt;
    }
    const auto* space = std::get_if<QMColorSpace>(&attachment->value);
    return space != nullptr ? space->name() : std::nullopt;
}

struct NamedColorSpace {
    std::string_view name;
    QMSignalColorimetry colorimetry;
    QMSignalTransfer transfer;
};
constexpr std::array<NamedColorSpace, 6> kNamedColorSpaces{{
    {kQMColorSpaceITUR_709, QMSignalColorimetry::rec709, QMSignalTransfer::bt709},
    {kQMColorSpaceITUR_709_PQ, QMSignalColorimetry::rec709, QMSignalTransfer::pq},
    {kQMColorSpaceITUR_709_HLG, QMSignalColorimetry::rec709, QMSignalTransfer::hlg},
    {kQMColorSpaceITUR_2020, QMSignalColorimetry::rec2020, QMSignalTransfer::bt709},
    {kQMColorSpaceITUR_2100_PQ, QMSignalColorimetry::rec2020, QMSignalTransfer::pq},
    {kQMColorSpaceITUR_2100_HLG, QMSignalColorimetry::rec2020, QMSignalTransfer::hlg},
}};

const NamedColorSpace* namedColorSpace(const std::optional<std::string>& name) {
    if (!name) {
        return nullptr;
    }
    for (const auto& entry : kNamedColorSpaces) {
        if (entry.name == *name) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<QMSignalColorimetry> primariesColorimetry(const std::string& text) {
    if (text == kQMImageBufferColorPrimaries_ITU_R_709_2) {
        return QMSignalColorimetry::rec709;
    }
    if (text == kQMImageBufferColorPrimaries_ITU_R_2020) {
        return QMSignalColorimetry::rec2020;
    }
    if (text == kQMImageBufferColorPrimaries_SMPTE_C) {
        return QMSignalColorimetry::rec601_525;
    }
    if (text == kQMImageBufferColorPrimaries_EBU_3213) {
        return QMSignalColorimetry::rec601_625;
    }
    return std::nullopt;
}

std::optional<QMSignalColorimetry> matrixColorimetry(const std::string& text) {
    if (text == kQMImageBufferYCbCrMatrix_ITU_R_709_2) {
        return QMSignalColorimetry::rec709;
    }
    if (text == kQMImageBufferYCbCrMatrix_ITU_R_2020) {
        return QMSignalColorimetry::rec2020;
    }
    if (text == kQMImageBufferYCbCrMatrix_ITU_R_601_4) {
        return QMSignalColorimetry::rec601;
    }
    return std::nullopt;
}

std::optional<QMSignalTransfer> transferOfText(const std::string& text) {
    if (text == kQMImageBufferTransferFunction_ITU_R_709_2) {
        return QMSignalTransfer::bt709;
    }
    if (text == kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ) {
        return QMSignalTransfer::pq;
    }
    if (text == kQMImageBufferTransferFunction_ITU_R_2100_HLG) {
        return QMSignalTransfer::hlg;
    }
    return std::nullopt;
}

bool isRec601Family(QMSignalColorimetry colorimetry) {
    return colorimetry == QMSignalColorimetry::rec601 || colorimetry == QMSignalColorimetry::rec601_525 ||
           colorimetry == QMSignalColorimetry::rec601_625;
}

// Parses "v1:t:c:r:d" exactly; none for any other text or out-of-range numbers.
std::optional<QMFrameSignalReceipt> parseReceiptText(std::string_view text) {
    constexpr std::string_view prefix = "v1:";
    if (!text.starts_with(prefix)) {
        return std::nullopt;
    }
    std::array<int, 4> numbers{};
    const char* cursor = text.data() + prefix.size();
    const char* const end = text.data() + text.size();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            if (cursor == end || *cursor != ':') {
                return std::nullopt;
            }
            ++cursor;
        }
        const auto [next, error] = std::from_chars(cursor, end, numbers[i]);
        if (error != std::errc() || next == cursor) {
            return std::nullopt;
        }
        cursor = next;
    }
    if (cursor != end) {
        return std::nullopt;
    }
    const auto [transfer, colorimetry, range, disposition] = numbers;
    const bool preserved = disposition == 1 && transfer >= 1 && transfer <= 3 && colorimetry >= 1 &&
                           colorimetry <= 5 && range >= 0 && range <= 2;
    const bool processed = disposition == 2 && transfer == 1 && colorimetry == 1 && range >= 0 && range <= 2;
    if (!preserved && !processed) {
        return std::nullopt;
    }
    const QMSignalDescription description{static_cast<QMSignalTransfer>(transfer),
                                          static_cast<QMSignalColorimetry>(colorimetry),
                                          static_cast<QMSignalRange>(range)};
    QMFrameSignalReceipt receipt;
    receipt.observed = description;
    receipt.presented = description;
    receipt.pixelDisposition = static_cast<QMSignalPixelDisposition>(disposition);
    receipt.observedProvenance =
        processed ? QMSignalProvenance::processedRec709 : QMSignalProvenance::frameMetadata;
    receipt.presentedProvenance = receipt.observedProvenance;
    receipt.declared = true;
    receipt.valid = true;
    return receipt;
}

constexpr std::array<std::string_view, 10> kAuthoritativeColorKeys{
    kQMImageBufferColorPrimariesKey,
    kQMImageBufferTransferFunctionKey,
    kQMImageBufferYCbCrMatrixKey,
    kQMImageBufferColorSpaceKey,
    kQMImageBufferICCProfileKey,
    kQMImageBufferGammaLevelKey,
    kQMImageBufferMasteringDisplayColorVolumeKey,
    kQMImageBufferContentLightLevelInfoKey,
    kQMImageBufferAmbientViewingEnvironmentKey,
    kQMImageBufferLogTransferFunctionKey,
};

void setText(QMPixelBuffer& buffer, std::string_view key, std::string_view value) {
    buffer.setAttachment(key, std::string(value), kPropagate);
}

void setColorSpace(QMPixelBuffer& buffer, std::string_view name) {
    // A name the platform cannot make leaves the colour space unset; the other tags stand.
    if (auto space = QMColorSpace::withName(name)) {
        buffer.setAttachment(kQMImageBufferColorSpaceKey, *space, kPropagate);
    }
}

} // namespace

const std::string& QMFrameSignalReceiptAttachmentKey() {
    static const std::string key = applicationKey("frame-signal-receipt.v1");
    return key;
}

const std::string& QMOutputDefaultDeclarationAttachmentKey() {
    static const std::string key = applicationKey("output-default-declaration.v1");
    return key;
}

const std::string& QMRetiredAJARegisterMonitorAttachmentKey() {
    static const std::string key = applicationKey("aja-register-monitor.v1");
    return key;
}

QMSignalCoreVideoAttachmentPlan
QMSignalCoreVideoAttachmentPlanForReceipt(const QMFrameSignalReceipt& receipt) {
    QMSignalCoreVideoAttachmentPlan plan;
    if (!QMSignalReceiptHasDeclaredColorAuthority(receipt)) {
        return plan;
    }
    const QMSignalDescription presented = receipt.presented;
    switch (presented.colorimetry) {
    case QMSignalColorimetry::rec709:
        plan.primaries = kQMImageBufferColorPrimaries_ITU_R_709_2;
        plan.matrix = kQMImageBufferYCbCrMatrix_ITU_R_709_2;
        break;
    case QMSignalColorimetry::rec2020:
        plan.primaries = kQMImageBufferColorPrimaries_ITU_R_2020;
        plan.matrix = kQMImageBufferYCbCrMatrix_ITU_R_2020;
        break;
    case QMSignalColorimetry::rec601:
        plan.matrix = kQMImageBufferYCbCrMatrix_ITU_R_601_4;
        break;
    case QMSignalColorimetry::rec601_525:
        plan.primaries = kQMImageBufferColorPrimaries_SMPTE_C;
        plan.matrix = kQMImageBufferYCbCrMatrix_ITU_R_601_4;
        break;
    case QMSignalColorimetry::rec601_625:
        plan.primaries = kQMImageBufferColorPrimaries_EBU_3213;
        plan.matrix = kQMImageBufferYCbCrMatrix_ITU_R_601_4;
        break;
    case QMSignalColorimetry::unspecified:
        break;
    }
    switch (presented.transfer) {
    case QMSignalTransfer::bt709:
        plan.transfer = kQMImageBufferTransferFunction_ITU_R_709_2;
        break;
    case QMSignalTransfer::hlg:
        plan.transfer = kQMImageBufferTransferFunction_ITU_R_2100_HLG;
        break;
    case QMSignalTransfer::pq:
        plan.transfer = kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ;
        break;
    case QMSignalTransfer::unspecified:
        break;
    }
    if (presented.colorimetry == QMSignalColorimetry::rec709 &&
        presented.transfer == QMSignalTransfer::bt709) {
        plan.colorSpaceName = kQMColorSpaceITUR_709;
    } else if (presented.colorimetry == QMSignalColorimetry::rec2020) {
        if (presented.transfer == QMSignalTransfer::bt709) {
            plan.colorSpaceName = kQMColorSpaceITUR_2020;
        } else if (presented.transfer == QMSignalTransfer::pq) {
            plan.colorSpaceName = kQMColorSpaceITUR_2100_PQ;
        } else if (presented.transfer == QMSignalTransfer::hlg) {
            plan.colorSpaceName = kQMColorSpaceITUR_2100_HLG;
        }
    }
    return plan;
}

std::optional<std::string> QMSignalReceiptAttachmentText(const QMFrameSignalReceipt& receipt) {
    if (QMFrameSignalReceiptIsObservedInvalid(receipt)) {
        return receipt.invalidReason == QMObservedInvalidFrameAuthorityReason::metadataUnproven
                   ? "invalid-v1:2"
                   : "invalid-v1:1";
    }
    if (!receipt.valid || !receipt.declared) {
        return std::nullopt;
    }
    return "v1:" + std::to_string(static_cast<int>(receipt.presented.transfer)) + ":" +
           std::to_string(static_cast<int>(receipt.presented.colorimetry)) + ":" +
           std::to_string(static_cast<int>(receipt.presented.range)) + ":" +
           std::to_string(static_cast<int>(receipt.pixelDisposition));
}

void QMApplyExactSignalReceiptAttachment(QMPixelBuffer* buffer, const QMFrameSignalReceipt& receipt) {
    if (buffer == nullptr) {
        return;
    }
    buffer->removeAttachment(QMFrameSignalReceiptAttachmentKey());
    if (auto text = QMSignalReceiptAttachmentText(receipt)) {
        setText(*buffer, QMFrameSignalReceiptAttachmentKey(), *text);
    }
}

std::optional<QMFrameSignalReceipt> QMReadExactSignalReceiptAttachment(const QMPixelBuffer* buffer) {
    if (buffer == nullptr || buffer->attachment(QMOutputDefaultDeclarationAttachmentKey())) {
        return std::nullopt;
    }
    const auto attachment = buffer->attachment(QMFrameSignalReceiptAttachmentKey());
    if (!attachment) {
        return std::nullopt;
    }
    const std::string* text = QMAttachmentString(attachment->value);
    if (text != nullptr && *text == "invalid-v1:2") {
        return QMObservedInvalidSignalReceipt(QMSignalProvenance::frameMetadata,
                                              QMObservedInvalidFrameAuthorityReason::metadataUnproven);
    }
    if (text != nullptr && *text != "invalid-v1:1") {
        if (auto receipt = parseReceiptText(*text)) {
            return receipt;
        }
    }
    return QMObservedInvalidSignalReceipt(QMSignalProvenance::frameMetadata,
                                          QMObservedInvalidFrameAuthorityReason::frameInvalid);
}

bool QMSignalAttachmentEquals(const std::optional<QMAttachment>& value, std::string_view platformString) {
    const std::string* text = textOf(value);
    return text != nullptr && *text == platformString;
}

bool QMSignalCoreVideoHasResolvableDisplayP3Contract(const QMPixelBuffer* buffer) {
    if (buffer == nullptr) {
        return false;
    }
    if (colorSpaceName(buffer->attachment(kQMImageBufferColorSpaceKey)) ==
        std::string(kQMColorSpaceDisplayP3)) {
        return true;
    }
    return QMSignalAttachmentEquals(buffer->attachment(kQMImageBufferColorPrimariesKey),
                                    kQMImageBufferColorPrimaries_P3_D65) &&
           QMSignalAttachmentEquals(buffer->attachment(kQMImageBufferTransferFunctionKey),
                                    kQMImageBufferTransferFunction_sRGB);
}

void QMApplySignalReceiptToCoreVideoBuffer(QMPixelBuffer* buffer, const QMFrameSignalReceipt& receipt,
                                           QMSignalCoreVideoApplicationPolicy policy) {
    if (buffer == nullptr) {
        return;
    }
    buffer->removeAttachment(QMRetiredAJARegisterMonitorAttachmentKey());
    if (receipt.declarationProvenance == QMSignalProvenance::outputDefault) {
        buffer->setAttachment(QMOutputDefaultDeclarationAttachmentKey(), true, kPropagate);
    } else {
        buffer->removeAttachment(QMOutputDefaultDeclarationAttachmentKey());
    }
    const bool fill = policy == QMSignalCoreVideoApplicationPolicy::captureFill;
    if (fill && !QMFrameSignalReceiptIsObservedInvalid(receipt) &&
        QMSignalCoreVideoHasResolvableDisplayP3Contract(buffer)) {
        buffer->removeAttachment(QMFrameSignalReceiptAttachmentKey());
    } else {
        QMApplyExactSignalReceiptAttachment(buffer, receipt);
    }
    const QMSignalCoreVideoAttachmentPlan plan = QMSignalCoreVideoAttachmentPlanForReceipt(receipt);
    if (!fill) {
        for (const std::string_view key : kAuthoritativeColorKeys) {
            buffer->removeAttachment(key);
        }
        if (plan.primaries) {
            setText(*buffer, kQMImageBufferColorPrimariesKey, *plan.primaries);
        }
        if (plan.transfer) {
            setText(*buffer, kQMImageBufferTransferFunctionKey, *plan.transfer);
        }
        if (plan.matrix) {
            setText(*buffer, kQMImageBufferYCbCrMatrixKey, *plan.matrix);
        }
        if (plan.colorSpaceName) {
            setColorSpace(*buffer, *plan.colorSpaceName);
        }
        return;
    }
    // The driver's own tags win over the plan.
    if (buffer->attachment(kQMImageBufferICCProfileKey) || buffer->attachment(kQMImageBufferColorSpaceKey)) {
        return;
    }
    const std::array<std::pair<std::string_view, std::optional<std::string_view>>, 3> planned{{
        {kQMImageBufferColorPrimariesKey, plan.primaries},
        {kQMImageBufferTransferFunctionKey, plan.transfer},
        {kQMImageBufferYCbCrMatrixKey, plan.matrix},
    }};
    for (const auto& [key, value] : planned) {
        if (!value) {
            continue;
        }
        const auto existing = buffer->attachment(key);
        if (existing && !QMSignalAttachmentEquals(existing, *value)) {
            return;
        }
    }
    const auto transferFunction = buffer->attachment(kQMImageBufferTransferFunctionKey);
    const std::string* transferText = textOf(transferFunction);
    const bool gammaWithoutKnownTransfer = buffer->attachment(kQMImageBufferGammaLevelKey) &&
                                           (transferText == nullptr || !transferOfText(*transferText));
    const bool withhold =
        gammaWithoutKnownTransfer || buffer->attachment(kQMImageBufferLogTransferFunctionKey).has_value();
    if (plan.primaries) {
        setText(*buffer, kQMImageBufferColorPrimariesKey, *plan.primaries);
    }
    if (plan.matrix) {
        setText(*buffer, kQMImageBufferYCbCrMatrixKey, *plan.matrix);
    }
    if (!withhold && plan.transfer) {
        setText(*buffer, kQMImageBufferTransferFunctionKey, *plan.transfer);
    }
    if (!withhold && plan.colorSpaceName) {
        setColorSpace(*buffer, *plan.colorSpaceName);
    }
}

bool QMMergeCoreVideoColorimetry(QMSignalColorimetry incoming, QMSignalColorimetry& accumulated) {
    if (incoming == QMSignalColorimetry::unspecified || incoming == accumulated) {
        return true;
    }
    if (accumulated == QMSignalColorimetry::unspecified) {
        accumulated = incoming;
        return true;
    }
    if (isRec601Family(incoming) && isRec601Family(accumulated)) {
        if (accumulated == QMSignalColorimetry::rec601) {
            accumulated = incoming;
            return true;
        }
        return incoming == QMSignalColorimetry::rec601;
    }
    return false;
}

QMFrameSignalReceipt QMAugmentSignalReceiptFromCoreVideoBuffer(const QMFrameSignalReceipt& receipt,
                                                               const QMPixelBuffer* buffer) {
    if (buffer == nullptr || QMFrameSignalReceiptIsObservedInvalid(receipt) ||
        buffer->attachment(QMOutputDefaultDeclarationAttachmentKey()) ||
        receipt.presentedProvenance == QMSignalProvenance::capabilityAssumption) {
        return receipt;
    }
    const auto primaries = buffer->attachment(kQMImageBufferColorPrimariesKey);
    const auto matrix = buffer->attachment(kQMImageBufferYCbCrMatrixKey);
    const auto transferFunction = buffer->attachment(kQMImageBufferTransferFunctionKey);
    const bool icc = buffer->attachment(kQMImageBufferICCProfileKey).has_value();
    const bool gamma = buffer->attachment(kQMImageBufferGammaLevelKey).has_value();
    const auto colorSpace = buffer->attachment(kQMImageBufferColorSpaceKey);
    const bool mastering = buffer->attachment(kQMImageBufferMasteringDisplayColorVolumeKey).has_value();
    const bool lightLevel = buffer->attachment(kQMImageBufferContentLightLevelInfoKey).has_value();
    const bool logTransfer = buffer->attachment(kQMImageBufferLogTransferFunctionKey).has_value();

    const bool colorTags = primaries || matrix || colorSpace;
    const bool transferSideTags = transferFunction || colorSpace || logTransfer || mastering || lightLevel;
    if (!colorTags && !transferSideTags && !icc && !gamma) {
        return receipt;
    }

    // Colorimetry the tags state.
    QMSignalColorimetry tagColorimetry = QMSignalColorimetry::unspecified;
    bool colorimetryUsable = true;
    const NamedColorSpace* named = namedColorSpace(colorSpaceName(colorSpace));
    if (colorSpace) {
        if (named == nullptr) {
            colorimetryUsable = false;
        } else if (!QMMergeCoreVideoColorimetry(named->colorimetry, tagColorimetry)) {
            colorimetryUsable = false;
        }
    }
    if (primaries) {
        const std::string* text = textOf(primaries);
        const auto value = text != nullptr ? primariesColorimetry(*text) : std::nullopt;
        if (!value || !QMMergeCoreVideoColorimetry(*value, tagColorimetry)) {
            colorimetryUsable = false;
        }
    }
    if (matrix) {
        const std::string* text = textOf(matrix);
        const auto value = text != nullptr ? matrixColorimetry(*text) : std::nullopt;
        if (!value || (!primaries && named == nullptr)) {
            colorimetryUsable = false;
        } else if (!QMMergeCoreVideoColorimetry(*value, tagColorimetry)) {
            colorimetryUsable = false;
        }
    }

    // Transfer the tags state.
    std::optional<QMSignalTransfer> tagTransfer;
    bool transferUsable = !logTransfer;
    if (transferFunction) {
        const std::string* text = textOf(transferFunction);
        tagTransfer = text != nullptr ? transferOfText(*text) : std::nullopt;
        if (!tagTransfer) {
            transferUsable = false;
        } else if (named != nullptr && named->transfer != *tagTransfer) {
            transferUsable = false;
        }
    } else if (named != nullptr) {
        tagTransfer = named->transfer;
    } else if (mastering || lightLevel) {
        transferUsable = false;
    }

    const QMSignalDescription base = receipt.valid ? receipt.observed : QMSignalDescription{};
    const QMSignalProvenance baseProvenance = receipt.observedProvenance;
    const bool trusted = baseProvenance == QMSignalProvenance::frameMetadata ||
                         baseProvenance == QMSignalProvenance::frameMetadataWithBase ||
                         baseProvenance == QMSignalProvenance::displayMode ||
                         baseProvenance == QMSignalProvenance::frameMetadataWithDisplayMode;

    QMSignalDescription result{QMSignalTransfer::unspecified, QMSignalColorimetry::unspecified, base.range};
    if (!icc) {
        if (!colorTags) {
            result.colorimetry = base.colorimetry;
        } else if (colorimetryUsable) {
            const bool disagrees = trusted && base.colorimetry != QMSignalColorimetry::unspecified &&
                                   base.colorimetry != tagColorimetry;
            result.colorimetry = disagrees ? QMSignalColorimetry::unspecified : tagColorimetry;
        }
        const bool hdrHold =
            !transferFunction && !colorSpace && !logTransfer && !gamma && (mastering || lightLevel) &&
            trusted && receipt.valid && receipt.declared &&
            (base.transfer == QMSignalTransfer::hlg || base.transfer == QMSignalTransfer::pq);
        if (!transferSideTags) {
            result.transfer = gamma ? QMSignalTransfer::unspecified : base.transfer;
        } else if (hdrHold) {
            result.transfer = base.transfer;
        } else if (tagTransfer && transferUsable) {
            const bool disagrees =
                trusted && base.transfer != QMSignalTransfer::unspecified && base.transfer != *tagTransfer;
            result.transfer = disagrees ? QMSignalTransfer::unspecified : *tagTransfer;
        }
    }

    const bool colorEvidence = colorTags || icc;
    const bool transferEvidence = transferSideTags || gamma || icc;
    QMSignalProvenance provenance = QMSignalProvenance::frameMetadata;
    if (colorEvidence != transferEvidence) {
        if (baseProvenance == QMSignalProvenance::displayMode ||
            baseProvenance == QMSignalProvenance::frameMetadataWithDisplayMode) {
            provenance = QMSignalProvenance::frameMetadataWithDisplayMode;
        } else if (baseProvenance == QMSignalProvenance::rasterDefault ||
                   baseProvenance == QMSignalProvenance::frameMetadataWithBase) {
            provenance = QMSignalProvenance::frameMetadataWithBase;
        }
    }
    return QMPreservedSignalReceipt(result, provenance, true);
}

void QMSignalCoreVideoAttachmentSnapshot::clear() {
    primaries_.reset();
    transferFunction_.reset();
    matrix_.reset();
}

void QMSignalCoreVideoAttachmentSnapshot::capture(const QMPixelBuffer* buffer) {
    clear();
    if (buffer == nullptr) {
        return;
    }
    const auto copy = [&](std::string_view key, std::optional<std::string>& slot) {
        const auto attachment = buffer->attachment(key);
        if (const std::string* text = textOf(attachment)) {
            slot = *text;
        }
    };
    copy(kQMImageBufferColorPrimariesKey, primaries_);
    copy(kQMImageBufferTransferFunctionKey, transferFunction_);
    copy(kQMImageBufferYCbCrMatrixKey, matrix_);
}

std::span<const std::string_view> QMSignalColorAuthorityAttachmentKeys() {
    return kAuthoritativeColorKeys;
}
