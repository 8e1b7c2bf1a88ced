#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>
#include <QMDeviceDeckLink/Input/QMSignalPixelBufferAttachments.h>
#include <QMDispatch/QMDispatchGroup.h>
#include <QMDispatch/QMDispatchQueue.h>
#include <QMMedia/Packed/V210PackedSamples.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <QMMedia/QMPixelFormat.h>
#include <QMMovieWriter/PackedMatte/QMPackedMatte.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace QMPackedMatte {

namespace {

constexpr std::uint64_t kBandRows = 64;
constexpr std::size_t kBGRABytesPerPixel = 4;

std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::lround(value * 255.0f));
}

// Rows in bands of at least 64, at most 64 bands; bands run concurrently for frames above 64 rows.
void forEachRow(std::uint64_t height, const std::function<void(std::uint64_t row)>& convertRow) {
    if (height == 0) {
        return;
    }
    const std::uint64_t band = height - 1 <= 4095 ? kBandRows : (height - 1) / kBandRows + 1;
    const std::uint64_t bands = (height - 1) / band + 1;
    const auto runBand = [&](std::uint64_t index) {
        const std::uint64_t end = std::min(height, (index + 1) * band);
        for (std::uint64_t row = index * band; row < end; ++row) {
            convertRow(row);
        }
    };
    if (height <= kBandRows) {
        runBand(0);
        return;
    }
    const QMDispatchGroup group;
    const QMDispatchQueue queue = QMDispatchQueue::global(QMQoSClass::userInitiated);
    for (std::uint64_t index = 1; index < bands; ++index) {
        group.async(queue, [&runBand, index] { runBand(index); });
    }
    runBand(0);
    group.wait();
}

bool receiptAdmits(const QMPixelBuffer& buffer, bool refuseFullRange) {
    const std::optional<QMFrameSignalReceipt> receipt = QMReadExactSignalReceiptAttachment(&buffer);
    if (!receipt) {
        return true;
    }
    if (QMFrameSignalReceiptIsObservedInvalid(*receipt)) {
        return false;
    }
    const QMSignalDescription& description = receipt->presented;
    return description.transfer == QMSignalTransfer::bt709 &&
           description.colorimetry == QMSignalColorimetry::rec709 &&
           !(refuseFullRange && description.range == QMSignalRange::full);
}

bool tagAbsentOrRec709(const QMPixelBuffer& buffer, std::string_view key, std::string_view rec709) {
    const std::optional<QMAttachment> tag = buffer.attachment(key);
    return !tag || QMSignalAttachmentEquals(tag, rec709);
}

std::span<const std::byte> rowOf(const QMPixelBuffer& buffer, std::uint64_t row) {
    return buffer.bytes().subspan(row * buffer.bytesPerRow(), buffer.bytesPerRow());
}
std::span<std::byte> rowOf(QMPixelBuffer& buffer, std::uint64_t row) {
    return buffer.bytes().subspan(row * buffer.bytesPerRow(), buffer.bytesPerRow());
}

void storePixel(std::span<std::byte> bgraRow, std::uint64_t pixel, const QMLUTBaker::RGB& rgb) {
    std::byte* out = bgraRow.data() + pixel * kBGRABytesPerPixel;
    out[0] = std::byte{toByte(rgb[2])};
    out[1] = std::byte{toByte(rgb[1])};
    out[2] = std::byte{toByte(rgb[0])};
    out[3] = std::byte{255};
}

QMLUTBaker::RGB loadPixel(std::span<const std::byte> bgraRow, std::uint64_t pixel) {
    const std::byte* in = bgraRow.data() + pixel * kBGRABytesPerPixel;
    return {std::to_integer<std::uint8_t>(in[2]) / 255.0f, std::to_integer<std::uint8_t>(in[1]) / 255.0f,
            std::to_integer<std::uint8_t>(in[0]) / 255.0f};
}

void unpackRow(std::span<const std::byte> packedRow, std::span<std::byte> bgraRow, std::uint64_t width,
               const QMMetalPackedBufferLayout& layout, bool isV210,
               const QMProcessingColorContract& contract) {
    if (isV210) {
        for (std::uint64_t group = 0; group < layout.groupsPerRow; ++group) {
            const auto pairs =
                V210UnpackGroup(packedRow.subspan(group * kV210BytesPerGroup).first<kV210BytesPerGroup>());
            for (std::uint64_t j = 0; j < kV210PixelsPerGroup; ++j) {
                const std::uint64_t pixel = group * kV210PixelsPerGroup + j;
                if (pixel >= width) {
                    break;
                }
                const QMYCbCrPair& pair = pairs[j / 2];
                storePixel(
                    bgraRow, pixel,
                    QMLUTBaker::yuv10ToRGB(j % 2 == 0 ? pair.y0 : pair.y1, pair.cb, pair.cr, contract));
            }
        }
        return;
    }
    for (std::uint64_t pixel = 0; pixel < width; pixel += 2) {
        const QMYCbCrPair pair = V210UnpackUYVYPair(packedRow.subspan(pixel * 2).first<4>());
        const auto y0 = static_cast<std::uint8_t>(pair.y0);
        const auto y1 = static_cast<std::uint8_t>(pair.y1);
        const auto cb = static_cast<std::uint8_t>(pair.cb);
        const auto cr = static_cast<std::uint8_t>(pair.cr);
        storePixel(bgraRow, pixel, QMLUTBaker::yuv8ToRGB(y0, cb, cr, contract));
        storePixel(bgraRow, pixel + 1, QMLUTBaker::yuv8ToRGB(y1, cb, cr, contract));
    }
}

QMYCbCrPair repackPair(std::span<const std::byte> bgraRow, std::uint64_t pixel, bool tenBit,
                       const QMProcessingColorContract& contract) {
    const auto convert = tenBit ? QMLUTBaker::rgbToYUV10 : QMLUTBaker::rgbToYUV8;
    const QMLUTBaker::YCbCr a = convert(loadPixel(bgraRow, pixel), contract);
    const QMLUTBaker::YCbCr b = convert(loadPixel(bgraRow, pixel + 1), contract);
    return QMYCbCrPair{a.y, b.y, static_cast<std::uint16_t>((a.cb + b.cb) >> 1),
                       static_cast<std::uint16_t>((a.cr + b.cr) >> 1)};
}

void repackRow(std::span<const std::byte> bgraRow, std::span<std::byte> packedRow, std::uint64_t width,
               const QMMetalPackedBufferLayout& layout, bool isV210,
               const QMProcessingColorContract& contract) {
    if (isV210) {
        constexpr QMYCbCrPair kBlack{64, 64, 512, 512};
        for (std::uint64_t group = 0; group < layout.groupsPerRow; ++group) {
            std::array<QMYCbCrPair, 3> pairs{kBlack, kBlack, kBlack};
            for (std::uint64_t k = 0; k < pairs.size(); ++k) {
                const std::uint64_t pixel = group * kV210PixelsPerGroup + 2 * k;
                if (pixel < width) {
                    pairs[k] = repackPair(bgraRow, pixel, true, contract);
                }
            }
            V210PackGroup(pairs, packedRow.subspan(group * kV210BytesPerGroup).first<kV210BytesPerGroup>());
        }
        return;
    }
    for (std::uint64_t pixel = 0; pixel < width; pixel += 2) {
        V210PackUYVYPair(repackPair(bgraRow, pixel, false, contract),
                         packedRow.subspan(pixel * 2).first<4>());
    }
}

bool everyAlphaIsOpaque(const QMPixelBuffer& bgra) {
    const auto width = static_cast<std::uint64_t>(bgra.width());
    for (std::uint64_t row = 0; row < static_cast<std::uint64_t>(bgra.height()); ++row) {
        const std::span<const std::byte> bytes = rowOf(bgra, row);
        for (std::uint64_t pixel = 0; pixel < width; ++pixel) {
            if (bytes[pixel * kBGRABytesPerPixel + 3] != std::byte{255}) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool packedMatteTagsAreRec709(const QMPixelBuffer& buffer) {
    if (!tagAbsentOrRec709(buffer, kQMImageBufferYCbCrMatrixKey, kQMImageBufferYCbCrMatrix_ITU_R_709_2) ||
        !tagAbsentOrRec709(buffer, kQMImageBufferColorPrimariesKey,
                           kQMImageBufferColorPrimaries_ITU_R_709_2) ||
        !tagAbsentOrRec709(buffer, kQMImageBufferTransferFunctionKey,
                           kQMImageBufferTransferFunction_ITU_R_709_2)) {
        return false;
    }
    for (std::string_view key :
         {kQMImageBufferICCProfileKey, kQMImageBufferGammaLevelKey,
          kQMImageBufferMasteringDisplayColorVolumeKey, kQMImageBufferContentLightLevelInfoKey,
          kQMImageBufferLogTransferFunctionKey}) {
        if (buffer.attachment(key)) {
            return false;
        }
    }
    const std::optional<QMAttachment> colorSpace = buffer.attachment(kQMImageBufferColorSpaceKey);
    if (!colorSpace) {
        return true;
    }
    const QMColorSpace* space = std::get_if<QMColorSpace>(&colorSpace->value);
    return space != nullptr && space->name() == std::string(kQMColorSpaceITUR_709);
}

bool packedMatteLayout(const QMPixelBuffer* packed, const QMPixelBuffer* bgra,
                       const QMProcessingColorContract& contract, QMMetalPackedBufferLayout& layout,
                       bool& isV210) {
    layout = QMMetalPackedBufferLayout{};
    if (packed == nullptr || bgra == nullptr || packed == bgra ||
        !(contract == QMProcessingColorContract::rec709Narrow())) {
        return false;
    }
    const std::uint32_t format = packed->pixelFormat();
    if ((format != kQMPixelFormatV210 && format != kQMPixelFormat2vuy) ||
        bgra->pixelFormat() != kQMPixelFormatBGRA) {
        return false;
    }
    isV210 = format == kQMPixelFormatV210;
    if (packed->isPlanar() || bgra->isPlanar() || packed->width() != bgra->width() ||
        packed->height() != bgra->height()) {
        return false;
    }
    const auto width = static_cast<std::uint64_t>(packed->width());
    const auto height = static_cast<std::uint64_t>(packed->height());
    if (!QMMetalResolvePackedBufferLayout(width, height, packed->bytesPerRow(), isV210, layout)) {
        return false;
    }
    const std::uint64_t bgraRowBytes = bgra->bytesPerRow();
    if (bgraRowBytes < width * kBGRABytesPerPixel ||
        (bgraRowBytes != 0 && height > std::numeric_limits<std::uint64_t>::max() / bgraRowBytes)) {
        layout = QMMetalPackedBufferLayout{};
        return false;
    }
    if (!receiptAdmits(*packed, true) || !receiptAdmits(*bgra, false) || !packedMatteTagsAreRec709(*packed) ||
        !packedMatteTagsAreRec709(*bgra)) {
        layout = QMMetalPackedBufferLayout{};
        return false;
    }
    return true;
}

bool unpackPackedToBGRA(const QMPixelBuffer& packed, QMPixelBuffer& bgra,
                        const QMProcessingColorContract& contract) {
    QMMetalPackedBufferLayout layout;
    bool isV210 = false;
    if (!packedMatteLayout(&packed, &bgra, contract, layout, isV210)) {
        return false;
    }
    const auto width = static_cast<std::uint64_t>(packed.width());
    forEachRow(static_cast<std::uint64_t>(packed.height()), [&](std::uint64_t row) {
        unpackRow(rowOf(packed, row), rowOf(bgra, row), width, layout, isV210, contract);
    });
    return true;
}

bool repackBGRAToPacked(const QMPixelBuffer& bgra, QMPixelBuffer& packed,
                        const QMProcessingColorContract& contract) {
    QMMetalPackedBufferLayout layout;
    bool isV210 = false;
    if (!packedMatteLayout(&packed, &bgra, contract, layout, isV210) || !everyAlphaIsOpaque(bgra)) {
        return false;
    }
    const auto width = static_cast<std::uint64_t>(packed.width());
    forEachRow(static_cast<std::uint64_t>(packed.height()), [&](std::uint64_t row) {
        repackRow(rowOf(bgra, row), rowOf(packed, row), width, layout, isV210, contract);
    });
    return true;
}

} // namespace QMPackedMatte
