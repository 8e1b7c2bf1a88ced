#pragma once
// A 14.2.1 input presented as the current IDeckLinkInput. Plain values pass unchanged; the
// application's callback is reached through an input thunk installed on the legacy input.
//
// Ownership: a counted object holding one reference to the legacy input and to its installed thunk.
// Threads: any thread; the install state is guarded by the adapter's mutex, which is never held
// while the runtime or the application is called.

#include "QMLegacyCallbackThunks.h"

#include <mutex>

class QMLegacyInputAdapter final : public QMDeckLinkObject<IDeckLinkInput> {
public:
    explicit QMLegacyInputAdapter(com_ptr<IDeckLinkInput_v14_2_1> legacy) : legacy_(std::move(legacy)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT DoesSupportVideoMode(BMDVideoConnection connection, BMDDisplayMode requestedMode,
                                 BMDPixelFormat requestedPixelFormat,
                                 BMDVideoInputConversionMode conversionMode, BMDSupportedVideoModeFlags flags,
                                 BMDDisplayMode* actualMode, bool* supported) override;
    HRESULT GetDisplayMode(BMDDisplayMode mode, IDeckLinkDisplayMode** displayMode) override;
    HRESULT GetDisplayModeIterator(IDeckLinkDisplayModeIterator** iterator) override;
    // Only removing a preview callback is passed on; the legacy input cannot take a current one.
    HRESULT SetScreenPreviewCallback(IDeckLinkScreenPreviewCallback* callback) override;
    HRESULT EnableVideoInput(BMDDisplayMode mode, BMDPixelFormat pixelFormat,
                             BMDVideoInputFlags flags) override;
    HRESULT EnableVideoInputWithAllocatorProvider(BMDDisplayMode, BMDPixelFormat, BMDVideoInputFlags,
                                                  IDeckLinkVideoBufferAllocatorProvider*) override {
        return E_NOTIMPL;
    }
    HRESULT DisableVideoInput() override { return legacy_->DisableVideoInput(); }
    HRESULT GetAvailableVideoFrameCount(std::uint32_t* count) override {
        return legacy_->GetAvailableVideoFrameCount(count);
    }
    HRESULT EnableAudioInput(BMDAudioSampleRate sampleRate, BMDAudioSampleType sampleType,
                             std::uint32_t channelCount) override {
        return legacy_->EnableAudioInput(sampleRate, sampleType, channelCount);
    }
    HRESULT DisableAudioInput() override { return legacy_->DisableAudioInput(); }
    HRESULT GetAvailableAudioSampleFrameCount(std::uint32_t* count) override {
        return legacy_->GetAvailableAudioSampleFrameCount(count);
    }
    HRESULT StartStreams() override { return legacy_->StartStreams(); }
    HRESULT StopStreams() override { return legacy_->StopStreams(); }
    HRESULT PauseStreams() override { return legacy_->PauseStreams(); }
    HRESULT FlushStreams() override { return legacy_->FlushStreams(); }
    // Installs a thunk holding the callback (only when none is installed; otherwise E_ABORT), or with
    // null removes it: the thunk's gate is then retired, without waiting for calls in flight.
    HRESULT SetCallback(IDeckLinkInputCallback* callback) override;
    HRESULT GetHardwareReferenceClock(BMDTimeScale timeScale, BMDTimeValue* hardwareTime,
                                      BMDTimeValue* timeInFrame, BMDTimeValue* ticksPerFrame) override {
        return legacy_->GetHardwareReferenceClock(timeScale, hardwareTime, timeInFrame, ticksPerFrame);
    }

private:
    ~QMLegacyInputAdapter() override;

    const com_ptr<IDeckLinkInput_v14_2_1> legacy_;
    std::mutex mutex_;
    com_ptr<QMLegacyInputCallbackThunk> installed_;
    QMLegacyCallbackInstallState state_ = QMLegacyCallbackInstallState::none;
};
