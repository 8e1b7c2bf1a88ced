#pragma once
// A card's input and output. Each object answers both the current and the 14.2.1 revision of its
// interface (the device hands out the one its world speaks); the stream itself runs on its own thread
// (SimStream.h).

#include "SimStream.h"

class SimInput final : public SimObject<IDeckLinkInput, IDeckLinkInput_v14_2_1> {
public:
    SimInput(std::shared_ptr<SimCard> card, std::uint64_t plugGeneration);
    ~SimInput() override;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT DoesSupportVideoMode(BMDVideoConnection connection, BMDDisplayMode requestedMode,
                                 BMDPixelFormat requestedPixelFormat, BMDVideoInputConversionMode conversionMode,
                                 BMDSupportedVideoModeFlags flags, BMDDisplayMode* actualMode, bool* supported) override;
    HRESULT GetDisplayMode(BMDDisplayMode mode, IDeckLinkDisplayMode** displayMode) override;
    HRESULT GetDisplayModeIterator(IDeckLinkDisplayModeIterator** iterator) override;
    HRESULT SetScreenPreviewCallback(IDeckLinkScreenPreviewCallback* callback) override;
    HRESULT EnableVideoInput(BMDDisplayMode mode, BMDPixelFormat pixelFormat, BMDVideoInputFlags flags) override;
    HRESULT EnableVideoInputWithAllocatorProvider(BMDDisplayMode mode, BMDPixelFormat pixelFormat,
                                                  BMDVideoInputFlags flags,
                                                  IDeckLinkVideoBufferAllocatorProvider* provider) override;
    HRESULT DisableVideoInput() override;
    HRESULT GetAvailableVideoFrameCount(std::uint32_t* availableFrameCount) override;
    HRESULT EnableAudioInput(BMDAudioSampleRate sampleRate, BMDAudioSampleType sampleType,
                             std::uint32_t channelCount) override;
    HRESULT DisableAudioInput() override;
    HRESULT GetAvailableAudioSampleFrameCount(std::uint32_t* availableSampleFrameCount) override;
    HRESULT StartStreams() override;
    HRESULT StopStreams() override;
    HRESULT PauseStreams() override;
    HRESULT FlushStreams() override;
    HRESULT SetCallback(IDeckLinkInputCallback* callback) override;
    HRESULT SetCallback(IDeckLinkInputCallback_v14_2_1* callback) override;
    HRESULT GetHardwareReferenceClock(BMDTimeScale timeScale, BMDTimeValue* hardwareTime, BMDTimeValue* timeInFrame,
                                      BMDTimeValue* ticksPerFrame) override;

private:
    std::string cardText() const;

    std::shared_ptr<SimStreamState> state_;
};

class SimOutput final : public SimObject<IDeckLinkOutput, IDeckLinkOutput_v14_2_1> {
public:
    SimOutput(std::shared_ptr<SimCard> card, std::uint64_t plugGeneration);
    ~SimOutput() override;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT DoesSupportVideoMode(BMDVideoConnection connection, BMDDisplayMode requestedMode,
                                 BMDPixelFormat requestedPixelFormat, BMDVideoOutputConversionMode conversionMode,
                                 BMDSupportedVideoModeFlags flags, BMDDisplayMode* actualMode, bool* supported) override;
    HRESULT GetDisplayMode(BMDDisplayMode mode, IDeckLinkDisplayMode** displayMode) override;
    HRESULT GetDisplayModeIterator(IDeckLinkDisplayModeIterator** iterator) override;
    HRESULT SetScreenPreviewCallback(IDeckLinkScreenPreviewCallback* callback) override;
    HRESULT EnableVideoOutput(BMDDisplayMode mode, BMDVideoOutputFlags flags) override;
    HRESULT DisableVideoOutput() override;
    HRESULT CreateVideoFrame(std::int32_t width, std::int32_t height, std::int32_t rowBytes, BMDPixelFormat pixelFormat,
                             BMDFrameFlags flags, IDeckLinkMutableVideoFrame** frame) override;
    HRESULT CreateVideoFrame(std::int32_t width, std::int32_t height, std::int32_t rowBytes, BMDPixelFormat pixelFormat,
                             BMDFrameFlags flags, IDeckLinkMutableVideoFrame_v14_2_1** frame) override;
    HRESULT CreateVideoFrameWithBuffer(std::int32_t width, std::int32_t height, std::int32_t rowBytes,
                                       BMDPixelFormat pixelFormat, BMDFrameFlags flags, IDeckLinkVideoBuffer* buffer,
                                       IDeckLinkMutableVideoFrame** frame) override;
    HRESULT RowBytesForPixelFormat(BMDPixelFormat pixelFormat, std::int32_t width, std::int32_t* rowBytes) override;
    HRESULT CreateAncillaryData(BMDPixelFormat pixelFormat, IDeckLinkVideoFrameAncillary** buffer) override;
    HRESULT DisplayVideoFrameSync(IDeckLinkVideoFrame* frame) override;
    HRESULT DisplayVideoFrameSync(IDeckLinkVideoFrame_v14_2_1* frame) override;
    HRESULT ScheduleVideoFrame(IDeckLinkVideoFrame* frame, BMDTimeValue displayTime, BMDTimeValue displayDuration,
                               BMDTimeScale timeScale) override;
    HRESULT ScheduleVideoFrame(IDeckLinkVideoFrame_v14_2_1* frame, BMDTimeValue displayTime,
                               BMDTimeValue displayDuration, BMDTimeScale timeScale) override;
    HRESULT SetScheduledFrameCompletionCallback(IDeckLinkVideoOutputCallback* callback) override;
    HRESULT SetScheduledFrameCompletionCallback(IDeckLinkVideoOutputCallback_v14_2_1* callback) override;
    HRESULT GetBufferedVideoFrameCount(std::uint32_t* bufferedFrameCount) override;
    HRESULT EnableAudioOutput(BMDAudioSampleRate sampleRate, BMDAudioSampleType sampleType, std::uint32_t channelCount,
                              BMDAudioOutputStreamType streamType) override;
    HRESULT DisableAudioOutput() override;
    HRESULT WriteAudioSamplesSync(void* buffer, std::uint32_t sampleFrameCount,
                                  std::uint32_t* sampleFramesWritten) override;
    HRESULT BeginAudioPreroll() override;
    HRESULT EndAudioPreroll() override;
    HRESULT ScheduleAudioSamples(void* buffer, std::uint32_t sampleFrameCount, BMDTimeValue streamTime,
                                 BMDTimeScale timeScale, std::uint32_t* sampleFramesWritten) override;
    HRESULT GetBufferedAudioSampleFrameCount(std::uint32_t* bufferedSampleFrameCount) override;
    HRESULT FlushBufferedAudioSamples() override;
    HRESULT SetAudioCallback(IDeckLinkAudioOutputCallback* callback) override;
    HRESULT StartScheduledPlayback(BMDTimeValue playbackStartTime, BMDTimeScale timeScale, double playbackSpeed) override;
    HRESULT StopScheduledPlayback(BMDTimeValue stopPlaybackAtTime, BMDTimeValue* actualStopTime,
                                  BMDTimeScale timeScale) override;
    HRESULT IsScheduledPlaybackRunning(bool* active) override;
    HRESULT GetScheduledStreamTime(BMDTimeScale desiredTimeScale, BMDTimeValue* streamTime,
                                   double* playbackSpeed) override;
    HRESULT GetReferenceStatus(BMDReferenceStatus* referenceStatus) override;
    HRESULT GetHardwareReferenceClock(BMDTimeScale timeScale, BMDTimeValue* hardwareTime, BMDTimeValue* timeInFrame,
                                      BMDTimeValue* ticksPerFrame) override;
    HRESULT GetFrameCompletionReferenceTimestamp(IDeckLinkVideoFrame* frame, BMDTimeScale timeScale,
                                                 BMDTimeValue* frameCompletionTimestamp) override;
    HRESULT GetFrameCompletionReferenceTimestamp(IDeckLinkVideoFrame_v14_2_1* frame, BMDTimeScale timeScale,
                                                 BMDTimeValue* frameCompletionTimestamp) override;

private:
    std::string cardText() const;
    HRESULT createFrame(std::int32_t width, std::int32_t height, std::int32_t rowBytes, BMDPixelFormat pixelFormat,
                        BMDFrameFlags flags, com_ptr<class SimVideoFrame>& frame);
    HRESULT schedule(IUnknown* frame, void* applicationPointer, BMDTimeValue displayTime, BMDTimeValue displayDuration,
                     BMDTimeScale timeScale);

    HRESULT writeAudio(void* buffer, std::uint32_t sampleFrameCount, std::uint32_t* sampleFramesWritten);

    std::shared_ptr<SimStreamState> state_;
    std::uint64_t audioSamplesWritten_ = 0; // guarded by the world mutex
    std::uint32_t audioChannels_ = 0;
    bool audioEnabled_ = false;
};

// Ends a stream whose interface object is going away: stops it and waits for (or, on its own thread,
// lets go of) the stream thread.
void simRetireStream(const std::shared_ptr<SimStreamState>& state);
