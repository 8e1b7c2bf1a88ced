#pragma once
// A 14.2.1 output presented as the current IDeckLinkOutput, with IDeckLinkMacOutput as its second
// face. Frames it creates are legacy frames inside frame adapters; frames handed back to it are
// unwrapped to the legacy frame inside (a frame no legacy adapter made answers E_NOINTERFACE). The
// completion callback is reached through an output thunk, which gives the application back the very
// frame it scheduled.
//
// Ownership: a counted object holding one reference to the legacy output and to its installed thunk.
// Threads: any thread; the install state is guarded by the adapter's mutex, which is never held
// while the runtime or the application is called.

#include "QMLegacyCallbackThunks.h"

#include <mutex>

class QMLegacyOutputAdapter final : public QMDeckLinkObject<IDeckLinkOutput, IDeckLinkMacOutput> {
public:
    explicit QMLegacyOutputAdapter(com_ptr<IDeckLinkOutput_v14_2_1> legacy) : legacy_(std::move(legacy)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT DoesSupportVideoMode(BMDVideoConnection connection, BMDDisplayMode requestedMode,
                                 BMDPixelFormat requestedPixelFormat,
                                 BMDVideoOutputConversionMode conversionMode,
                                 BMDSupportedVideoModeFlags flags, BMDDisplayMode* actualMode,
                                 bool* supported) override;
    HRESULT GetDisplayMode(BMDDisplayMode mode, IDeckLinkDisplayMode** displayMode) override;
    HRESULT GetDisplayModeIterator(IDeckLinkDisplayModeIterator** iterator) override;
    // Only removing a preview callback is passed on.
    HRESULT SetScreenPreviewCallback(IDeckLinkScreenPreviewCallback* callback) override;
    HRESULT EnableVideoOutput(BMDDisplayMode mode, BMDVideoOutputFlags flags) override {
        return legacy_->EnableVideoOutput(mode, flags);
    }
    HRESULT DisableVideoOutput() override { return legacy_->DisableVideoOutput(); }
    HRESULT CreateVideoFrame(std::int32_t width, std::int32_t height, std::int32_t rowBytes,
                             BMDPixelFormat pixelFormat, BMDFrameFlags flags,
                             IDeckLinkMutableVideoFrame** frame) override;
    // The legacy output has neither.
    HRESULT CreateVideoFrameWithBuffer(std::int32_t, std::int32_t, std::int32_t, BMDPixelFormat,
                                       BMDFrameFlags, IDeckLinkVideoBuffer*,
                                       IDeckLinkMutableVideoFrame** frame) override;
    HRESULT RowBytesForPixelFormat(BMDPixelFormat, std::int32_t, std::int32_t* rowBytes) override;
    HRESULT CreateAncillaryData(BMDPixelFormat pixelFormat, IDeckLinkVideoFrameAncillary** buffer) override;
    HRESULT DisplayVideoFrameSync(IDeckLinkVideoFrame* frame) override;
    HRESULT ScheduleVideoFrame(IDeckLinkVideoFrame* frame, BMDTimeValue displayTime,
                               BMDTimeValue displayDuration, BMDTimeScale timeScale) override;
    HRESULT SetScheduledFrameCompletionCallback(IDeckLinkVideoOutputCallback* callback) override;
    HRESULT GetBufferedVideoFrameCount(std::uint32_t* count) override {
        return legacy_->GetBufferedVideoFrameCount(count);
    }
    HRESULT EnableAudioOutput(BMDAudioSampleRate sampleRate, BMDAudioSampleType sampleType,
                              std::uint32_t channelCount, BMDAudioOutputStreamType streamType) override {
        return legacy_->EnableAudioOutput(sampleRate, sampleType, channelCount, streamType);
    }
    HRESULT DisableAudioOutput() override { return legacy_->DisableAudioOutput(); }
    HRESULT WriteAudioSamplesSync(void* buffer, std::uint32_t sampleFrameCount,
                                  std::uint32_t* written) override {
        return legacy_->WriteAudioSamplesSync(buffer, sampleFrameCount, written);
    }
    HRESULT BeginAudioPreroll() override { return legacy_->BeginAudioPreroll(); }
    HRESULT EndAudioPreroll() override { return legacy_->EndAudioPreroll(); }
    HRESULT ScheduleAudioSamples(void* buffer, std::uint32_t sampleFrameCount, BMDTimeValue streamTime,
                                 BMDTimeScale timeScale, std::uint32_t* written) override {
        return legacy_->ScheduleAudioSamples(buffer, sampleFrameCount, streamTime, timeScale, written);
    }
    HRESULT GetBufferedAudioSampleFrameCount(std::uint32_t* count) override {
        return legacy_->GetBufferedAudioSampleFrameCount(count);
    }
    HRESULT FlushBufferedAudioSamples() override { return legacy_->FlushBufferedAudioSamples(); }
    // The audio callback interface is the same in both revisions.
    HRESULT SetAudioCallback(IDeckLinkAudioOutputCallback* callback) override {
        return legacy_->SetAudioCallback(callback);
    }
    HRESULT StartScheduledPlayback(BMDTimeValue startTime, BMDTimeScale timeScale, double speed) override {
        return legacy_->StartScheduledPlayback(startTime, timeScale, speed);
    }
    HRESULT StopScheduledPlayback(BMDTimeValue stopAt, BMDTimeValue* actualStopTime,
                                  BMDTimeScale timeScale) override {
        return legacy_->StopScheduledPlayback(stopAt, actualStopTime, timeScale);
    }
    HRESULT IsScheduledPlaybackRunning(bool* active) override {
        return legacy_->IsScheduledPlaybackRunning(active);
    }
    HRESULT GetScheduledStreamTime(BMDTimeScale timeScale, BMDTimeValue* streamTime, double* speed) override {
        return legacy_->GetScheduledStreamTime(timeScale, streamTime, speed);
    }
    HRESULT GetReferenceStatus(BMDReferenceStatus* status) override {
        return legacy_->GetReferenceStatus(status);
    }
    HRESULT GetHardwareReferenceClock(BMDTimeScale timeScale, BMDTimeValue* hardwareTime,
                                      BMDTimeValue* timeInFrame, BMDTimeValue* ticksPerFrame) override {
        return legacy_->GetHardwareReferenceClock(timeScale, hardwareTime, timeInFrame, ticksPerFrame);
    }
    HRESULT GetFrameCompletionReferenceTimestamp(IDeckLinkVideoFrame* frame, BMDTimeScale timeScale,
                                                 BMDTimeValue* timestamp) override;

    // IDeckLinkMacOutput: a frame holding a copy of the pixel buffer's rows (the legacy output cannot
    // wrap a pixel buffer).
    HRESULT CreateVideoFrameFromCVPixelBufferRef(QMPixelBuffer* pixelBuffer,
                                                 IDeckLinkVideoFrame** frame) override;

private:
    ~QMLegacyOutputAdapter() override;

    const com_ptr<IDeckLinkOutput_v14_2_1> legacy_;
    std::mutex mutex_;
    com_ptr<QMLegacyVideoOutputCallbackThunk> installed_;
    QMLegacyCallbackInstallState state_ = QMLegacyCallbackInstallState::none;
};
