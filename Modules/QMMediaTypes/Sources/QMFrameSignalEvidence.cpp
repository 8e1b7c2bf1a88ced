#include "QMFrameSignalEvidence.h"

#include <QMMedia/QMColorSpace.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <charconv>
#include <limits>

namespace qm_frame_signal_detail {

TextAttachment readTextAttachment(const QMPixelBuffer& buffer, std::string_view key) {
    const std::optional<QMAttachment> attachment = buffer.attachment(key);
    if (!attachment) {
        return {};
    }
    if (const std::string* text = QMAttachmentString(attachment->value)) {
        return {TextAttachment::State::text, *text};
    }
    return {TextAttachment::State::wrongType, {}};
}

ColorSpaceAttachment readColorSpaceAttachment(const QMPixelBuffer& buffer) {
    const std::optional<QMAttachment> attachment = buffer.attachment(kQMImageBufferColorSpaceKey);
    if (!attachment) {
        return {};
    }
    const auto* colorSpace = std::get_if<QMColorSpace>(&attachment->value);
    if (!colorSpace) {
        return {ColorSpaceAttachment::State::wrongType, {}};
    }
    if (!colorSpace->name()) {
        return {ColorSpaceAttachment::State::unnamed, {}};
    }
    return {ColorSpaceAttachment::State::named, *colorSpace->name()};
}

namespace {

bool hasAttachment(const QMPixelBuffer& buffer, std::string_view key) {
    return buffer.attachment(key).has_value();
}

} // namespace

bool hasUnsupportedInterpretiveColorAuthority(const QMPixelBuffer& buffer,
                                              const QMFrameSignalPlatform& platform) {
    return hasAttachment(buffer, kQMImageBufferICCProfileKey) ||
           hasAttachment(buffer, kQMImageBufferGammaLevelKey) ||
           (platform.hasLogTransferFunctionAttachment &&
            hasAttachment(buffer, kQMImageBufferLogTransferFunctionKey));
}

std::optional<QMFrameSignalAlternateAuthority>
unsupportedAlternateColorAuthority(const QMPixelBuffer& buffer, const QMFrameSignalPlatform& platform) {
    if (hasAttachment(buffer, kQMImageBufferICCProfileKey)) {
        return QMFrameSignalAlternateAuthority::iccProfile;
    }
    if (hasAttachment(buffer, kQMImageBufferGammaLevelKey)) {
        return QMFrameSignalAlternateAuthority::gammaLevel;
    }
    if (hasAttachment(buffer, kQMImageBufferMasteringDisplayColorVolumeKey)) {
        return QMFrameSignalAlternateAuthority::masteringDisplay;
    }
    if (hasAttachment(buffer, kQMImageBufferContentLightLevelInfoKey)) {
        return QMFrameSignalAlternateAuthority::contentLightLevel;
    }
    if (platform.hasLogTransferFunctionAttachment &&
        hasAttachment(buffer, kQMImageBufferLogTransferFunctionKey)) {
        return QMFrameSignalAlternateAuthority::logTransferFunction;
    }
    return std::nullopt;
}

std::int32_t coreNameCode(std::optional<std::string_view> tag, std::span<const std::string_view> table) {
    if (!tag) {
        return 0;
    }
    for (std::size_t index = 0; index < table.size(); ++index) {
        if (table[index] == *tag) {
            return static_cast<std::int32_t>(index + 1);
        }
    }
    return -1;
}

std::int32_t coreCGCode(std::optional<std::string_view> name, const QMFrameSignalPlatform& platform) {
    if (!name) {
        return QM_CORE_CV_NAME_NONE;
    }
    if (*name == kQMColorSpaceITUR_709) {
        return QM_CORE_CV_NAME_ITUR_709;
    }
    if (platform.recognizesCoreMedia709Name && *name == kQMColorSpaceCoreMedia709) {
        return QM_CORE_CV_NAME_ITUR_709;
    }
    if (*name == kQMColorSpaceITUR_2020) {
        return QM_CORE_CV_NAME_ITUR_2020;
    }
    if (*name == kQMColorSpaceITUR_2100_PQ) {
        return QM_CORE_CV_NAME_ITUR_2100_PQ;
    }
    if (*name == kQMColorSpaceITUR_2100_HLG) {
        return QM_CORE_CV_NAME_ITUR_2100_HLG;
    }
    if (*name == kQMColorSpaceDisplayP3) {
        return QM_CORE_CV_NAME_DISPLAY_P3;
    }
    return QM_CORE_CV_NAME_OTHER;
}

std::uint32_t pixelFormatClass(std::uint32_t pixelFormat) {
    switch (pixelFormat) {
    case kQMPixelFormat420v:
    case kQMPixelFormatX420:
        return QM_CORE_CV_PIXEL_FORMAT_VIDEO_RANGE_420;
    case kQMPixelFormat420f:
    case kQMPixelFormatXf20:
        return QM_CORE_CV_PIXEL_FORMAT_FULL_RANGE_420;
    case kQMPixelFormat2vuy:
    case kQMPixelFormatV210:
        return QM_CORE_CV_PIXEL_FORMAT_PACKED_422;
    default:
        return QM_CORE_CV_PIXEL_FORMAT_OTHER;
    }
}

std::optional<std::int64_t> parseSignedDecimal(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    for (char character : digits) {
        if (character < '0' || character > '9') {
            return std::nullopt;
        }
    }
    // from_chars takes a leading '-' but no '+', so a '+' is left out of what it reads.
    const std::string_view number = text.front() == '+' ? digits : text;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> splitPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        if (colon == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
}

namespace {

QMCoreCVSignalInput makeSignalInput(std::optional<std::string_view> encodedReceipt,
                                    std::optional<std::string_view> cgColorSpaceName,
                                    std::optional<std::string_view> primaries,
                                    std::optional<std::string_view> transfer,
                                    std::optional<std::string_view> matrix, std::uint32_t pixelFormat,
                                    const QMFrameSignalPlatform& platform) {
    QMCoreCVSignalInput input{};
    if (encodedReceipt) {
        const std::vector<std::string_view> pieces = splitPieces(*encodedReceipt);
        input.receiptPresent = 1;
        input.receiptFieldCount = pieces.size() > std::numeric_limits<std::uint32_t>::max()
                                      ? std::numeric_limits<std::uint32_t>::max()
                                      : static_cast<std::uint32_t>(pieces.size());
        input.receiptIsV1 = pieces.front() == "v1" ? 1 : 0;
        if (pieces.size() == 5) {
            std::int64_t numbers[4] = {};
            bool parsed = true;
            for (std::size_t index = 0; index < 4 && parsed; ++index) {
                const std::optional<std::int64_t> number = parseSignedDecimal(pieces[index + 1]);
                parsed = number.has_value();
                numbers[index] = number.value_or(0);
            }
            if (parsed) {
                input.receiptNumbersParsed = 1;
                input.receiptTransfer = numbers[0];
                input.receiptColorimetry = numbers[1];
                input.receiptRange = static_cast<std::uint64_t>(numbers[2]);
                input.receiptDisposition = static_cast<std::uint64_t>(numbers[3]);
            }
        }
    }
    input.cgColorSpace = coreCGCode(cgColorSpaceName, platform);
    input.primaries = coreNameCode(primaries, corePrimariesNames);
    input.transferTag = coreNameCode(transfer, coreTransferNames);
    input.matrix = coreNameCode(matrix, coreMatrixNames);
    input.pixelFormatClass = pixelFormatClass(pixelFormat);
    input.reserved = 0;
    return input;
}

} // namespace

std::optional<Contract> resolveEvidence(std::optional<std::string_view> encodedReceipt,
                                        std::optional<std::string_view> cgColorSpaceName,
                                        std::optional<std::string_view> primaries,
                                        std::optional<std::string_view> transfer,
                                        std::optional<std::string_view> matrix, std::uint32_t pixelFormat,
                                        const QMFrameSignalPlatform& platform) {
    const QMCoreCVSignalInput input =
        makeSignalInput(encodedReceipt, cgColorSpaceName, primaries, transfer, matrix, pixelFormat, platform);
    return Contract::fromCore(qm_core_cv_resolve(&input));
}

std::optional<Contract> resolveBuffer(const QMPixelBuffer& buffer, const QMFrameSignalPlatform& platform) {
    const TextAttachment receipt = readTextAttachment(buffer, Contract::exactReceiptAttachmentKey());
    const TextAttachment primaries = readTextAttachment(buffer, kQMImageBufferColorPrimariesKey);
    const TextAttachment transfer = readTextAttachment(buffer, kQMImageBufferTransferFunctionKey);
    const TextAttachment matrix = readTextAttachment(buffer, kQMImageBufferYCbCrMatrixKey);
    // Evidence of the wrong type contradicts; it never counts as absent.
    for (const TextAttachment* read : {&receipt, &primaries, &transfer, &matrix}) {
        if (read->state == TextAttachment::State::wrongType) {
            return std::nullopt;
        }
    }
    if (hasUnsupportedInterpretiveColorAuthority(buffer, platform)) {
        return std::nullopt;
    }
    const ColorSpaceAttachment colorSpace = readColorSpaceAttachment(buffer);
    if (colorSpace.state == ColorSpaceAttachment::State::wrongType) {
        return std::nullopt;
    }
    const std::optional<std::string_view> colorSpaceName =
        colorSpace.state == ColorSpaceAttachment::State::named
            ? std::optional<std::string_view>(colorSpace.name)
            : std::nullopt;
    return resolveEvidence(receipt.value(), colorSpaceName, primaries.value(), transfer.value(),
                           matrix.value(), buffer.pixelFormat(), platform);
}

} // namespace qm_frame_signal_detail
