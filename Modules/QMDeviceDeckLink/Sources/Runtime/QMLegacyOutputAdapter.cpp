#include "QMLegacyOutputAdapter.h"

#include "QMLegacyFrameAdapters.h"

#include <QMMedia/QMPixelBuffer.h>
#include <algorithm>
#include <cstring>

namespace {

using State = QMLegacyCallbackInstallState;

bool changing(State state) {
    return state == State::installing || state == State::replacing || state == State::removing;
}

// Pixel buffer formats whose codes are also DeckLink pixel formats.
bool copyableFormat(std::uint32_t format) {
    return format == bmdFormat8BitARGB || format == bmdFormat8BitYUV || format == bmdFormat8BitBGRA ||
           format == bmdFormat10BitYUV;
}

// Wraps a frame the legacy output made (empty when memory runs out, which releases the frame).
com_ptr<QMLegacyOutputFrameAdapter> wrapOutputFrame(com_ptr<IDeckLinkMutableVideoFrame_v14_2_1> legacy) {
    return make_com_ptr<QMLegacyOutputFrameAdapter>(std::move(legacy));
}

} // namespace

QMLegacyOutputAdapter::~QMLegacyOutputAdapter() {
    com_ptr<QMLegacyVideoOutputCallbackThunk> thunk;
    {
        std::lock_guard lock(mutex_);
        thunk = std::move(installed_);
        state_ = State::none;
    }
    // A thunk the runtime would not let go of stays alive through the runtime's reference, with its
    // application callback.
    if (thunk && SUCCEEDED(legacy_->SetScheduledFrameCompletionCallback(nullptr))) {
        thunk->gate().retireAndDrain();
        thunk->SetAppCallback(nullptr);
        thunk->AbandonPendingReceipts();
    }
}

HRESULT QMLegacyOutputAdapter::QueryInterface(REFIID iid, void** object) {
    return answerQuery(iid, object,
                       {{IID_IDeckLinkOutput, static_cast<IDeckLinkOutput*>(this)},
                        {IID_IDeckLinkMacOutput, static_cast<IDeckLinkMacOutput*>(this)}});
}

HRESULT QMLegacyOutputAdapter::DoesSupportVideoMode(BMDVideoConnection connection,
                                                    BMDDisplayMode requestedMode,
                                                    BMDPixelFormat requestedPixelFormat,
                                                    BMDVideoOutputConversionMode conversionMode,
                                                    BMDSupportedVideoModeFlags flags,
                                                    BMDDisplayMode* actualMode, bool* supported) {
    return legacy_->DoesSupportVideoMode(connection, requestedMode, requestedPixelFormat, conversionMode,
                                         flags, actualMode, supported);
}

HRESULT QMLegacyOutputAdapter::GetDisplayMode(BMDDisplayMode mode, IDeckLinkDisplayMode** displayMode) {
    return qmDeckLinkHandOut(
        displayMode, [&](IDeckLinkDisplayMode** made) { return legacy_->GetDisplayMode(mode, made); });
}

HRESULT QMLegacyOutputAdapter::GetDisplayModeIterator(IDeckLinkDisplayModeIterator** iterator) {
    return qmDeckLinkHandOut(
        iterator, [&](IDeckLinkDisplayModeIterator** made) { return legacy_->GetDisplayModeIterator(made); });
}

HRESULT QMLegacyOutputAdapter::SetScreenPreviewCallback(IDeckLinkScreenPreviewCallback* callback) {
    return callback == nullptr ? legacy_->SetScreenPreviewCallback(nullptr) : E_NOTIMPL;
}

HRESULT QMLegacyOutputAdapter::CreateVideoFrame(std::int32_t width, std::int32_t height,
                                                std::int32_t rowBytes, BMDPixelFormat pixelFormat,
                                                BMDFrameFlags flags, IDeckLinkMutableVideoFrame** frame) {
    return qmDeckLinkHandOutWrapped<IDeckLinkMutableVideoFrame, IDeckLinkMutableVideoFrame_v14_2_1>(
        frame,
        [&](IDeckLinkMutableVideoFrame_v14_2_1** legacy) {
            return legacy_->CreateVideoFrame(width, height, rowBytes, pixelFormat, flags, legacy);
        },
        wrapOutputFrame);
}

HRESULT QMLegacyOutputAdapter::CreateVideoFrameWithBuffer(std::int32_t, std::int32_t, std::int32_t,
                                                          BMDPixelFormat, BMDFrameFlags,
                                                          IDeckLinkVideoBuffer*,
                                                          IDeckLinkMutableVideoFrame** frame) {
    if (frame != nullptr) {
        *frame = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT QMLegacyOutputAdapter::RowBytesForPixelFormat(BMDPixelFormat, std::int32_t, std::int32_t* rowBytes) {
    if (rowBytes != nullptr) {
        *rowBytes = 0;
    }
    return E_NOTIMPL;
}

HRESULT QMLegacyOutputAdapter::CreateAncillaryData(BMDPixelFormat pixelFormat,
                                                   IDeckLinkVideoFrameAncillary** buffer) {
    return qmDeckLinkHandOut(buffer, [&](IDeckLinkVideoFrameAncillary** made) {
        return legacy_->CreateAncillaryData(pixelFormat, made);
    });
}

HRESULT QMLegacyOutputAdapter::DisplayVideoFrameSync(IDeckLinkVideoFrame* frame) {
    com_ptr<IDeckLinkVideoFrame_v14_2_1> legacyFrame;
    if (const HRESULT result = qmUnwrapLegacyVideoFrame(frame, legacyFrame); result != S_OK) {
        return result;
    }
    return legacy_->DisplayVideoFrameSync(legacyFrame.get());
}

HRESULT QMLegacyOutputAdapter::GetFrameCompletionReferenceTimestamp(IDeckLinkVideoFrame* frame,
                                                                    BMDTimeScale timeScale,
                                                                    BMDTimeValue* timestamp) {
    com_ptr<IDeckLinkVideoFrame_v14_2_1> legacyFrame;
    if (const HRESULT result = qmUnwrapLegacyVideoFrame(frame, legacyFrame); result != S_OK) {
        return result;
    }
    return legacy_->GetFrameCompletionReferenceTimestamp(legacyFrame.get(), timeScale, timestamp);
}

HRESULT QMLegacyOutputAdapter::ScheduleVideoFrame(IDeckLinkVideoFrame* frame, BMDTimeValue displayTime,
                                                  BMDTimeValue displayDuration, BMDTimeScale timeScale) {
    com_ptr<IDeckLinkVideoFrame_v14_2_1> legacyFrame;
    if (const HRESULT result = qmUnwrapLegacyVideoFrame(frame, legacyFrame); result != S_OK) {
        return result;
    }
    com_ptr<QMLegacyVideoOutputCallbackThunk> thunk;
    std::uint64_t token = 0;
    {
        std::lock_guard lock(mutex_);
        if (changing(state_)) {
            return E_ABORT;
        }
        if (state_ == State::installed && installed_) {
            thunk = installed_;
            if (!thunk->Track(legacyFrame.get(), frame, &token)) {
                return E_OUTOFMEMORY;
            }
        }
    }
    const HRESULT result =
        legacy_->ScheduleVideoFrame(legacyFrame.get(), displayTime, displayDuration, timeScale);
    if (FAILED(result) && thunk) {
        thunk->RemovePendingReceipt(legacyFrame.get(), token);
    }
    return result;
}

HRESULT QMLegacyOutputAdapter::SetScheduledFrameCompletionCallback(IDeckLinkVideoOutputCallback* callback) {
    std::unique_lock lock(mutex_);
    if (changing(state_)) {
        return E_ABORT;
    }
    if (callback != nullptr) {
        if (state_ == State::installed) {
            // The runtime keeps the thunk it holds; only the application callback behind it changes.
            const com_ptr<QMLegacyVideoOutputCallbackThunk> thunk = installed_;
            state_ = State::replacing;
            lock.unlock();
            if (!thunk) {
                lock.lock();
                state_ = State::none;
                return E_FAIL;
            }
            thunk->SetAppCallback(callback);
            lock.lock();
            state_ = State::installed;
            return S_OK;
        }
        state_ = State::installing;
        lock.unlock();
        auto thunk = make_com_ptr<QMLegacyVideoOutputCallbackThunk>(
            com_ptr<IDeckLinkVideoOutputCallback>::retain(callback));
        if (!thunk) {
            lock.lock();
            state_ = State::none;
            return E_OUTOFMEMORY;
        }
        const HRESULT result = legacy_->SetScheduledFrameCompletionCallback(thunk.get());
        // Recorded as installed whatever the runtime answered: a later null install tries the removal.
        lock.lock();
        installed_ = std::move(thunk);
        state_ = State::installed;
        return result;
    }

    if (state_ == State::none) {
        return S_OK;
    }
    state_ = State::removing;
    com_ptr<QMLegacyVideoOutputCallbackThunk> thunk = installed_;
    lock.unlock();
    const HRESULT result = legacy_->SetScheduledFrameCompletionCallback(nullptr);
    if (FAILED(result)) {
        lock.lock();
        state_ = State::installed;
        return result;
    }
    if (thunk) {
        // No completion of another thread is running or will start once this returns.
        thunk->gate().retireAndDrain();
        thunk->SetAppCallback(nullptr);
        thunk->AbandonPendingReceipts();
    }
    com_ptr<QMLegacyVideoOutputCallbackThunk> forgotten;
    lock.lock();
    forgotten = std::move(installed_);
    state_ = State::none;
    lock.unlock();
    return S_OK;
}

HRESULT QMLegacyOutputAdapter::CreateVideoFrameFromCVPixelBufferRef(QMPixelBuffer* pixelBuffer,
                                                                    IDeckLinkVideoFrame** frame) {
    if (frame == nullptr) {
        return E_POINTER;
    }
    *frame = nullptr;
    constexpr std::size_t kLimit = 0x80000000u;
    if (pixelBuffer == nullptr || pixelBuffer->isPlanar() || !copyableFormat(pixelBuffer->pixelFormat()) ||
        pixelBuffer->width() <= 0 || static_cast<std::size_t>(pixelBuffer->width()) >= kLimit ||
        pixelBuffer->height() <= 0 || static_cast<std::size_t>(pixelBuffer->height()) >= kLimit ||
        pixelBuffer->bytesPerRow() == 0 || pixelBuffer->bytesPerRow() >= kLimit) {
        return E_INVALIDARG;
    }
    const std::span<const std::byte> source = std::as_const(*pixelBuffer).bytes();
    if (source.data() == nullptr) {
        return E_FAIL;
    }
    const auto width = static_cast<std::int32_t>(pixelBuffer->width());
    const auto height = static_cast<std::int32_t>(pixelBuffer->height());
    const std::size_t sourceRowBytes = pixelBuffer->bytesPerRow();

    com_ptr<IDeckLinkMutableVideoFrame_v14_2_1> legacyFrame;
    const HRESULT created =
        legacy_->CreateVideoFrame(width, height, static_cast<std::int32_t>(sourceRowBytes),
                                  pixelBuffer->pixelFormat(), bmdFrameFlagDefault, legacyFrame.put());
    if (FAILED(created)) {
        return created;
    }
    if (!legacyFrame) {
        return E_FAIL;
    }
    void* bytes = nullptr;
    if (FAILED(legacyFrame->GetBytes(&bytes)) || bytes == nullptr) {
        return E_FAIL;
    }
    const long frameRowBytes = legacyFrame->GetRowBytes();
    if (frameRowBytes <= 0 || static_cast<std::size_t>(frameRowBytes) < sourceRowBytes ||
        static_cast<std::uint64_t>(frameRowBytes) > UINT64_MAX / static_cast<std::uint64_t>(height)) {
        return E_FAIL;
    }
    // Only the picture of each row is copied: the buffer's row padding may hold anything, and the
    // frame's padding is zero.
    const QMPixelFormatPlaneLayout& layout = pixelBuffer->formatDescription().planes[0];
    const std::size_t pictureRowBytes =
        std::min(sourceRowBytes,
                 static_cast<std::size_t>((width + layout.pixelsPerBlock - 1) / layout.pixelsPerBlock) *
                     static_cast<std::size_t>(layout.bytesPerBlock));
    auto* destination = static_cast<std::byte*>(bytes);
    std::memset(destination, 0, static_cast<std::size_t>(frameRowBytes) * static_cast<std::size_t>(height));
    for (std::int32_t row = 0; row < height; ++row) {
        std::memcpy(destination + static_cast<std::size_t>(row) * static_cast<std::size_t>(frameRowBytes),
                    source.data() + static_cast<std::size_t>(row) * sourceRowBytes, pictureRowBytes);
    }
    auto adapter = wrapOutputFrame(std::move(legacyFrame));
    if (!adapter) {
        return E_OUTOFMEMORY;
    }
    *frame = static_cast<IDeckLinkVideoFrame*>(static_cast<IDeckLinkMutableVideoFrame*>(adapter.detach()));
    return S_OK;
}
