#include <QMMedia/QMPixelBuffer.h>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Rows start on 64-byte boundaries, which the conversion kernels rely on.
constexpr std::size_t kRowAlignment = 64;

std::size_t alignUp(std::size_t value) {
    return (value + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

std::int32_t ceilDiv(std::int32_t value, std::int32_t divisor) {
    return (value + divisor - 1) / divisor;
}

} // namespace

void QMPixelBuffer::AlignedDelete::operator()(std::byte* bytes) const {
    ::operator delete[](bytes, std::align_val_t{kRowAlignment});
}

QMPixelBuffer::QMPixelBuffer(CreationKey, std::int32_t width, std::int32_t height,
                             const QMPixelFormatDescription& description,
                             const std::array<PlaneStorage, 2>& planes, std::byte* data,
                             std::size_t storageSize, Storage storage, std::function<void()> release)
    : width_(width), height_(height), description_(description), planes_(planes), data_(data),
      storageSize_(storageSize), storage_(std::move(storage)), release_(std::move(release)) {}

QMPixelBuffer::~QMPixelBuffer() {
    if (release_) {
        release_();
    }
}

QMPixelBufferRef QMPixelBuffer::create(std::int32_t width, std::int32_t height, std::uint32_t pixelFormat) {
    const std::optional<QMPixelFormatDescription> description = QMPixelFormatDescribe(pixelFormat);
    if (!description || width <= 0 || height <= 0 || width > maximumDimension || height > maximumDimension) {
        return nullptr;
    }
    std::array<PlaneStorage, 2> planes{};
    std::size_t offset = 0;
    for (std::size_t index = 0; index < description->memoryPlaneCount; ++index) {
        const QMPixelFormatPlaneLayout& layout = description->planes[index];
        PlaneStorage& plane = planes[index];
        plane.width = ceilDiv(width, layout.horizontalSubsampling);
        plane.height = ceilDiv(height, layout.verticalSubsampling);
        const auto blocks = static_cast<std::size_t>(ceilDiv(plane.width, layout.pixelsPerBlock));
        plane.bytesPerRow = alignUp(blocks * static_cast<std::size_t>(layout.bytesPerBlock));
        plane.offset = offset;
        offset += plane.bytesPerRow * static_cast<std::size_t>(plane.height);
    }
    // Large frames may not fit; that is a refusal, not an exception.
    Storage storage(
        static_cast<std::byte*>(::operator new[](offset, std::align_val_t{kRowAlignment}, std::nothrow)));
    if (!storage) {
        return nullptr;
    }
    std::memset(storage.get(), 0, offset);
    std::byte* const data = storage.get();
    return std::make_shared<QMPixelBuffer>(CreationKey{}, width, height, *description, planes, data, offset,
                                           std::move(storage), nullptr);
}

QMPixelBufferRef QMPixelBuffer::createWrapping(std::int32_t width, std::int32_t height,
                                               std::uint32_t pixelFormat, std::size_t bytesPerRow,
                                               std::byte* bytes, std::function<void()> release) {
    const std::optional<QMPixelFormatDescription> description = QMPixelFormatDescribe(pixelFormat);
    if (bytes == nullptr || !description || description->planar || width <= 0 || height <= 0 ||
        width > maximumDimension || height > maximumDimension) {
        return nullptr;
    }
    const QMPixelFormatPlaneLayout& layout = description->planes[0];
    const auto rowSize = static_cast<std::size_t>(ceilDiv(width, layout.pixelsPerBlock)) *
                         static_cast<std::size_t>(layout.bytesPerBlock);
    const auto rows = static_cast<std::size_t>(height);
    if (bytesPerRow < rowSize || bytesPerRow > SIZE_MAX / rows) {
        return nullptr;
    }
    std::array<PlaneStorage, 2> planes{};
    planes[0] = PlaneStorage{width, height, bytesPerRow, 0};
    try {
        return std::make_shared<QMPixelBuffer>(CreationKey{}, width, height, *description, planes, bytes,
                                               bytesPerRow * rows, Storage{}, std::move(release));
    } catch (const std::bad_alloc&) {
        // The owner keeps its memory: the release is not called for a buffer that was never made.
        return nullptr;
    }
}

const QMPixelBuffer::PlaneStorage* QMPixelBuffer::planeStorage(std::size_t plane) const {
    if (!isPlanar() || plane >= planeCount()) {
        return nullptr;
    }
    return &planes_[plane];
}

std::int32_t QMPixelBuffer::widthOfPlane(std::size_t plane) const {
    const PlaneStorage* storage = planeStorage(plane);
    return storage ? storage->width : 0;
}

std::int32_t QMPixelBuffer::heightOfPlane(std::size_t plane) const {
    const PlaneStorage* storage = planeStorage(plane);
    return storage ? storage->height : 0;
}

std::size_t QMPixelBuffer::bytesPerRowOfPlane(std::size_t plane) const {
    const PlaneStorage* storage = planeStorage(plane);
    return storage ? storage->bytesPerRow : 0;
}

std::span<std::byte> QMPixelBuffer::planeBytes(std::size_t plane) {
    const PlaneStorage* storage = planeStorage(plane);
    if (!storage) {
        return {};
    }
    return {storage_.get() + storage->offset,
            storage->bytesPerRow * static_cast<std::size_t>(storage->height)};
}

std::span<const std::byte> QMPixelBuffer::planeBytes(std::size_t plane) const {
    const PlaneStorage* storage = planeStorage(plane);
    if (!storage) {
        return {};
    }
    return {storage_.get() + storage->offset,
            storage->bytesPerRow * static_cast<std::size_t>(storage->height)};
}
