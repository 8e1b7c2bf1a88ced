#pragma once
// Older revisions of the runtime's interfaces that the engine reaches only through adapters: the
// 14.2.1 input and output (whose frames carry their pixels themselves) and the 15.2 ancillary
// packets (without a data space). Same ownership and thread rules as DeckLinkInterfaces.h.

#include <QMDeckLinkSDK/DeckLinkInterfaces.h>

class IDeckLinkVideoFrame_v14_2_1 : public IUnknown {
public:
    virtual long GetWidth() = 0;
    virtual long GetHeight() = 0;
    virtual long GetRowBytes() = 0;
    virtual BMDPixelFormat GetPixelFormat() = 0;
    virtual BMDFrameFlags GetFlags() = 0;
    virtual HRESULT GetBytes(void** buffer) = 0;
    virtual HRESULT GetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode** timecode) = 0;
    virtual HRESULT GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) = 0;
};

class IDeckLinkMutableVideoFrame_v14_2_1 : public IDeckLinkVideoFrame_v14_2_1 {
public:
    virtual HRESULT SetFlags(BMDFrameFlags flags) = 0;
    virtual HRESULT SetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode* timecode) = 0;
    virtual HRESULT SetTimecodeFromComponents(BMDTimecodeFormat format, std::uint8_t hours,
                                              std::uint8_t minutes, std::uint8_t seconds, std::uint8_t frames,
                                              BMDTimecodeFlags flags) = 0;
    virtual HRESULT SetAncillaryData(IDeckLinkVideoFrameAncillary* ancillary) = 0;
    virtual HRESULT SetTimecodeUserBits(BMDTimecodeFormat format, BMDTimecodeUserBits userBits) = 0;
};

class IDeckLinkVideoInputFrame_v14_2_1 : public IDeckLinkVideoFrame_v14_2_1 {
public:
    virtual HRESULT GetStreamTime(BMDTimeValue* frameTime, BMDTimeValue* frameDuration,
                                  BMDTimeScale timeScale) = 0;
    virtual HRESULT GetHardwareReferenceTimestamp(BMDTimeScale timeScale, BMDTimeValue* frameTime,
                                                  BMDTimeValue* frameDuration) = 0;
};

class IDeckLinkInputCallback_v14_2_1 : public IUnknown {
public:
    virtual HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events,
                                            IDeckLinkDisplayMode* mode,
                                            BMDDetectedVideoInputFormatFlags detectedSignalFlags) = 0;
    virtual HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame_v14_2_1* videoFrame,
                                           IDeckLinkAudioInputPacket* audioPacket) = 0;
};

class IDeckLinkInput_v14_2_1 : public IUnknown {
public:
    virtual HRESULT DoesSupportVideoMode(BMDVideoConnection connection, BMDDisplayMode requestedMode,
                                         BMDPixelFormat requestedPixelFormat,
                                         BMDVideoInputConversionMode conversionMode,
                                         BMDSupportedVideoModeFlags flags, BMDDisplayMode* actualMode,
                                         bool* supported) = 0;
    virtual HRESULT GetDisplayMode(BMDDisplayMode mode, IDeckLinkDisplayMode** displayMode) = 0;
    virtual HRESULT GetDisplayModeIterator(IDeckLinkDisplayModeIterator** iterator) = 0;
    virtual HRESULT SetScreenPreviewCallback(IDeckLinkScreenPreviewCallback* callback) = 0;
    virtual HRESULT EnableVideoInput(BMDDisplayMode mode, BMDPixelFormat pixelFormat,
                                     BMDVideoInputFlags flags) = 0;
    virtual HRESULT DisableVideoInput() = 0;
    virtual HRESULT GetAvailableVideoFrameCount(std::uint32_t* availableFrameCount) = 0;
    virtual HRESULT EnableAudioInput(BMDAudioSampleRate sampleRate, BMDAudioSampleType sampleType,
                                     std::uint32_t channelCount) = 0;
    virtual HRESULT DisableAudioInput() = 0;
    virtual HRESULT GetAvailableAudioSampleFrameCount(std::uint32_t* availableSampleFrameCount) = 0;
    virtual HRESULT StartStreams() = 0;
    virtual HRESULT StopStreams() = 0;
    virtual HRESULT PauseStreams() = 0;
    virtual HRESULT FlushStreams() = 0;
    virtual HRESULT SetCallback(IDeckLinkInputCallback_v14_2_1* callback) = 0;
    virtual HRESULT GetHardwareReferenceClock(BMDTimeScale timeScale, BMDTimeValue* hardwareTime,
                                              BMDTimeValue* timeInFrame, BMDTimeValue* ticksPerFrame) = 0;
};

class IDeckLinkVideoOutputCallback_v14_2_1 : public IUnknown {
public:
    virtual HRESULT ScheduledFrameCompleted(IDeckLinkVideoFrame_v14_2_1* completedFrame,
                                            BMDOutputFrameCompletionResult result) = 0;
    virtual HRESULT ScheduledPlaybackHasStopped() = 0;
};

class IDeckLinkOutput_v14_2_1 : public IUnknown {
public:
    virtual HRESULT DoesSupportVideoMode(BMDVideoConnection connection, BMDDisplayMode requestedMode,
                                         BMDPixelFormat requestedPixelFormat,
                                         BMDVideoOutputConversionMode conversionMode,
                                         BMDSupportedVideoModeFlags flags, BMDDisplayMode* actualMode,
                                         bool* supported) = 0;
    virtual HRESULT GetDisplayMode(BMDDisplayMode mode, IDeckLinkDisplayMode** displayMode) = 0;
    virtual HRESULT GetDisplayModeIterator(IDeckLinkDisplayModeIterator** iterator) = 0;
    virtual HRESULT SetScreenPreviewCallback(IDeckLinkScreenPreviewCallback* callback) = 0;
    virtual HRESULT EnableVideoOutput(BMDDisplayMode mode, BMDVideoOutputFlags flags) = 0;
    virtual HRESULT DisableVideoOutput() = 0;
    virtual HRESULT CreateVideoFrame(std::int32_t width, std::int32_t height, std::int32_t rowBytes,
                                     BMDPixelFormat pixelFormat, BMDFrameFlags flags,
                                     IDeckLinkMutableVideoFrame_v14_2_1** frame) = 0;
    virtual HRESULT CreateAncillaryData(BMDPixelFormat pixelFormat,
                                        IDeckLinkVideoFrameAncillary** buffer) = 0;
    virtual HRESULT DisplayVideoFrameSync(IDeckLinkVideoFrame_v14_2_1* frame) = 0;
    virtual HRESULT ScheduleVideoFrame(IDeckLinkVideoFrame_v14_2_1* frame, BMDTimeValue displayTime,
                                       BMDTimeValue displayDuration, BMDTimeScale timeScale) = 0;
    virtual HRESULT SetScheduledFrameCompletionCallback(IDeckLinkVideoOutputCallback_v14_2_1* callback) = 0;
    virtual HRESULT GetBufferedVideoFrameCount(std::uint32_t* bufferedFrameCount) = 0;
    virtual HRESULT EnableAudioOutput(BMDAudioSampleRate sampleRate, BMDAudioSampleType sampleType,
                                      std::uint32_t channelCount, BMDAudioOutputStreamType streamType) = 0;
    virtual HRESULT DisableAudioOutput() = 0;
    virtual HRESULT WriteAudioSamplesSync(void* buffer, std::uint32_t sampleFrameCount,
                                          std::uint32_t* sampleFramesWritten) = 0;
    virtual HRESULT BeginAudioPreroll() = 0;
    virtual HRESULT EndAudioPreroll() = 0;
    virtual HRESULT ScheduleAudioSamples(void* buffer, std::uint32_t sampleFrameCount,
                                         BMDTimeValue streamTime, BMDTimeScale timeScale,
                                         std::uint32_t* sampleFramesWritten) = 0;
    virtual HRESULT GetBufferedAudioSampleFrameCount(std::uint32_t* bufferedSampleFrameCount) = 0;
    virtual HRESULT FlushBufferedAudioSamples() = 0;
    virtual HRESULT SetAudioCallback(IDeckLinkAudioOutputCallback* callback) = 0;
    virtual HRESULT StartScheduledPlayback(BMDTimeValue playbackStartTime, BMDTimeScale timeScale,
                                           double playbackSpeed) = 0;
    virtual HRESULT StopScheduledPlayback(BMDTimeValue stopPlaybackAtTime, BMDTimeValue* actualStopTime,
                                          BMDTimeScale timeScale) = 0;
    virtual HRESULT IsScheduledPlaybackRunning(bool* active) = 0;
    virtual HRESULT GetScheduledStreamTime(BMDTimeScale desiredTimeScale, BMDTimeValue* streamTime,
                                           double* playbackSpeed) = 0;
    virtual HRESULT GetReferenceStatus(BMDReferenceStatus* referenceStatus) = 0;
    virtual HRESULT GetHardwareReferenceClock(BMDTimeScale timeScale, BMDTimeValue* hardwareTime,
                                              BMDTimeValue* timeInFrame, BMDTimeValue* ticksPerFrame) = 0;
    virtual HRESULT GetFrameCompletionReferenceTimestamp(IDeckLinkVideoFrame_v14_2_1* frame,
                                                         BMDTimeScale timeScale,
                                                         BMDTimeValue* frameCompletionTimestamp) = 0;
};

class IDeckLinkAncillaryPacket_v15_2 : public IUnknown {
public:
    virtual HRESULT GetBytes(BMDAncillaryPacketFormat format, const void** data, std::uint32_t* size) = 0;
    virtual std::uint8_t GetDID() = 0;
    virtual std::uint8_t GetSDID() = 0;
    virtual std::uint32_t GetLineNumber() = 0;
    virtual std::uint8_t GetDataStreamIndex() = 0;
};

class IDeckLinkAncillaryPacketIterator_v15_2 : public IUnknown {
public:
    virtual HRESULT Next(IDeckLinkAncillaryPacket_v15_2** packet) = 0;
};

class IDeckLinkVideoFrameAncillaryPackets_v15_2 : public IUnknown {
public:
    virtual HRESULT GetPacketIterator(IDeckLinkAncillaryPacketIterator_v15_2** iterator) = 0;
    virtual HRESULT GetFirstPacketByID(std::uint8_t did, std::uint8_t sdid,
                                       IDeckLinkAncillaryPacket_v15_2** packet) = 0;
    virtual HRESULT AttachPacket(IDeckLinkAncillaryPacket_v15_2* packet) = 0;
    virtual HRESULT DetachPacket(IDeckLinkAncillaryPacket_v15_2* packet) = 0;
    virtual HRESULT DetachAllPackets() = 0;
};

// The system's own: implemented by legacy frame adapters beside the current frame interface.
class QMLegacyVideoFrameBridge : public IUnknown {
public:
    // Hands out the wrapped legacy frame with a new reference; E_POINTER for a null out-pointer.
    virtual HRESULT CopyLegacyVideoFrame(IDeckLinkVideoFrame_v14_2_1** frame) = 0;
};
