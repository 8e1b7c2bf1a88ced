#pragma once
// The data objects the simulated runtime hands out: display modes, timecodes, ancillary packets,
// input frames, audio packets and output frames. Each answers the interface revision of the world it
// was made in (SimInterfaceSet). Immutable after construction except output frames.

#include "SimDisplayModes.h"
#include "SimObject.h"
#include "SimScenario.h"

#include <QMDeckLinkSDK/DeckLinkLegacyInterfaces.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class SimDisplayMode final : public SimObject<IDeckLinkDisplayMode> {
public:
    explicit SimDisplayMode(const SimModeInfo& info) : info_(info) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT GetName(BMDString* name) override;
    BMDDisplayMode GetDisplayMode() override { return info_.mode; }
    long GetWidth() override { return info_.width; }
    long GetHeight() override { return info_.height; }
    HRESULT GetFrameRate(BMDTimeValue* frameDuration, BMDTimeScale* timeScale) override;
    BMDFieldDominance GetFieldDominance() override { return info_.dominance; }
    BMDDisplayModeFlags GetFlags() override { return info_.flags; }

private:
    SimModeInfo info_;
};

class SimDisplayModeIterator final : public SimObject<IDeckLinkDisplayModeIterator> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT Next(IDeckLinkDisplayMode** mode) override;

private:
    std::mutex mutex_;
    std::size_t next_ = 0;
};

struct SimTimecodeValue {
    std::uint8_t hours = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
    std::uint8_t frames = 0;
    BMDTimecodeFlags flags = 0;
};

class SimTimecode final : public SimObject<IDeckLinkTimecode> {
public:
    explicit SimTimecode(SimTimecodeValue value) : value_(value) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    BMDTimecodeBCD GetBCD() override;
    HRESULT GetComponents(std::uint8_t* hours, std::uint8_t* minutes, std::uint8_t* seconds,
                          std::uint8_t* frames) override;
    HRESULT GetString(BMDString* timecode) override;
    BMDTimecodeFlags GetFlags() override { return value_.flags; }
    HRESULT GetTimecodeUserBits(BMDTimecodeUserBits* userBits) override;

private:
    SimTimecodeValue value_;
};

struct SimPacketData {
    std::uint8_t did = 0;
    std::uint8_t sdid = 0;
    std::uint32_t line = 0;
    std::uint8_t streamIndex = 0;
    BMDAncillaryDataSpace dataSpace = bmdAncillaryDataSpaceVANC;
    std::vector<std::uint8_t> bytes;
};

class SimAncillaryPacket final : public SimObject<IDeckLinkAncillaryPacket, IDeckLinkAncillaryPacket_v15_2> {
public:
    SimAncillaryPacket(std::shared_ptr<const SimPacketData> data, SimInterfaceSet set)
        : data_(std::move(data)), set_(set) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT GetBytes(BMDAncillaryPacketFormat format, const void** data, std::uint32_t* size) override;
    std::uint8_t GetDID() override { return data_->did; }
    std::uint8_t GetSDID() override { return data_->sdid; }
    std::uint32_t GetLineNumber() override { return data_->line; }
    std::uint8_t GetDataStreamIndex() override { return data_->streamIndex; }
    BMDAncillaryDataSpace GetDataSpace() override { return data_->dataSpace; }

    const std::shared_ptr<const SimPacketData>& data() const { return data_; }

private:
    std::shared_ptr<const SimPacketData> data_;
    SimInterfaceSet set_;
};

class SimAncillaryPacketIterator final
    : public SimObject<IDeckLinkAncillaryPacketIterator, IDeckLinkAncillaryPacketIterator_v15_2> {
public:
    SimAncillaryPacketIterator(std::vector<std::shared_ptr<const SimPacketData>> packets, SimInterfaceSet set)
        : packets_(std::move(packets)), set_(set) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT Next(IDeckLinkAncillaryPacket** packet) override;
    HRESULT Next(IDeckLinkAncillaryPacket_v15_2** packet) override;

private:
    SimAncillaryPacket* take();

    std::mutex mutex_;
    std::vector<std::shared_ptr<const SimPacketData>> packets_;
    std::size_t next_ = 0;
    SimInterfaceSet set_;
};

// Everything one captured frame carries.
struct SimFrameContent {
    SimInterfaceSet set = SimInterfaceSet::current;
    long width = 0;
    long height = 0;
    long rowBytes = 0;
    BMDPixelFormat pixelFormat = 0;
    BMDFrameFlags flags = 0;
    std::vector<std::uint8_t> pixels;
    std::map<BMDTimecodeFormat, SimTimecodeValue> timecodes;
    std::vector<std::shared_ptr<const SimPacketData>> packets;
    bool metadataExtensions = false;
    std::optional<std::int64_t> colorspace;
    std::optional<std::int64_t> eotf;
    BMDTimeValue streamTime = 0;
    BMDTimeValue frameDuration = 0;
    BMDTimeScale timeScale = 1;
    std::int64_t hardwareNanoseconds = 0;
};

// One frame object answers every frame-side interface; which IDs it answers depends on the set.
class SimVideoFrame final
    : public SimObject<IDeckLinkVideoInputFrame, IDeckLinkVideoInputFrame_v14_2_1, IDeckLinkMutableVideoFrame,
                       IDeckLinkMutableVideoFrame_v14_2_1, IDeckLinkVideoBuffer, IDeckLinkVideoFrameAncillaryPackets,
                       IDeckLinkVideoFrameAncillaryPackets_v15_2, IDeckLinkVideoFrameMetadataExtensions> {
public:
    // An input frame (immutable) or an output frame (mutable: made by an output).
    SimVideoFrame(SimFrameContent content, bool mutableFrame)
        : content_(std::move(content)), mutable_(mutableFrame) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;

    long GetWidth() override { return content_.width; }
    long GetHeight() override { return content_.height; }
    long GetRowBytes() override { return content_.rowBytes; }
    BMDPixelFormat GetPixelFormat() override { return content_.pixelFormat; }
    BMDFrameFlags GetFlags() override;
    HRESULT GetBytes(void** buffer) override;
    HRESULT GetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode** timecode) override;
    HRESULT GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) override;
    HRESULT GetStreamTime(BMDTimeValue* frameTime, BMDTimeValue* frameDuration, BMDTimeScale timeScale) override;
    HRESULT GetHardwareReferenceTimestamp(BMDTimeScale timeScale, BMDTimeValue* frameTime,
                                          BMDTimeValue* frameDuration) override;

    HRESULT SetFlags(BMDFrameFlags flags) override;
    HRESULT SetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode* timecode) override;
    HRESULT SetTimecodeFromComponents(BMDTimecodeFormat format, std::uint8_t hours, std::uint8_t minutes,
                                      std::uint8_t seconds, std::uint8_t frames, BMDTimecodeFlags flags) override;
    HRESULT SetAncillaryData(IDeckLinkVideoFrameAncillary* ancillary) override;
    HRESULT SetTimecodeUserBits(BMDTimecodeFormat format, BMDTimecodeUserBits userBits) override;
    HRESULT SetInterfaceProvider(REFIID iid, IUnknown* provider) override;

    HRESULT StartAccess(BMDBufferAccessFlags flags) override;
    HRESULT EndAccess(BMDBufferAccessFlags flags) override;

    HRESULT GetPacketIterator(IDeckLinkAncillaryPacketIterator** iterator) override;
    HRESULT GetPacketIterator(IDeckLinkAncillaryPacketIterator_v15_2** iterator) override;
    HRESULT GetFirstPacketByID(std::uint8_t did, std::uint8_t sdid, IDeckLinkAncillaryPacket** packet) override;
    HRESULT GetFirstPacketByID(std::uint8_t did, std::uint8_t sdid, IDeckLinkAncillaryPacket_v15_2** packet) override;
    HRESULT AttachPacket(IDeckLinkAncillaryPacket* packet) override;
    HRESULT AttachPacket(IDeckLinkAncillaryPacket_v15_2* packet) override;
    HRESULT DetachPacket(IDeckLinkAncillaryPacket* packet) override;
    HRESULT DetachPacket(IDeckLinkAncillaryPacket_v15_2* packet) override;
    HRESULT DetachAllPackets() override;

    HRESULT GetInt(BMDDeckLinkFrameMetadataID id, std::int64_t* value) override;
    HRESULT GetFloat(BMDDeckLinkFrameMetadataID id, double* value) override;
    HRESULT GetFlag(BMDDeckLinkFrameMetadataID id, bool* value) override;
    HRESULT GetString(BMDDeckLinkFrameMetadataID id, BMDString* value) override;
    HRESULT GetBytes(BMDDeckLinkFrameMetadataID id, void* buffer, std::uint32_t* size) override;

private:
    SimAncillaryPacket* firstPacket(std::uint8_t did, std::uint8_t sdid);

    std::mutex mutex_; // output frames: flags, timecodes and packets change after creation
    SimFrameContent content_;
    bool mutable_;
};

class SimAudioPacket final : public SimObject<IDeckLinkAudioInputPacket> {
public:
    SimAudioPacket(std::vector<std::uint8_t> samples, long sampleFrames, std::int64_t firstSample, bool invalidTime)
        : samples_(std::move(samples)), sampleFrames_(sampleFrames), firstSample_(firstSample),
          invalidTime_(invalidTime) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    long GetSampleFrameCount() override { return sampleFrames_; }
    HRESULT GetBytes(void** buffer) override;
    HRESULT GetPacketTime(BMDTimeValue* packetTime, BMDTimeScale timeScale) override;

private:
    std::vector<std::uint8_t> samples_;
    long sampleFrames_;
    std::int64_t firstSample_; // on the 48 kHz timeline from stream start
    bool invalidTime_;
};
