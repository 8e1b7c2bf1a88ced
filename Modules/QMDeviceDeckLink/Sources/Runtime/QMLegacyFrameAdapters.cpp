#include "QMLegacyFrameAdapters.h"

#include "QMLegacyAncillaryAdapters.h"

#include <QMMedia/QMPixelBuffer.h>
#include <cstdint>
#include <type_traits>

template <typename Current, typename Legacy>
HRESULT QMLegacyVideoFrameAdapterBase<Current, Legacy>::QueryInterface(REFIID iid, void** object) {
    constexpr const CFUUIDBytes& currentIID = std::is_same_v<Current, IDeckLinkVideoInputFrame>
                                                  ? IID_IDeckLinkVideoInputFrame
                                                  : IID_IDeckLinkMutableVideoFrame;
    if (const HRESULT result = this->answerQuery(
            iid, object,
            {{IID_IDeckLinkVideoFrame, static_cast<IDeckLinkVideoFrame*>(static_cast<Current*>(this))},
             {currentIID, static_cast<Current*>(this)},
             {IID_QMLegacyVideoFrameBridge, static_cast<QMLegacyVideoFrameBridge*>(this)}});
        result != E_NOINTERFACE) {
        return result;
    }
    const auto legacyFrame = com_ptr<IDeckLinkVideoFrame_v14_2_1>::retain(this->legacyFrame());
    if (iid == IID_IDeckLinkVideoBuffer) {
        auto shim = make_com_ptr<QMLegacyVideoBufferShim>(legacyFrame);
        *object = static_cast<IDeckLinkVideoBuffer*>(shim.detach());
        return *object != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    if (iid == IID_IDeckLinkMacVideoBuffer) {
        auto shim = make_com_ptr<QMLegacyMacVideoBufferShim>(legacyFrame);
        *object = static_cast<IDeckLinkMacVideoBuffer*>(shim.detach());
        return *object != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    if (iid == IID_IDeckLinkVideoFrameAncillaryPackets) {
        return qmDeckLinkHandOutWrapped<IDeckLinkVideoFrameAncillaryPackets,
                                        IDeckLinkVideoFrameAncillaryPackets_v15_2>(
            reinterpret_cast<IDeckLinkVideoFrameAncillaryPackets**>(object),
            [&](IDeckLinkVideoFrameAncillaryPackets_v15_2** legacy) {
                return legacyFrame->QueryInterface(IID_IDeckLinkVideoFrameAncillaryPackets_v15_2,
                                                   reinterpret_cast<void**>(legacy));
            },
            [](com_ptr<IDeckLinkVideoFrameAncillaryPackets_v15_2> legacy) {
                return make_com_ptr<QMLegacyAncillaryPacketsAdapter>(std::move(legacy));
            });
    }
    if (iid == IID_IDeckLinkVideoFrameMetadataExtensions) {
        // The metadata interface is the same in both revisions: the legacy object itself is handed out.
        return qmDeckLinkHandOut(object,
                                 [&](void** legacy) { return legacyFrame->QueryInterface(iid, legacy); });
    }
    return E_NOINTERFACE;
}

template <typename Current, typename Legacy>
HRESULT QMLegacyVideoFrameAdapterBase<Current, Legacy>::GetTimecode(BMDTimecodeFormat format,
                                                                    IDeckLinkTimecode** timecode) {
    return qmDeckLinkHandOut(timecode,
                             [&](IDeckLinkTimecode** made) { return legacy_->GetTimecode(format, made); });
}

template <typename Current, typename Legacy>
HRESULT
QMLegacyVideoFrameAdapterBase<Current, Legacy>::GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) {
    return qmDeckLinkHandOut(
        ancillary, [&](IDeckLinkVideoFrameAncillary** made) { return legacy_->GetAncillaryData(made); });
}

template <typename Current, typename Legacy>
HRESULT
QMLegacyVideoFrameAdapterBase<Current, Legacy>::CopyLegacyVideoFrame(IDeckLinkVideoFrame_v14_2_1** frame) {
    if (frame == nullptr) {
        return E_POINTER;
    }
    *frame = com_ptr<IDeckLinkVideoFrame_v14_2_1>::retain(legacyFrame()).detach();
    return S_OK;
}

template class QMLegacyVideoFrameAdapterBase<IDeckLinkVideoInputFrame, IDeckLinkVideoInputFrame_v14_2_1>;
template class QMLegacyVideoFrameAdapterBase<IDeckLinkMutableVideoFrame, IDeckLinkMutableVideoFrame_v14_2_1>;

// Input frames.

HRESULT QMLegacyInputFrameAdapter::GetStreamTime(BMDTimeValue* frameTime, BMDTimeValue* frameDuration,
                                                 BMDTimeScale timeScale) {
    return legacy_->GetStreamTime(frameTime, frameDuration, timeScale);
}

HRESULT QMLegacyInputFrameAdapter::GetHardwareReferenceTimestamp(BMDTimeScale timeScale,
                                                                 BMDTimeValue* frameTime,
                                                                 BMDTimeValue* frameDuration) {
    return legacy_->GetHardwareReferenceTimestamp(timeScale, frameTime, frameDuration);
}

// Output frames.

HRESULT QMLegacyOutputFrameAdapter::SetFlags(BMDFrameFlags flags) {
    return legacy_->SetFlags(flags);
}

HRESULT QMLegacyOutputFrameAdapter::SetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode* timecode) {
    return legacy_->SetTimecode(format, timecode);
}

HRESULT QMLegacyOutputFrameAdapter::SetTimecodeFromComponents(BMDTimecodeFormat format, std::uint8_t hours,
                                                              std::uint8_t minutes, std::uint8_t seconds,
                                                              std::uint8_t frames, BMDTimecodeFlags flags) {
    return legacy_->SetTimecodeFromComponents(format, hours, minutes, seconds, frames, flags);
}

HRESULT QMLegacyOutputFrameAdapter::SetAncillaryData(IDeckLinkVideoFrameAncillary* ancillary) {
    return legacy_->SetAncillaryData(ancillary);
}

HRESULT QMLegacyOutputFrameAdapter::SetTimecodeUserBits(BMDTimecodeFormat format,
                                                        BMDTimecodeUserBits userBits) {
    return legacy_->SetTimecodeUserBits(format, userBits);
}

HRESULT QMLegacyOutputFrameAdapter::SetInterfaceProvider(REFIID, IUnknown*) {
    return E_NOTIMPL;
}

// Unwrapping.

HRESULT qmUnwrapLegacyVideoFrame(IDeckLinkVideoFrame* frame, com_ptr<IDeckLinkVideoFrame_v14_2_1>& legacy) {
    legacy.reset();
    if (frame == nullptr) {
        return E_POINTER;
    }
    com_ptr<QMLegacyVideoFrameBridge> bridge;
    if (const HRESULT result =
            com_ptr<IDeckLinkVideoFrame>::retain(frame).query(IID_QMLegacyVideoFrameBridge, bridge);
        result != S_OK) {
        return result;
    }
    IDeckLinkVideoFrame_v14_2_1* copied = nullptr;
    const HRESULT copiedResult = bridge->CopyLegacyVideoFrame(&copied);
    legacy = com_ptr<IDeckLinkVideoFrame_v14_2_1>::adopt(copied);
    if (FAILED(copiedResult) || !legacy) {
        legacy.reset();
        return E_FAIL;
    }
    return S_OK;
}

// Buffer shims.

HRESULT QMLegacyVideoBufferShim::QueryInterface(REFIID iid, void** object) {
    return answerQuery(iid, object, {{IID_IDeckLinkVideoBuffer, static_cast<IDeckLinkVideoBuffer*>(this)}});
}

HRESULT QMLegacyVideoBufferShim::GetBytes(void** buffer) {
    return qmDeckLinkHandOut(buffer, [&](void** bytes) { return legacy_->GetBytes(bytes); });
}

HRESULT QMLegacyMacVideoBufferShim::QueryInterface(REFIID iid, void** object) {
    return answerQuery(iid, object,
                       {{IID_IDeckLinkMacVideoBuffer, static_cast<IDeckLinkMacVideoBuffer*>(this)}});
}

HRESULT QMLegacyMacVideoBufferShim::CreateCVPixelBufferRef(std::shared_ptr<QMPixelBuffer>* pixelBuffer) {
    if (pixelBuffer == nullptr) {
        return E_POINTER;
    }
    pixelBuffer->reset();
    void* bytes = nullptr;
    if (const HRESULT result = legacy_->GetBytes(&bytes); FAILED(result)) {
        return result;
    }
    if (bytes == nullptr) {
        return E_FAIL;
    }
    const long width = legacy_->GetWidth();
    const long height = legacy_->GetHeight();
    const long rowBytes = legacy_->GetRowBytes();
    if (width <= 0 || height <= 0 || rowBytes <= 0 || width > INT32_MAX || height > INT32_MAX) {
        return E_FAIL;
    }
    // The buffer keeps the legacy frame (and so its memory) alive until it is freed.
    IDeckLinkVideoFrame_v14_2_1* kept = com_ptr<IDeckLinkVideoFrame_v14_2_1>::retain(legacy_.get()).detach();
    auto wrapped = QMPixelBuffer::createWrapping(
        static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), legacy_->GetPixelFormat(),
        static_cast<std::size_t>(rowBytes), static_cast<std::byte*>(bytes), [kept] { kept->Release(); });
    if (!wrapped) {
        kept->Release();
        return E_FAIL;
    }
    *pixelBuffer = std::move(wrapped);
    return S_OK;
}
