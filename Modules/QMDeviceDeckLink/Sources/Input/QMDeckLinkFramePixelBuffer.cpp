#include "Input/QMDeckLinkFramePixelBuffer.h"

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaceIDs.h>
#include <limits>

QMPixelBufferRef QMWrapDeckLinkInputFrame(IDeckLinkVideoInputFrame* frame) {
    if (frame == nullptr) {
        return nullptr;
    }
    const auto held = com_ptr<IDeckLinkVideoInputFrame>::retain(frame);
    com_ptr<IDeckLinkMacVideoBuffer> platformBuffer;
    if (held.query(IID_IDeckLinkMacVideoBuffer, platformBuffer) == S_OK) {
        std::shared_ptr<QMPixelBuffer> buffer;
        if (platformBuffer->CreateCVPixelBufferRef(&buffer) == S_OK && buffer) {
            return buffer;
        }
    }
    com_ptr<IDeckLinkVideoBuffer> videoBuffer;
    if (held.query(IID_IDeckLinkVideoBuffer, videoBuffer) != S_OK) {
        return nullptr;
    }
    const long width = frame->GetWidth();
    const long height = frame->GetHeight();
    const long rowBytes = frame->GetRowBytes();
    if (width < 1 || height < 1 || rowBytes < 1 || width > std::numeric_limits<std::int32_t>::max() ||
        height > std::numeric_limits<std::int32_t>::max() ||
        videoBuffer->StartAccess(bmdBufferAccessRead) != S_OK) {
        return nullptr;
    }
    void* bytes = nullptr;
    if (videoBuffer->GetBytes(&bytes) != S_OK || bytes == nullptr) {
        videoBuffer->EndAccess(bmdBufferAccessRead);
        return nullptr;
    }
    // The release owns the frame's reference and its read access; it runs once, when the buffer dies.
    IDeckLinkVideoBuffer* access = videoBuffer.get();
    auto buffer = QMPixelBuffer::createWrapping(
        static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), frame->GetPixelFormat(),
        static_cast<std::size_t>(rowBytes), static_cast<std::byte*>(bytes), [access] {
            access->EndAccess(bmdBufferAccessRead);
            access->Release();
        });
    if (!buffer) {
        videoBuffer->EndAccess(bmdBufferAccessRead);
        return nullptr;
    }
    [[maybe_unused]] IDeckLinkVideoBuffer* owned = videoBuffer.detach(); // the buffer's release owns it
    return buffer;
}
