// The reference path: every sample read into double precision, chroma brought to full resolution,
// the matrices applied with their defining coefficients, bilinear scaling, chroma filtered down and
// every sample rounded once at the end. Slow and plain on purpose: it is what the fast path is
// held to.

#include "Transfer/QMPackedKernels.h"
#include "Transfer/QMTransferEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The samples of a picture as integers, one vector per component at its own resolution: Y, Cb, Cr
// or R, G, B.
struct Codes {
    std::array<std::int32_t, 3> width{};
    std::array<std::int32_t, 3> height{};
    std::array<std::vector<std::uint16_t>, 3> planes;

    std::uint16_t& at(std::size_t plane, std::int32_t x, std::int32_t y) {
        return planes[plane][static_cast<std::size_t>(y) * static_cast<std::size_t>(width[plane]) +
                             static_cast<std::size_t>(x)];
    }
};

Codes shapeOf(const QMTransferSurface& surface) {
    const QMTransferLayoutTraits traits = QMTransferTraits(surface.layout);
    Codes codes;
    for (std::size_t plane = 0; plane < 3; ++plane) {
        const bool chroma = !traits.rgb && plane > 0;
        const std::int32_t shiftX = chroma ? traits.chromaShiftX : 0;
        const std::int32_t shiftY = chroma ? traits.chromaShiftY : 0;
        codes.width[plane] = (surface.width + (1 << shiftX) - 1) >> shiftX;
        codes.height[plane] = (surface.height + (1 << shiftY) - 1) >> shiftY;
        codes.planes[plane].assign(
            static_cast<std::size_t>(codes.width[plane]) * static_cast<std::size_t>(codes.height[plane]), 0);
    }
    return codes;
}

QMPlanes16 planesOf(Codes& codes, std::array<std::size_t, 3> order) {
    QMPlanes16 planes;
    for (std::size_t i = 0; i < 3; ++i) {
        planes.rows[i] = codes.planes[order[i]].data();
        planes.strides[i] = static_cast<std::size_t>(codes.width[order[i]]) * 2;
    }
    return planes;
}

const std::uint8_t* rowOf(const QMTransferSurface& surface, std::size_t plane, std::int32_t y) {
    return surface.planes[plane] + static_cast<std::size_t>(y) * surface.strides[plane];
}

std::uint16_t le16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

void putLE16(std::uint8_t* bytes, std::uint32_t value) {
    bytes[0] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

constexpr std::array<std::size_t, 3> kYCbCrOrder{0, 1, 2};
// The kernels' RGB planes are G, B, R; ours R, G, B.
constexpr std::array<std::size_t, 3> kGBROrder{1, 2, 0};

Codes readCodes(const QMTransferSurface& s) {
    Codes codes = shapeOf(s);
    switch (s.layout) {
    case QMTransferLayout::v210:
        QMUnpackV210(s.planes[0], s.strides[0], s.width, s.height, planesOf(codes, kYCbCrOrder));
        return codes;
    case QMTransferLayout::v216:
        QMUnpackV216(s.planes[0], s.strides[0], s.width, s.height, planesOf(codes, kYCbCrOrder));
        return codes;
    case QMTransferLayout::r10k:
        QMUnpackR10k(s.planes[0], s.strides[0], s.width, s.height, planesOf(codes, kGBROrder));
        return codes;
    default:
        break;
    }
    for (std::int32_t y = 0; y < s.height; ++y) {
        const std::uint8_t* row = rowOf(s, 0, y);
        for (std::int32_t x = 0; x < s.width; ++x) {
            switch (s.layout) {
            case QMTransferLayout::uyvy8:
                codes.at(0, x, y) = row[2 * x + 1];
                if (x % 2 == 0) {
                    codes.at(1, x / 2, y) = row[2 * x];
                    codes.at(2, x / 2, y) = row[2 * x + 2];
                }
                break;
            case QMTransferLayout::bgra8:
                codes.at(0, x, y) = row[4 * x + 2];
                codes.at(1, x, y) = row[4 * x + 1];
                codes.at(2, x, y) = row[4 * x];
                break;
            case QMTransferLayout::nv12:
            case QMTransferLayout::yuv420p:
            case QMTransferLayout::yuv422p:
                codes.at(0, x, y) = row[x];
                break;
            case QMTransferLayout::p010:
            case QMTransferLayout::p210:
                codes.at(0, x, y) = static_cast<std::uint16_t>(le16(row + 2 * x) >> 6);
                break;
            default: // planar 10-bit
                codes.at(0, x, y) = le16(row + 2 * x);
                break;
            }
        }
    }
    if (s.layout == QMTransferLayout::uyvy8 || s.layout == QMTransferLayout::bgra8) {
        return codes;
    }
    for (std::int32_t y = 0; y < codes.height[1]; ++y) {
        for (std::int32_t x = 0; x < codes.width[1]; ++x) {
            switch (s.layout) {
            case QMTransferLayout::nv12:
                codes.at(1, x, y) = rowOf(s, 1, y)[2 * x];
                codes.at(2, x, y) = rowOf(s, 1, y)[2 * x + 1];
                break;
            case QMTransferLayout::p010:
            case QMTransferLayout::p210:
                codes.at(1, x, y) = static_cast<std::uint16_t>(le16(rowOf(s, 1, y) + 4 * x) >> 6);
                codes.at(2, x, y) = static_cast<std::uint16_t>(le16(rowOf(s, 1, y) + 4 * x + 2) >> 6);
                break;
            case QMTransferLayout::yuv420p:
            case QMTransferLayout::yuv422p:
                codes.at(1, x, y) = rowOf(s, 1, y)[x];
                codes.at(2, x, y) = rowOf(s, 2, y)[x];
                break;
            default: // planar 10-bit
                codes.at(1, x, y) = le16(rowOf(s, 1, y) + 2 * x);
                codes.at(2, x, y) = le16(rowOf(s, 2, y) + 2 * x);
                break;
            }
        }
    }
    return codes;
}

void writeCodes(Codes& codes, const QMTransferSurface& s) {
    switch (s.layout) {
    case QMTransferLayout::v210:
        QMPackV210(planesOf(codes, kYCbCrOrder), s.width, s.height, s.planes[0], s.strides[0]);
        return;
    case QMTransferLayout::v216:
        QMPackV216(planesOf(codes, kYCbCrOrder), s.width, s.height, s.planes[0], s.strides[0]);
        return;
    case QMTransferLayout::r10k:
        QMPackR10k(planesOf(codes, kGBROrder), s.width, s.height, s.planes[0], s.strides[0]);
        return;
    default:
        break;
    }
    for (std::int32_t y = 0; y < s.height; ++y) {
        std::uint8_t* row = s.planes[0] + static_cast<std::size_t>(y) * s.strides[0];
        for (std::int32_t x = 0; x < s.width; ++x) {
            const std::uint16_t value = codes.at(0, x, y);
            switch (s.layout) {
            case QMTransferLayout::uyvy8:
                row[2 * x + 1] = static_cast<std::uint8_t>(value);
                if (x % 2 == 0) {
                    row[2 * x] = static_cast<std::uint8_t>(codes.at(1, x / 2, y));
                    row[2 * x + 2] = static_cast<std::uint8_t>(codes.at(2, x / 2, y));
                    if (x + 1 == s.width) {
                        row[2 * x + 3] = static_cast<std::uint8_t>(value); // an odd width repeats Y0
                    }
                }
                break;
            case QMTransferLayout::bgra8:
                row[4 * x + 2] = static_cast<std::uint8_t>(value);
                row[4 * x + 1] = static_cast<std::uint8_t>(codes.at(1, x, y));
                row[4 * x] = static_cast<std::uint8_t>(codes.at(2, x, y));
                row[4 * x + 3] = 0xFF;
                break;
            case QMTransferLayout::nv12:
            case QMTransferLayout::yuv420p:
            case QMTransferLayout::yuv422p:
                row[x] = static_cast<std::uint8_t>(value);
                break;
            case QMTransferLayout::p010:
            case QMTransferLayout::p210:
                putLE16(row + 2 * x, static_cast<std::uint32_t>(value) << 6);
                break;
            default:
                putLE16(row + 2 * x, value);
                break;
            }
        }
    }
    if (s.layout == QMTransferLayout::uyvy8 || s.layout == QMTransferLayout::bgra8) {
        return;
    }
    for (std::int32_t y = 0; y < codes.height[1]; ++y) {
        for (std::int32_t x = 0; x < codes.width[1]; ++x) {
            const std::uint16_t cb = codes.at(1, x, y);
            const std::uint16_t cr = codes.at(2, x, y);
            std::uint8_t* first = s.planes[1] + static_cast<std::size_t>(y) * s.strides[1];
            switch (s.layout) {
            case QMTransferLayout::nv12:
                first[2 * x] = static_cast<std::uint8_t>(cb);
                first[2 * x + 1] = static_cast<std::uint8_t>(cr);
                break;
            case QMTransferLayout::p010:
            case QMTransferLayout::p210:
                putLE16(first + 4 * x, static_cast<std::uint32_t>(cb) << 6);
                putLE16(first + 4 * x + 2, static_cast<std::uint32_t>(cr) << 6);
                break;
            case QMTransferLayout::yuv420p:
            case QMTransferLayout::yuv422p:
                first[x] = static_cast<std::uint8_t>(cb);
                (s.planes[2] + static_cast<std::size_t>(y) * s.strides[2])[x] = static_cast<std::uint8_t>(cr);
                break;
            default:
                putLE16(first + 2 * x, cb);
                putLE16(s.planes[2] + static_cast<std::size_t>(y) * s.strides[2] + 2 * x, cr);
                break;
            }
        }
    }
}

// A picture of normalised samples at full resolution: Y' in 0...1 and Cb, Cr in -0.5...0.5, or
// R', G', B' in 0...1.
struct Image {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::array<std::vector<double>, 3> planes;

    void resize(std::int32_t w, std::int32_t h) {
        width = w;
        height = h;
        for (auto& plane : planes) {
            plane.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        }
    }
    double& at(std::size_t plane, std::int32_t x, std::int32_t y) {
        return planes[plane][static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x)];
    }
};

struct Quantiser {
    double offset = 0;
    double scale = 1;
    double maximum = 255;
};

// Code = offset + scale × normalised value, for one component of a layout and range.
Quantiser quantiserFor(const QMTransferLayoutTraits& traits, bool fullRange, bool chroma) {
    const double maximum = std::ldexp(1.0, traits.bits) - 1;
    if (traits.rgb || fullRange) {
        return {chroma && !traits.rgb ? std::ldexp(1.0, traits.bits - 1) : 0, maximum, maximum};
    }
    const double step = std::ldexp(1.0, traits.bits - 8);
    return chroma ? Quantiser{128 * step, 224 * step, maximum} : Quantiser{16 * step, 219 * step, maximum};
}

// Chroma sample positions: horizontally on the even luma columns, vertically between luma rows.
double chromaAt(Codes& codes, std::size_t plane, const QMTransferLayoutTraits& traits, std::int32_t x,
                std::int32_t y) {
    auto sample = [&](std::int32_t cx, std::int32_t cy) {
        cx = std::clamp(cx, 0, codes.width[plane] - 1);
        cy = std::clamp(cy, 0, codes.height[plane] - 1);
        return static_cast<double>(codes.at(plane, cx, cy));
    };
    auto row = [&](std::int32_t cy) {
        if (traits.chromaShiftX == 0) {
            return sample(x, cy);
        }
        return x % 2 == 0 ? sample(x / 2, cy) : (sample(x / 2, cy) + sample(x / 2 + 1, cy)) / 2;
    };
    if (traits.chromaShiftY == 0) {
        return row(y);
    }
    // Row y lies a quarter of a chroma row from its nearest chroma row, three quarters from the other.
    const std::int32_t nearest = y / 2;
    const std::int32_t other = y % 2 == 0 ? nearest - 1 : nearest + 1;
    return 0.75 * row(nearest) + 0.25 * row(other);
}

void decode(Codes& codes, const QMTransferSurface& s, Image& image) {
    const QMTransferLayoutTraits traits = QMTransferTraits(s.layout);
    image.resize(s.width, s.height);
    for (std::size_t plane = 0; plane < 3; ++plane) {
        const bool chroma = !traits.rgb && plane > 0;
        const Quantiser q = quantiserFor(traits, s.fullRange, chroma);
        for (std::int32_t y = 0; y < s.height; ++y) {
            for (std::int32_t x = 0; x < s.width; ++x) {
                const double code = chroma ? chromaAt(codes, plane, traits, x, y)
                                           : static_cast<double>(codes.at(plane, x, y));
                image.at(plane, x, y) = (code - q.offset) / q.scale;
            }
        }
    }
}

void convertModel(Image& image, bool sourceRGB, bool destinationRGB, const QMTransferColorPlan& plan) {
    const bool sameMatrix = plan.sourceMatrix == plan.destinationMatrix;
    if (sourceRGB == destinationRGB && (sourceRGB || sameMatrix)) {
        return;
    }
    const QMTransferMatrixCoefficients from = QMTransferCoefficients(plan.sourceMatrix);
    const QMTransferMatrixCoefficients to = QMTransferCoefficients(plan.destinationMatrix);
    for (std::size_t i = 0; i < image.planes[0].size(); ++i) {
        double a = image.planes[0][i];
        double b = image.planes[1][i];
        double c = image.planes[2][i];
        if (!sourceRGB) { // Y' Cb Cr to R' G' B'
            const double r = a + 2 * (1 - from.kr) * c;
            const double blue = a + 2 * (1 - from.kb) * b;
            const double g = (a - from.kr * r - from.kb * blue) / (1 - from.kr - from.kb);
            a = r;
            b = g;
            c = blue;
        }
        if (!destinationRGB) { // R' G' B' to Y' Cb Cr
            const double luma = to.kr * a + (1 - to.kr - to.kb) * b + to.kb * c;
            const double cb = (c - luma) / (2 * (1 - to.kb));
            const double cr = (a - luma) / (2 * (1 - to.kr));
            a = luma;
            b = cb;
            c = cr;
        }
        image.planes[0][i] = a;
        image.planes[1][i] = b;
        image.planes[2][i] = c;
    }
}

// Bilinear, pixel centres aligned.
void scale(const Image& source, Image& destination, std::int32_t width, std::int32_t height) {
    destination.resize(width, height);
    const double fx = static_cast<double>(source.width) / width;
    const double fy = static_cast<double>(source.height) / height;
    for (std::size_t plane = 0; plane < 3; ++plane) {
        const std::vector<double>& in = source.planes[plane];
        auto sample = [&](std::int32_t x, std::int32_t y) {
            x = std::clamp(x, 0, source.width - 1);
            y = std::clamp(y, 0, source.height - 1);
            return in[static_cast<std::size_t>(y) * static_cast<std::size_t>(source.width) +
                      static_cast<std::size_t>(x)];
        };
        for (std::int32_t y = 0; y < height; ++y) {
            const double sy = (y + 0.5) * fy - 0.5;
            const auto y0 = static_cast<std::int32_t>(std::floor(sy));
            const double wy = sy - y0;
            for (std::int32_t x = 0; x < width; ++x) {
                const double sx = (x + 0.5) * fx - 0.5;
                const auto x0 = static_cast<std::int32_t>(std::floor(sx));
                const double wx = sx - x0;
                destination.at(plane, x, y) =
                    (1 - wy) * ((1 - wx) * sample(x0, y0) + wx * sample(x0 + 1, y0)) +
                    wy * ((1 - wx) * sample(x0, y0 + 1) + wx * sample(x0 + 1, y0 + 1));
            }
        }
    }
}

std::uint16_t quantise(double value, const Quantiser& q) {
    return static_cast<std::uint16_t>(std::clamp(std::nearbyint(q.offset + q.scale * value), 0.0, q.maximum));
}

void encode(Image& image, const QMTransferSurface& s, Codes& codes) {
    const QMTransferLayoutTraits traits = QMTransferTraits(s.layout);
    for (std::size_t plane = 0; plane < 3; ++plane) {
        const bool chroma = !traits.rgb && plane > 0;
        const Quantiser q = quantiserFor(traits, s.fullRange, chroma);
        for (std::int32_t y = 0; y < codes.height[plane]; ++y) {
            for (std::int32_t x = 0; x < codes.width[plane]; ++x) {
                if (!chroma) {
                    codes.at(plane, x, y) = quantise(image.at(plane, x, y), q);
                    continue;
                }
                // Horizontal: a [1 2 1] filter around the co-sited column; vertical: the two rows
                // the chroma row lies between.
                auto column = [&](std::int32_t row) {
                    row = std::min(row, image.height - 1);
                    if (traits.chromaShiftX == 0) {
                        return image.at(plane, x, row);
                    }
                    const std::int32_t centre = 2 * x;
                    return (image.at(plane, std::max(centre - 1, 0), row) + 2 * image.at(plane, centre, row) +
                            image.at(plane, std::min(centre + 1, image.width - 1), row)) /
                           4;
                };
                const double value =
                    traits.chromaShiftY == 0 ? column(y) : (column(2 * y) + column(2 * y + 1)) / 2;
                codes.at(plane, x, y) = quantise(value, q);
            }
        }
    }
}

class ReferenceEngine final : public QMPixelTransferSession::Engine {
public:
    QMExpected<void, QMPixelTransferError> run(const QMTransferSurface& source,
                                               const QMTransferSurface& destination,
                                               const QMTransferColorPlan& plan) override {
        Codes sourceCodes = readCodes(source);
        const QMTransferLayoutTraits from = QMTransferTraits(source.layout);
        const QMTransferLayoutTraits to = QMTransferTraits(destination.layout);
        if (source.width == destination.width && source.height == destination.height && from.rgb == to.rgb &&
            from.chromaShiftX == to.chromaShiftX && from.chromaShiftY == to.chromaShiftY &&
            (from.rgb || plan.sourceMatrix == plan.destinationMatrix)) {
            // Nothing to resample: every sample is requantised where it stands.
            Codes destinationCodes = shapeOf(destination);
            for (std::size_t plane = 0; plane < 3; ++plane) {
                const bool chroma = !from.rgb && plane > 0;
                const Quantiser in = quantiserFor(from, source.fullRange, chroma);
                const Quantiser out = quantiserFor(to, destination.fullRange, chroma);
                for (std::size_t i = 0; i < sourceCodes.planes[plane].size(); ++i) {
                    destinationCodes.planes[plane][i] =
                        quantise((sourceCodes.planes[plane][i] - in.offset) / in.scale, out);
                }
            }
            writeCodes(destinationCodes, destination);
            return {};
        }
        decode(sourceCodes, source, picture_);
        convertModel(picture_, QMTransferTraits(source.layout).rgb, QMTransferTraits(destination.layout).rgb,
                     plan);
        Image* result = &picture_;
        if (source.width != destination.width || source.height != destination.height) {
            scale(picture_, scaled_, destination.width, destination.height);
            result = &scaled_;
        }
        Codes destinationCodes = shapeOf(destination);
        encode(*result, destination, destinationCodes);
        writeCodes(destinationCodes, destination);
        return {};
    }

private:
    Image picture_;
    Image scaled_;
};

} // namespace

std::unique_ptr<QMPixelTransferSession::Engine> QMMakeReferenceTransferEngine() {
    return std::make_unique<ReferenceEngine>();
}
