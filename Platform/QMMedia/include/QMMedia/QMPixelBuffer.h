#pragma once
// A reference-counted image buffer. QMPixelBufferRef is the shared handle that frames travel in:
// every holder keeps the buffer alive, and the last one frees it.
//
// Pixels: size, format and plane layout are fixed at creation. The bytes may be written by the one
// producer that created the buffer before it shares it, and are only read afterwards; the buffer
// itself does not order pixel access between threads.
//
// Attachments: key-value metadata (colour tags, receipts, counters), each with a propagation mode.
// Setting a key replaces its value and its mode. Attachment calls are guarded by the buffer's own
// lock, so any thread may read them while another sets them; the system's rule is still that only
// the buffer's owner changes its attachments.

#include <QMMedia/QMAttachment.h>
#include <QMMedia/QMPixelFormat.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

class QMPixelBuffer;
using QMPixelBufferRef = std::shared_ptr<QMPixelBuffer>;

class QMPixelBuffer {
    struct CreationKey {
        explicit CreationKey() = default;
    };

public:
    // The largest width or height a buffer may have.
    static constexpr std::int32_t maximumDimension = 32768;

    // A zero-filled buffer, or null for a size below 1 or above maximumDimension, a format that
    // QMPixelFormatDescribe does not know, or memory that cannot be had. Rows of every plane start
    // on 64-byte boundaries.
    static QMPixelBufferRef create(std::int32_t width, std::int32_t height, std::uint32_t pixelFormat);

    // A buffer over memory someone else owns (a capture card's frame, say), without a copy. The
    // buffer reads and writes those bytes in place; `release` runs exactly once, on whichever thread
    // drops the last reference, and the memory is not touched afterwards. Packed formats only; rows
    // follow the memory's own stride, which must hold a whole row of the format (it need not be a
    // multiple of 64). Null, with `release` not called (the caller still owns the memory), for null
    // bytes, a planar format, or a size, format or stride the buffer cannot describe.
    static QMPixelBufferRef createWrapping(std::int32_t width, std::int32_t height, std::uint32_t pixelFormat,
                                           std::size_t bytesPerRow, std::byte* bytes,
                                           std::function<void()> release);
    ~QMPixelBuffer();

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::uint32_t pixelFormat() const { return description_.pixelFormat; }
    const QMPixelFormatDescription& formatDescription() const { return description_; }

    // Bi-planar buffers are planar; their planeCount is 2. Packed buffers have no planes (0), and
    // the plane accessors answer 0 or an empty span for them, as for any plane index out of range.
    bool isPlanar() const { return description_.planar; }
    std::size_t planeCount() const { return description_.planar ? description_.memoryPlaneCount : 0; }

    // Packed: the row bytes of the image. Planar: those of plane 0.
    std::size_t bytesPerRow() const { return planes_[0].bytesPerRow; }
    // All pixel memory: the packed image, or the planes back to back, plane 0 first. The memory of a
    // buffer made by create() starts on a 64-byte boundary.
    std::span<std::byte> bytes() { return {data_, storageSize_}; }
    std::span<const std::byte> bytes() const { return {data_, storageSize_}; }

    std::int32_t widthOfPlane(std::size_t plane) const;
    std::int32_t heightOfPlane(std::size_t plane) const;
    std::size_t bytesPerRowOfPlane(std::size_t plane) const;
    std::span<std::byte> planeBytes(std::size_t plane);
    std::span<const std::byte> planeBytes(std::size_t plane) const;

    // Attachments.
    void setAttachment(std::string_view key, QMAttachmentValue value, QMAttachmentMode mode);
    // The value and mode under the key, or none.
    std::optional<QMAttachment> attachment(std::string_view key) const;
    void removeAttachment(std::string_view key);
    void removeAllAttachments();
    // Every attachment of one mode.
    QMAttachmentDictionary attachments(QMAttachmentMode mode) const;
    // Sets every entry with the one mode, as setAttachment does for each.
    void setAttachments(const QMAttachmentDictionary& attachments, QMAttachmentMode mode);
    // Copies every propagatable attachment onto the destination (replacing its values under the same
    // keys, keeping its other attachments). Nothing happens when the destination is this buffer.
    void propagateAttachments(QMPixelBuffer& destination) const;

    struct PlaneStorage {
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::size_t bytesPerRow = 0;
        std::size_t offset = 0;
    };
    struct AlignedDelete {
        void operator()(std::byte* bytes) const;
    };
    using Storage = std::unique_ptr<std::byte[], AlignedDelete>;
    QMPixelBuffer(CreationKey, std::int32_t width, std::int32_t height,
                  const QMPixelFormatDescription& description, const std::array<PlaneStorage, 2>& planes,
                  std::byte* data, std::size_t storageSize, Storage storage, std::function<void()> release);
    QMPixelBuffer(const QMPixelBuffer&) = delete;
    QMPixelBuffer& operator=(const QMPixelBuffer&) = delete;

private:
    const PlaneStorage* planeStorage(std::size_t plane) const;

    const std::int32_t width_;
    const std::int32_t height_;
    const QMPixelFormatDescription description_;
    const std::array<PlaneStorage, 2> planes_;
    std::byte* const data_;
    const std::size_t storageSize_;
    // Memory the buffer allocated itself (create()), or the owner's release (createWrapping()).
    const Storage storage_;
    std::function<void()> release_;

    mutable std::mutex attachmentLock_;
    std::map<std::string, QMAttachment, std::less<>> attachments_;
};
