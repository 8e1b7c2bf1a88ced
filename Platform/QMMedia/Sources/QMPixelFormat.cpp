#include <QMMedia/QMPixelFormat.h>
#include <cstdio>

namespace {

constexpr QMPixelFormatDescription packed(std::uint32_t format, std::int32_t bits,
                                          std::int32_t pixelsPerBlock, std::int32_t bytesPerBlock) {
    QMPixelFormatDescription description;
    description.pixelFormat = format;
    description.bitsPerComponent = bits;
    description.planes[0] = {1, 1, pixelsPerBlock, bytesPerBlock};
    return description;
}

// Luma one sample per pixel; chroma one Cb Cr pair per block of the subsampled grid.
constexpr QMPixelFormatDescription biPlanar(std::uint32_t format, std::int32_t bits,
                                            std::int32_t bytesPerSample, std::int32_t verticalSubsampling) {
    QMPixelFormatDescription description;
    description.pixelFormat = format;
    description.planar = true;
    description.bitsPerComponent = bits;
    description.memoryPlaneCount = 2;
    description.planes[0] = {1, 1, 1, bytesPerSample};
    description.planes[1] = {2, verticalSubsampling, 1, 2 * bytesPerSample};
    return description;
}

constexpr QMPixelFormatDescription kFormats[] = {
    packed(kQMPixelFormat2vuy, 8, 2, 4),    packed(kQMPixelFormatV210, 10, 48, 128),
    packed(kQMPixelFormatV216, 16, 2, 8),   packed(kQMPixelFormatBGRA, 8, 1, 4),
    packed(kQMPixelFormatR10k, 10, 1, 4),   biPlanar(kQMPixelFormat420v, 8, 1, 2),
    biPlanar(kQMPixelFormat420f, 8, 1, 2),  biPlanar(kQMPixelFormatX420, 10, 2, 2),
    biPlanar(kQMPixelFormatXf20, 10, 2, 2), biPlanar(kQMPixelFormatX422, 10, 2, 1),
};

} // namespace

std::optional<QMPixelFormatDescription> QMPixelFormatDescribe(std::uint32_t pixelFormat) {
    for (const QMPixelFormatDescription& description : kFormats) {
        if (description.pixelFormat == pixelFormat) {
            return description;
        }
    }
    return std::nullopt;
}

std::string QMPixelFormatName(std::uint32_t pixelFormat) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto character = static_cast<unsigned char>((pixelFormat >> shift) & 0xFF);
        if (character < 0x20 || character > 0x7E) {
            char hex[11];
            std::snprintf(hex, sizeof hex, "0x%08X", pixelFormat);
            return hex;
        }
        name.push_back(static_cast<char>(character));
    }
    return name;
}
