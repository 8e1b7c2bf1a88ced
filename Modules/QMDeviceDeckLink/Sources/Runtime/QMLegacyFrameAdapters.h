#pragma once
// Frames of an older (14.2.1) runtime presented as current frames: the input frames the runtime
// delivers and the frames an adapted output creates. Each also answers a private bridge interface
// through which an adapter finds the legacy frame behind a frame the application hands back, and
// hands out pixel access (video buffer and pixel-buffer faces) over the legacy frame's own memory.
//
// Ownership: counted objects; each holds one reference to its legacy frame for its whole life. Any
// thread (the legacy frame is as thread-safe as the runtime makes it).

#include "QMDeckLinkObject.h"

#include <QMDeckLinkSDK/DeckLinkLegacyInterfaces.h>

// Getters, the bridge and the QueryInterface rules shared by the input and the output frame adapter.
// Current is the frame interface presented, Legacy the wrapped legacy frame's interface.
template <typename Current, typename Legacy>
class QMLegacyVideoFrameAdapterBase : public QMDeckLinkObject<Current, QMLegacyVideoFrameBridge> {
public:
    explicit QMLegacyVideoFrameAdapterBase(com_ptr<Legacy> legacy) : legacy_(std::move(legacy)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override;
    long GetWidth() override { return legacy_->GetWidth(); }
    long GetHeight() override { return legacy_->GetHeight(); }
    long GetRowBytes() override { return legacy_->GetRowBytes(); }
    BMDPixelFormat GetPixelFormat() override { return legacy_->GetPixelFormat(); }
    BMDFrameFlags GetFlags() override { return legacy_->GetFlags(); }
    HRESULT GetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode** timecode) override;
    HRESULT GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) override;
    HRESULT CopyLegacyVideoFrame(IDeckLinkVideoFrame_v14_2_1** frame) override;

protected:
    IDeckLinkVideoFrame_v14_2_1* legacyFrame() const { return legacy_.get(); }
    const com_ptr<Legacy> legacy_;
};

class QMLegacyInputFrameAdapter final
    : public QMLegacyVideoFrameAdapterBase<IDeckLinkVideoInputFrame, IDeckLinkVideoInputFrame_v14_2_1> {
public:
    using QMLegacyVideoFrameAdapterBase::QMLegacyVideoFrameAdapterBase;

    HRESULT GetStreamTime(BMDTimeValue* frameTime, BMDTimeValue* frameDuration,
                          BMDTimeScale timeScale) override;
    HRESULT GetHardwareReferenceTimestamp(BMDTimeScale timeScale, BMDTimeValue* frameTime,
                                          BMDTimeValue* frameDuration) override;
};

class QMLegacyOutputFrameAdapter final
    : public QMLegacyVideoFrameAdapterBase<IDeckLinkMutableVideoFrame, IDeckLinkMutableVideoFrame_v14_2_1> {
public:
    using QMLegacyVideoFrameAdapterBase::QMLegacyVideoFrameAdapterBase;

    HRESULT SetFlags(BMDFrameFlags flags) override;
    HRESULT SetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode* timecode) override;
    HRESULT SetTimecodeFromComponents(BMDTimecodeFormat format, std::uint8_t hours, std::uint8_t minutes,
                                      std::uint8_t seconds, std::uint8_t frames,
                                      BMDTimecodeFlags flags) override;
    HRESULT SetAncillaryData(IDeckLinkVideoFrameAncillary* ancillary) override;
    HRESULT SetTimecodeUserBits(BMDTimecodeFormat format, BMDTimecodeUserBits userBits) override;
    // The legacy frame has no interface providers.
    HRESULT SetInterfaceProvider(REFIID iid, IUnknown* provider) override;
};

// The legacy frame behind a frame the application hands back. Only frames made by a legacy adapter
// answer the bridge: any other frame answers E_NOINTERFACE. S_OK always comes with a frame.
HRESULT qmUnwrapLegacyVideoFrame(IDeckLinkVideoFrame* frame, com_ptr<IDeckLinkVideoFrame_v14_2_1>& legacy);

// Pixel access to a legacy frame, whose memory is always accessible.
class QMLegacyVideoBufferShim final : public QMDeckLinkObject<IDeckLinkVideoBuffer> {
public:
    explicit QMLegacyVideoBufferShim(com_ptr<IDeckLinkVideoFrame_v14_2_1> legacy)
        : legacy_(std::move(legacy)) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT GetBytes(void** buffer) override;
    HRESULT StartAccess(BMDBufferAccessFlags) override { return S_OK; }
    HRESULT EndAccess(BMDBufferAccessFlags) override { return S_OK; }

private:
    const com_ptr<IDeckLinkVideoFrame_v14_2_1> legacy_;
};

// A platform pixel buffer over a legacy frame's memory, without a copy.
class QMLegacyMacVideoBufferShim final : public QMDeckLinkObject<IDeckLinkMacVideoBuffer> {
public:
    explicit QMLegacyMacVideoBufferShim(com_ptr<IDeckLinkVideoFrame_v14_2_1> legacy)
        : legacy_(std::move(legacy)) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    // The buffer holds a reference to the legacy frame until its last holder lets go.
    HRESULT CreateCVPixelBufferRef(std::shared_ptr<QMPixelBuffer>* pixelBuffer) override;

private:
    const com_ptr<IDeckLinkVideoFrame_v14_2_1> legacy_;
};
