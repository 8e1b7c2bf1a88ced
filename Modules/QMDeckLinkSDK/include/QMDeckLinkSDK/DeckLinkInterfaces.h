#pragma once
// The DeckLink runtime's current interfaces, as far as the engine calls them, in the runtime's
// reference-counted interface model.
//
// Ownership: every object is reference counted. A method that hands out an object (an out-pointer of
// interface type) hands out one reference the caller must Release; objects passed in are borrowed for
// the call (the callee adds its own reference to keep one). Strings handed out (BMDString) are freed
// by the caller with free(). Hold objects through com_ptr (DeckLinkComPtr.h).
// Threads: the runtime's objects may be called from any thread. Callbacks the engine installs are
// called on the runtime's own threads (one notification thread per process for device arrival,
// removal, notifications and profile changes; one capture thread per input for format changes and
// frames) and may call back into the runtime from inside the callback.

#include <QMDeckLinkSDK/DeckLinkInterfaceIDs.h>
#include <QMDeckLinkSDK/DeckLinkItemIDs.h>
#include <QMDeckLinkSDK/DeckLinkTypes.h>
#include <memory>

class IDeckLink;
class IDeckLinkDisplayMode;
class IDeckLinkProfile;
class IDeckLinkVideoFrame;
class IDeckLinkScreenPreviewCallback;
class IDeckLinkVideoBufferAllocatorProvider;
// The platform's pixel buffer (Platform/QMMedia); only the pixel-buffer faces below name it.
class QMPixelBuffer;

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// Discovery and identity.

class IDeckLinkIterator : public IUnknown {
public:
    // The next device; S_FALSE and null at the end.
    virtual HRESULT Next(IDeckLink** deckLink) = 0;
};

class IDeckLinkAPIInformation : public IUnknown {
public:
    virtual HRESULT GetFlag(BMDDeckLinkAPIInformationID id, bool* value) = 0;
    virtual HRESULT GetInt(BMDDeckLinkAPIInformationID id, std::int64_t* value) = 0;
    virtual HRESULT GetFloat(BMDDeckLinkAPIInformationID id, double* value) = 0;
    virtual HRESULT GetString(BMDDeckLinkAPIInformationID id, BMDString* value) = 0;
};

class IDeckLinkDeviceNotificationCallback : public IUnknown {
public:
    // Borrowed device; the callee adds a reference to keep it.
    virtual HRESULT DeckLinkDeviceArrived(IDeckLink* deckLink) = 0;
    virtual HRESULT DeckLinkDeviceRemoved(IDeckLink* deckLink) = 0;
};

class IDeckLinkDiscovery : public IUnknown {
public:
    // Reports every present device as arrived, then later arrivals and removals, on the runtime's
    // notification thread; holds a reference to the callback until uninstalled.
    virtual HRESULT InstallDeviceNotifications(IDeckLinkDeviceNotificationCallback* callback) = 0;
    // Returns once no call of the callback is running or will start.
    virtual HRESULT UninstallDeviceNotifications() = 0;
};

class IDeckLink : public IUnknown {
public:
    virtual HRESULT GetModelName(BMDString* name) = 0;
    virtual HRESULT GetDisplayName(BMDString* name) = 0;
};

class IDeckLinkProfileAttributes : public IUnknown {
public:
    virtual HRESULT GetFlag(BMDDeckLinkAttributeID id, bool* value) = 0;
    virtual HRESULT GetInt(BMDDeckLinkAttributeID id, std::int64_t* value) = 0;
    virtual HRESULT GetFloat(BMDDeckLinkAttributeID id, double* value) = 0;
    virtual HRESULT GetString(BMDDeckLinkAttributeID id, BMDString* value) = 0;
};

// Profiles (the card's duplex and connector arrangement).

class IDeckLinkProfileIterator : public IUnknown {
public:
    virtual HRESULT Next(IDeckLinkProfile** profile) = 0;
};

class IDeckLinkProfile : public IUnknown {
public:
    virtual HRESULT GetDevice(IDeckLink** device) = 0;
    virtual HRESULT IsActive(bool* isActive) = 0;
    virtual HRESULT SetActive() = 0;
};

class IDeckLinkProfileCallback : public IUnknown {
public:
    virtual HRESULT ProfileChanging(IDeckLinkProfile* profileToBeActivated,
                                    bool streamsWillBeForcedToStop) = 0;
    virtual HRESULT ProfileActivated(IDeckLinkProfile* activatedProfile) = 0;
};

class IDeckLinkProfileManager : public IUnknown {
public:
    virtual HRESULT GetProfiles(IDeckLinkProfileIterator** iterator) = 0;
    virtual HRESULT GetProfile(BMDProfileID id, IDeckLinkProfile** profile) = 0;
    // A null callback removes the installed one.
    virtual HRESULT SetCallback(IDeckLinkProfileCallback* callback) = 0;
};

// Configuration, status and notifications.

class IDeckLinkConfiguration : public IUnknown {
public:
    virtual HRESULT SetFlag(BMDDeckLinkConfigurationID id, bool value) = 0;
    virtual HRESULT GetFlag(BMDDeckLinkConfigurationID id, bool* value) = 0;
    virtual HRESULT SetInt(BMDDeckLinkConfigurationID id, std::int64_t value) = 0;
    virtual HRESULT GetInt(BMDDeckLinkConfigurationID id, std::int64_t* value) = 0;
    virtual HRESULT SetFloat(BMDDeckLinkConfigurationID id, double value) = 0;
    virtual HRESULT GetFloat(BMDDeckLinkConfigurationID id, double* value) = 0;
    virtual HRESULT SetString(BMDDeckLinkConfigurationID id, const char* value) = 0;
    virtual HRESULT GetString(BMDDeckLinkConfigurationID id, BMDString* value) = 0;
    virtual HRESULT WriteConfigurationToPreferences() = 0;
};

class IDeckLinkStatus : public IUnknown {
public:
    virtual HRESULT GetFlag(BMDDeckLinkStatusID id, bool* value) = 0;
    virtual HRESULT GetInt(BMDDeckLinkStatusID id, std::int64_t* value) = 0;
    virtual HRESULT GetFloat(BMDDeckLinkStatusID id, double* value) = 0;
    virtual HRESULT GetString(BMDDeckLinkStatusID id, BMDString* value) = 0;
    // Copies at most *size bytes into buffer and stores the item's full size in *size.
    virtual HRESULT GetBytes(BMDDeckLinkStatusID id, void* buffer, std::uint32_t* size) = 0;
};

class IDeckLinkNotificationCallback : public IUnknown {
public:
    // For bmdStatusChanged the first parameter is the BMDDeckLinkStatusID that changed.
    virtual HRESULT Notify(BMDNotifications topic, std::uint64_t param1, std::uint64_t param2) = 0;
};

class IDeckLinkNotification : public IUnknown {
public:
    virtual HRESULT Subscribe(BMDNotifications topic, IDeckLinkNotificationCallback* callback) = 0;
    // Returns once no call of the callback for that topic is running.
    virtual HRESULT Unsubscribe(BMDNotifications topic, IDeckLinkNotificationCallback* callback) = 0;
};

// Display modes.

class IDeckLinkDisplayMode : public IUnknown {
public:
    virtual HRESULT GetName(BMDString* name) = 0;
    virtual BMDDisplayMode GetDisplayMode() = 0;
    virtual long GetWidth() = 0;
    virtual long GetHeight() = 0;
    virtual HRESULT GetFrameRate(BMDTimeValue* frameDuration, BMDTimeScale* timeScale) = 0;
    virtual BMDFieldDominance GetFieldDominance() = 0;
    virtual BMDDisplayModeFlags GetFlags() = 0;
};

class IDeckLinkDisplayModeIterator : public IUnknown {
public:
    virtual HRESULT Next(IDeckLinkDisplayMode** mode) = 0;
};

// Timecode and ancillary data.

class IDeckLinkTimecode : public IUnknown {
public:
    virtual BMDTimecodeBCD GetBCD() = 0;
    virtual HRESULT GetComponents(std::uint8_t* hours, std::uint8_t* minutes, std::uint8_t* seconds,
                                  std::uint8_t* frames) = 0;
    virtual HRESULT GetString(BMDString* timecode) = 0;
    virtual BMDTimecodeFlags GetFlags() = 0;
    virtual HRESULT GetTimecodeUserBits(BMDTimecodeUserBits* userBits) = 0;
};

// Raw vertical blanking lines of a frame.
class IDeckLinkVideoFrameAncillary : public IUnknown {
public:
    virtual HRESULT GetBufferForVerticalBlankingLine(std::uint32_t lineNumber, void** buffer) = 0;
    virtual BMDPixelFormat GetPixelFormat() = 0;
    virtual BMDDisplayMode GetDisplayMode() = 0;
};

class IDeckLinkAncillaryPacket : public IUnknown {
public:
    // The packet's user data words in the given format; the bytes stay valid while the packet lives.
    virtual HRESULT GetBytes(BMDAncillaryPacketFormat format, const void** data, std::uint32_t* size) = 0;
    virtual std::uint8_t GetDID() = 0;
    virtual std::uint8_t GetSDID() = 0;
    virtual std::uint32_t GetLineNumber() = 0;
    virtual std::uint8_t GetDataStreamIndex() = 0;
    virtual BMDAncillaryDataSpace GetDataSpace() = 0;
};

class IDeckLinkAncillaryPacketIterator : public IUnknown {
public:
    // S_FALSE and null at the end.
    virtual HRESULT Next(IDeckLinkAncillaryPacket** packet) = 0;
};

class IDeckLinkVideoFrameAncillaryPackets : public IUnknown {
public:
    virtual HRESULT GetPacketIterator(IDeckLinkAncillaryPacketIterator** iterator) = 0;
    virtual HRESULT GetFirstPacketByID(std::uint8_t did, std::uint8_t sdid,
                                       IDeckLinkAncillaryPacket** packet) = 0;
    virtual HRESULT AttachPacket(IDeckLinkAncillaryPacket* packet) = 0;
    virtual HRESULT DetachPacket(IDeckLinkAncillaryPacket* packet) = 0;
    virtual HRESULT DetachAllPackets() = 0;
};

class IDeckLinkVideoFrameMetadataExtensions : public IUnknown {
public:
    virtual HRESULT GetInt(BMDDeckLinkFrameMetadataID id, std::int64_t* value) = 0;
    virtual HRESULT GetFloat(BMDDeckLinkFrameMetadataID id, double* value) = 0;
    virtual HRESULT GetFlag(BMDDeckLinkFrameMetadataID id, bool* value) = 0;
    virtual HRESULT GetString(BMDDeckLinkFrameMetadataID id, BMDString* value) = 0;
    virtual HRESULT GetBytes(BMDDeckLinkFrameMetadataID id, void* buffer, std::uint32_t* size) = 0;
};

// Video frames and buffers.

// A frame's pixels: reached through QueryInterface on a frame. Access brackets every read or write.
class IDeckLinkVideoBuffer : public IUnknown {
public:
    virtual HRESULT GetBytes(void** buffer) = 0;
    virtual HRESULT StartAccess(BMDBufferAccessFlags flags) = 0;
    virtual HRESULT EndAccess(BMDBufferAccessFlags flags) = 0;
};

class IDeckLinkVideoFrame : public IUnknown {
public:
    virtual long GetWidth() = 0;
    virtual long GetHeight() = 0;
    virtual long GetRowBytes() = 0;
    virtual BMDPixelFormat GetPixelFormat() = 0;
    virtual BMDFrameFlags GetFlags() = 0;
    virtual HRESULT GetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode** timecode) = 0;
    virtual HRESULT GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) = 0;
};

class IDeckLinkMutableVideoFrame : public IDeckLinkVideoFrame {
public:
    virtual HRESULT SetFlags(BMDFrameFlags flags) = 0;
    virtual HRESULT SetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode* timecode) = 0;
    virtual HRESULT SetTimecodeFromComponents(BMDTimecodeFormat format, std::uint8_t hours,
                                              std::uint8_t minutes, std::uint8_t seconds, std::uint8_t frames,
                                              BMDTimecodeFlags flags) = 0;
    virtual HRESULT SetAncillaryData(IDeckLinkVideoFrameAncillary* ancillary) = 0;
    virtual HRESULT SetTimecodeUserBits(BMDTimecodeFormat format, BMDTimecodeUserBits userBits) = 0;
    virtual HRESULT SetInterfaceProvider(REFIID iid, IUnknown* provider) = 0;
};

class IDeckLinkVideoInputFrame : public IDeckLinkVideoFrame {
public:
    virtual HRESULT GetStreamTime(BMDTimeValue* frameTime, BMDTimeValue* frameDuration,
                                  BMDTimeScale timeScale) = 0;
    virtual HRESULT GetHardwareReferenceTimestamp(BMDTimeScale timeScale, BMDTimeValue* frameTime,
                                                  BMDTimeValue* frameDuration) = 0;
};

class IDeckLinkAudioInputPacket : public IUnknown {
public:
    virtual long GetSampleFrameCount() = 0;
    // Interleaved samples of the enabled type and channel count.
    virtual HRESULT GetBytes(void** buffer) = 0;
    virtual HRESULT GetPacketTime(BMDTimeValue* packetTime, BMDTimeScale timeScale) = 0;
};

// Input.

class IDeckLinkInputCallback : public IUnknown {
public:
    // The display mode may be null. May call PauseStreams, EnableVideoInput, FlushStreams and
    // StartStreams on the input from inside the call.
    virtual HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events,
                                            IDeckLinkDisplayMode* mode,
                                            BMDDetectedVideoInputFormatFlags detectedSignalFlags) = 0;
    // Either argument may be null (audio without video, or video without audio).
    virtual HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame* videoFrame,
                                           IDeckLinkAudioInputPacket* audioPacket) = 0;
};

class IDeckLinkInput : public IUnknown {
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
    virtual HRESULT
    EnableVideoInputWithAllocatorProvider(BMDDisplayMode mode, BMDPixelFormat pixelFormat,
                                          BMDVideoInputFlags flags,
                                          IDeckLinkVideoBufferAllocatorProvider* provider) = 0;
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
    // A null callback removes the installed one; the runtime holds a reference while installed.
    virtual HRESULT SetCallback(IDeckLinkInputCallback* callback) = 0;
    virtual HRESULT GetHardwareReferenceClock(BMDTimeScale timeScale, BMDTimeValue* hardwareTime,
                                              BMDTimeValue* timeInFrame, BMDTimeValue* ticksPerFrame) = 0;
};

// Output.

class IDeckLinkVideoOutputCallback : public IUnknown {
public:
    virtual HRESULT ScheduledFrameCompleted(IDeckLinkVideoFrame* completedFrame,
                                            BMDOutputFrameCompletionResult result) = 0;
    virtual HRESULT ScheduledPlaybackHasStopped() = 0;
};

class IDeckLinkAudioOutputCallback : public IUnknown {
public:
    virtual HRESULT RenderAudioSamples(bool preroll) = 0;
};

class IDeckLinkOutput : public IUnknown {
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
                                     IDeckLinkMutableVideoFrame** frame) = 0;
    virtual HRESULT CreateVideoFrameWithBuffer(std::int32_t width, std::int32_t height, std::int32_t rowBytes,
                                               BMDPixelFormat pixelFormat, BMDFrameFlags flags,
                                               IDeckLinkVideoBuffer* buffer,
                                               IDeckLinkMutableVideoFrame** frame) = 0;
    virtual HRESULT RowBytesForPixelFormat(BMDPixelFormat pixelFormat, std::int32_t width,
                                           std::int32_t* rowBytes) = 0;
    virtual HRESULT CreateAncillaryData(BMDPixelFormat pixelFormat,
                                        IDeckLinkVideoFrameAncillary** buffer) = 0;
    virtual HRESULT DisplayVideoFrameSync(IDeckLinkVideoFrame* frame) = 0;
    virtual HRESULT ScheduleVideoFrame(IDeckLinkVideoFrame* frame, BMDTimeValue displayTime,
                                       BMDTimeValue displayDuration, BMDTimeScale timeScale) = 0;
    virtual HRESULT SetScheduledFrameCompletionCallback(IDeckLinkVideoOutputCallback* callback) = 0;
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
    virtual HRESULT GetFrameCompletionReferenceTimestamp(IDeckLinkVideoFrame* frame, BMDTimeScale timeScale,
                                                         BMDTimeValue* frameCompletionTimestamp) = 0;
};

// Pixel-buffer faces, reached through QueryInterface on an output or on a frame. Objects of the
// system's own implement them (the runtime on this platform does not).

class IDeckLinkMacOutput : public IUnknown {
public:
    // A frame holding the borrowed pixel buffer's picture (packed formats whose codes are also
    // DeckLink pixel formats); one reference to the frame is handed out.
    virtual HRESULT CreateVideoFrameFromCVPixelBufferRef(QMPixelBuffer* pixelBuffer,
                                                         IDeckLinkVideoFrame** frame) = 0;
};

class IDeckLinkMacVideoBuffer : public IUnknown {
public:
    // A pixel buffer over the frame's own memory (no copy) that keeps the frame alive until the last
    // holder lets go; the caller owns the buffer handed out.
    virtual HRESULT CreateCVPixelBufferRef(std::shared_ptr<QMPixelBuffer>* pixelBuffer) = 0;
};

// Factories the runtime library exports (extern "C"); each answers a new object with one reference,
// or null when the runtime cannot make one.
extern "C" {
using QMCreateDeckLinkDiscoveryInstanceFunction = IDeckLinkDiscovery* (*)();
using QMCreateDeckLinkIteratorInstanceFunction = IDeckLinkIterator* (*)();
using QMCreateDeckLinkAPIInformationInstanceFunction = IDeckLinkAPIInformation* (*)();
}
