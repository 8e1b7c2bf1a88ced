// The fast path: libswscale converts and scales between the layouts it knows; 'v210', 'v216' and
// 'R10k' are unpacked before it and packed after it by the packed kernels. A picture that needs
// no conversion (same layout family, raster and colour) is copied, unpacked or packed straight into
// the destination. Scaler contexts and intermediate pictures are kept while the geometry stays.

#include "Compression/QMCodecLibrarySupport.h"
#include "Transfer/QMPackedKernels.h"
#include "Transfer/QMTransferEngine.h"

#include <QMMedia/Packed/V210PackedSamples.h>
#include <optional>
#include <tuple>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
}

namespace {

// The scaler's layout for a transfer layout: the layout itself, or the planar form a kernel
// unpacks it to.
AVPixelFormat scalerFormat(QMTransferLayout layout) {
    switch (layout) {
    case QMTransferLayout::v210:
    case QMTransferLayout::yuv422p10:
        return AV_PIX_FMT_YUV422P10LE;
    case QMTransferLayout::v216:
        return AV_PIX_FMT_YUV422P16LE;
    case QMTransferLayout::r10k:
        return AV_PIX_FMT_GBRP10LE;
    case QMTransferLayout::uyvy8:
        return AV_PIX_FMT_UYVY422;
    case QMTransferLayout::bgra8:
        return AV_PIX_FMT_BGRA;
    case QMTransferLayout::nv12:
    case QMTransferLayout::yuv420p:
        return AV_PIX_FMT_YUV420P;
    case QMTransferLayout::p010:
        return AV_PIX_FMT_YUV420P10LE;
    case QMTransferLayout::p210:
        return AV_PIX_FMT_YUV422P10LE;
    case QMTransferLayout::yuv422p:
        return AV_PIX_FMT_YUV422P;
    case QMTransferLayout::yuv420p10:
        return AV_PIX_FMT_YUV420P10LE;
    case QMTransferLayout::yuv444p10:
        return AV_PIX_FMT_YUV444P10LE;
    }
    return AV_PIX_FMT_NONE;
}

// Plane pointers and strides in the scaler's terms.
struct Planes {
    std::array<std::uint8_t*, 4> data{};
    std::array<int, 4> strides{};

    std::array<std::size_t, 3> byteStrides() const {
        return {static_cast<std::size_t>(strides[0]), static_cast<std::size_t>(strides[1]),
                static_cast<std::size_t>(strides[2])};
    }
    QMPlanes16 asPlanes16() const {
        QMPlanes16 planes;
        for (std::size_t i = 0; i < 3; ++i) {
            planes.rows[i] = reinterpret_cast<std::uint16_t*>(data[i]);
            planes.strides[i] = static_cast<std::size_t>(strides[i]);
        }
        return planes;
    }
};

bool needsKernel(QMTransferLayout layout) {
    switch (layout) {
    case QMTransferLayout::v210:
    case QMTransferLayout::v216:
    case QMTransferLayout::r10k:
    case QMTransferLayout::nv12:
    case QMTransferLayout::p010:
    case QMTransferLayout::p210:
        return true;
    default:
        return false;
    }
}

QMBiplanarRows biplanarOf(const QMTransferSurface& surface) {
    return {{surface.planes[0], surface.planes[1]}, {surface.strides[0], surface.strides[1]}};
}

// The chroma raster of a bi-planar surface.
std::pair<std::int32_t, std::int32_t> chromaSize(const QMTransferSurface& surface) {
    const QMTransferLayoutTraits traits = QMTransferTraits(surface.layout);
    return {(surface.width + 1) >> traits.chromaShiftX,
            (surface.height + (1 << traits.chromaShiftY) - 1) >> traits.chromaShiftY};
}

void unpack(const QMTransferSurface& source, const Planes& planes) {
    const auto [chromaWidth, chromaHeight] = chromaSize(source);
    switch (source.layout) {
    case QMTransferLayout::v210:
        QMUnpackV210(source.planes[0], source.strides[0], source.width, source.height, planes.asPlanes16());
        break;
    case QMTransferLayout::v216:
        QMUnpackV216(source.planes[0], source.strides[0], source.width, source.height, planes.asPlanes16());
        break;
    case QMTransferLayout::r10k:
        QMUnpackR10k(source.planes[0], source.strides[0], source.width, source.height, planes.asPlanes16());
        break;
    case QMTransferLayout::nv12:
        QMSplitBiplanar8(biplanarOf(source), source.width, source.height, chromaWidth, chromaHeight,
                         {planes.data[0], planes.data[1], planes.data[2]}, planes.byteStrides());
        break;
    default:
        QMSplitBiplanar10(biplanarOf(source), source.width, source.height, chromaWidth, chromaHeight,
                          planes.asPlanes16());
        break;
    }
}

void pack(const Planes& planes, const QMTransferSurface& destination) {
    const auto [chromaWidth, chromaHeight] = chromaSize(destination);
    const std::int32_t width = destination.width;
    const std::int32_t height = destination.height;
    switch (destination.layout) {
    case QMTransferLayout::v210:
        QMPackV210(planes.asPlanes16(), width, height, destination.planes[0], destination.strides[0]);
        break;
    case QMTransferLayout::v216:
        QMPackV216(planes.asPlanes16(), width, height, destination.planes[0], destination.strides[0]);
        break;
    case QMTransferLayout::r10k:
        QMPackR10k(planes.asPlanes16(), width, height, destination.planes[0], destination.strides[0]);
        break;
    case QMTransferLayout::nv12:
        QMJoinBiplanar8({planes.data[0], planes.data[1], planes.data[2]}, planes.byteStrides(), width, height,
                        chromaWidth, chromaHeight, biplanarOf(destination));
        break;
    default:
        QMJoinBiplanar10(planes.asPlanes16(), width, height, chromaWidth, chromaHeight,
                         biplanarOf(destination));
        break;
    }
}

int scalerColorspace(QMTransferMatrix matrix) {
    switch (matrix) {
    case QMTransferMatrix::bt601:
        return SWS_CS_ITU601;
    case QMTransferMatrix::bt2020:
        return SWS_CS_BT2020;
    case QMTransferMatrix::bt709:
        break;
    }
    return SWS_CS_ITU709;
}

Planes planesOf(const QMTransferSurface& surface) {
    Planes planes;
    for (std::size_t i = 0; i < 3; ++i) {
        planes.data[i] = surface.planes[i];
        planes.strides[i] = static_cast<int>(surface.strides[i]);
    }
    return planes;
}

// An intermediate picture, reallocated only when its format or raster changes.
class Scratch {
public:
    Scratch() = default;
    ~Scratch() { av_freep(&planes_.data[0]); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::optional<Planes> ensure(AVPixelFormat format, std::int32_t width, std::int32_t height) {
        if (format != format_ || width != width_ || height != height_) {
            av_freep(&planes_.data[0]);
            format_ = AV_PIX_FMT_NONE;
            if (av_image_alloc(planes_.data.data(), planes_.strides.data(), width, height, format, 64) < 0) {
                planes_ = {};
                return std::nullopt;
            }
            format_ = format;
            width_ = width;
            height_ = height;
        }
        return planes_;
    }

private:
    AVPixelFormat format_ = AV_PIX_FMT_NONE;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    Planes planes_;
};

// One scaler context and what it was made for.
struct ScalerPass {
    using Key = std::tuple<AVPixelFormat, std::int32_t, std::int32_t, AVPixelFormat, std::int32_t,
                           std::int32_t, QMTransferMatrix, bool, QMTransferMatrix, bool>;
    std::optional<Key> key;
    QMCodecScalerHandle context;

    SwsContext* prepare(const Key& wanted) {
        if (key == wanted && context) {
            return context.get();
        }
        key.reset();
        const auto& [from, fromWidth, fromHeight, to, toWidth, toHeight, fromMatrix, fromFull, toMatrix,
                     toFull] = wanted;
        context.reset(sws_getContext(fromWidth, fromHeight, from, toWidth, toHeight, to,
                                     SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP,
                                     nullptr, nullptr, nullptr));
        if (!context) {
            return nullptr;
        }
        sws_setColorspaceDetails(context.get(), sws_getCoefficients(scalerColorspace(fromMatrix)),
                                 fromFull ? 1 : 0, sws_getCoefficients(scalerColorspace(toMatrix)),
                                 toFull ? 1 : 0, 0, 1 << 16, 1 << 16);
        key = wanted;
        return context.get();
    }
};

QMUnexpected<QMPixelTransferError> refusedPair(const QMTransferSurface& source,
                                               const QMTransferSurface& destination) {
    return QMUnexpected(QMPixelTransferError{
        QMPixelTransferError::Kind::unsupportedPair,
        "no conversion from " + source.name + " " + std::to_string(source.width) + "x" +
            std::to_string(source.height) + " to " + destination.name + " " +
            std::to_string(destination.width) + "x" + std::to_string(destination.height)});
}

QMUnexpected<QMPixelTransferError> outOfMemory() {
    return QMUnexpected(QMPixelTransferError{QMPixelTransferError::Kind::unsupportedPair,
                                             "no memory for an intermediate picture"});
}

class FastEngine final : public QMPixelTransferSession::Engine {
public:
    QMExpected<void, QMPixelTransferError> run(const QMTransferSurface& source,
                                               const QMTransferSurface& destination,
                                               const QMTransferColorPlan& plan) override;

private:
    QMExpected<void, QMPixelTransferError> scale(const QMTransferSurface& source, const Planes& from,
                                                 const QMTransferSurface& destination, const Planes& to,
                                                 const QMTransferColorPlan& plan);

    Scratch unpacked_;
    Scratch packed_;
    Scratch middle_;
    ScalerPass first_;
    ScalerPass second_;
};

QMExpected<void, QMPixelTransferError> FastEngine::run(const QMTransferSurface& source,
                                                       const QMTransferSurface& destination,
                                                       const QMTransferColorPlan& plan) {
    const AVPixelFormat from = scalerFormat(source.layout);
    const AVPixelFormat to = scalerFormat(destination.layout);
    const bool sourceRGB = QMTransferTraits(source.layout).rgb;
    const bool destinationRGB = QMTransferTraits(destination.layout).rgb;
    const bool sameColor =
        sourceRGB == destinationRGB && (sourceRGB || (plan.sourceMatrix == plan.destinationMatrix &&
                                                      plan.sourceFull == plan.destinationFull));
    const bool plainCopy =
        from == to && sameColor && source.width == destination.width && source.height == destination.height;

    // 'v210' to 'v216' unchanged is the exact widening of the media layer's v210 codec, row by row.
    if (source.layout == QMTransferLayout::v210 && destination.layout == QMTransferLayout::v216 &&
        sameColor && source.width == destination.width && source.height == destination.height &&
        source.width % 2 == 0) {
        const std::size_t sourceRow = (static_cast<std::size_t>(source.width) + 5) / 6 * 16;
        const std::size_t destinationRow = static_cast<std::size_t>(destination.width) * 4;
        for (std::int32_t y = 0; y < source.height; ++y) {
            V210WidenRowToV216(
                {reinterpret_cast<const std::byte*>(source.planes[0] +
                                                    static_cast<std::size_t>(y) * source.strides[0]),
                 sourceRow},
                static_cast<std::uint32_t>(source.width),
                {reinterpret_cast<std::byte*>(destination.planes[0] +
                                              static_cast<std::size_t>(y) * destination.strides[0]),
                 destinationRow});
        }
        return {};
    }

    // Where the scaler's form of the source lies: in the source, or unpacked.
    Planes read = planesOf(source);
    Planes write = planesOf(destination);
    if (needsKernel(destination.layout)) {
        if (plainCopy && !needsKernel(source.layout)) {
            write = read; // pack straight from the source
        } else {
            const std::optional<Planes> planes = packed_.ensure(to, destination.width, destination.height);
            if (!planes) {
                return outOfMemory();
            }
            write = *planes;
        }
    }
    if (needsKernel(source.layout)) {
        if (plainCopy && !needsKernel(destination.layout)) {
            read = write; // unpack straight into the destination
        } else if (plainCopy) {
            read = write; // unpack into the intermediate the destination is packed from
        } else {
            const std::optional<Planes> planes = unpacked_.ensure(from, source.width, source.height);
            if (!planes) {
                return outOfMemory();
            }
            read = *planes;
        }
        unpack(source, read);
    }
    if (plainCopy) {
        if (read.data != write.data) {
            av_image_copy(write.data.data(), write.strides.data(),
                          const_cast<const std::uint8_t**>(read.data.data()), read.strides.data(), to,
                          destination.width, destination.height);
        }
    } else if (auto scaled = scale(source, read, destination, write, plan); !scaled) {
        return scaled;
    }
    if (needsKernel(destination.layout)) {
        pack(write, destination);
    }
    return {};
}

QMExpected<void, QMPixelTransferError> FastEngine::scale(const QMTransferSurface& source, const Planes& from,
                                                         const QMTransferSurface& destination,
                                                         const Planes& to, const QMTransferColorPlan& plan) {
    const AVPixelFormat fromFormat = scalerFormat(source.layout);
    const AVPixelFormat toFormat = scalerFormat(destination.layout);
    const bool sourceRGB = QMTransferTraits(source.layout).rgb;
    const bool destinationRGB = QMTransferTraits(destination.layout).rgb;
    // The scaler applies matrices only between Y'CbCr and RGB, so a change of matrix or range between
    // two Y'CbCr layouts goes through 16-bit RGB.
    const bool throughRGB =
        !sourceRGB && !destinationRGB &&
        (plan.sourceMatrix != plan.destinationMatrix || plan.sourceFull != plan.destinationFull);
    auto runPass = [&](ScalerPass& pass, const ScalerPass::Key& key, const Planes& in, std::int32_t inHeight,
                       const Planes& out, std::int32_t outHeight) -> QMExpected<void, QMPixelTransferError> {
        SwsContext* context = pass.prepare(key);
        if (context == nullptr) {
            return refusedPair(source, destination);
        }
        const int rows = sws_scale(context, in.data.data(), in.strides.data(), 0, inHeight, out.data.data(),
                                   out.strides.data());
        if (rows != outHeight) {
            return refusedPair(source, destination);
        }
        return {};
    };
    if (!throughRGB) {
        return runPass(first_,
                       {fromFormat, source.width, source.height, toFormat, destination.width,
                        destination.height, plan.sourceMatrix, sourceRGB || plan.sourceFull,
                        plan.destinationMatrix, destinationRGB || plan.destinationFull},
                       from, source.height, to, destination.height);
    }
    const std::optional<Planes> middle =
        middle_.ensure(AV_PIX_FMT_GBRP16LE, destination.width, destination.height);
    if (!middle) {
        return outOfMemory();
    }
    if (auto first =
            runPass(first_,
                    {fromFormat, source.width, source.height, AV_PIX_FMT_GBRP16LE, destination.width,
                     destination.height, plan.sourceMatrix, plan.sourceFull, plan.sourceMatrix, true},
                    from, source.height, *middle, destination.height);
        !first) {
        return first;
    }
    return runPass(second_,
                   {AV_PIX_FMT_GBRP16LE, destination.width, destination.height, toFormat, destination.width,
                    destination.height, plan.destinationMatrix, true, plan.destinationMatrix,
                    plan.destinationFull},
                   *middle, destination.height, to, destination.height);
}

} // namespace

std::unique_ptr<QMPixelTransferSession::Engine> QMMakeFastTransferEngine() {
    return std::make_unique<FastEngine>();
}
