#pragma once
// A DeckLink input frame of the test's own making, for shapes the simulated runtime never sends:
// chosen answers of the metadata extensions and timecode queries, packets with odd data spaces,
// stream indexes and lengths, and failing reads. Reference counted; one test thread.

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaceIDs.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <QMDeckLinkSDK/DeckLinkItemIDs.h>
#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

namespace input_test {

template <typename Interface> class Counted : public Interface {
public:
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    virtual ~Counted() = default;

private:
    std::atomic<ULONG> references_{1};
};

struct HandMadePacket {
    std::uint8_t did = 0;
    std::uint8_t sdid = 0;
    std::uint32_t line = 0;
    BMDAncillaryDataSpace dataSpace = bmdAncillaryDataSpaceHANC;
    std::uint8_t streamIndex = 0;
    std::vector<std::uint8_t> data{};
    HRESULT bytesResult = S_OK;
};

struct HandMadeTimecode {
    HRESULT queryResult = S_OK; // S_OK gives the object
    HRESULT componentsResult = S_OK;
    std::uint8_t hours = 0, minutes = 0, seconds = 0, frames = 0;
    BMDTimecodeFlags flags = 0;
    HRESULT userBitsResult = S_OK;
    BMDTimecodeUserBits userBits = 0;
};

struct HandMadeItem {
    HRESULT result = S_OK;
    std::int64_t value = 0;
};

struct HandMadeFrameContent {
    long width = 1920;
    long height = 1080;
    BMDFrameFlags flags = 0;
    // The metadata extensions query: S_OK answers the interface.
    HRESULT metadataQuery = S_OK;
    HandMadeItem colorspace{E_INVALIDARG, 0};
    HandMadeItem eotf{E_INVALIDARG, 0};
    bool hasPackets = true;
    std::vector<HandMadePacket> packets{};
    // Answers for other formats are S_FALSE with no object.
    std::map<BMDTimecodeFormat, HandMadeTimecode> timecodes{};
};

class HandMadeTimecodeObject final : public Counted<IDeckLinkTimecode> {
public:
    explicit HandMadeTimecodeObject(HandMadeTimecode value) : value_(value) {}
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    BMDTimecodeBCD GetBCD() override { return 0; }
    HRESULT GetComponents(std::uint8_t* hours, std::uint8_t* minutes, std::uint8_t* seconds,
                          std::uint8_t* frames) override {
        *hours = value_.hours;
        *minutes = value_.minutes;
        *seconds = value_.seconds;
        *frames = value_.frames;
        return value_.componentsResult;
    }
    HRESULT GetString(BMDString* text) override {
        *text = nullptr;
        return E_NOTIMPL;
    }
    BMDTimecodeFlags GetFlags() override { return value_.flags; }
    HRESULT GetTimecodeUserBits(BMDTimecodeUserBits* userBits) override {
        *userBits = value_.userBits;
        return value_.userBitsResult;
    }

private:
    HandMadeTimecode value_;
};

class HandMadePacketObject final : public Counted<IDeckLinkAncillaryPacket> {
public:
    explicit HandMadePacketObject(HandMadePacket packet) : packet_(std::move(packet)) {}
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT GetBytes(BMDAncillaryPacketFormat format, const void** data, std::uint32_t* size) override {
        *data = nullptr;
        *size = 0;
        if (format != bmdAncillaryPacketFormatUInt8 || packet_.bytesResult != S_OK) {
            return packet_.bytesResult != S_OK ? packet_.bytesResult : E_INVALIDARG;
        }
        *data = packet_.data.empty() ? nullptr : packet_.data.data();
        *size = static_cast<std::uint32_t>(packet_.data.size());
        return S_OK;
    }
    std::uint8_t GetDID() override { return packet_.did; }
    std::uint8_t GetSDID() override { return packet_.sdid; }
    std::uint32_t GetLineNumber() override { return packet_.line; }
    std::uint8_t GetDataStreamIndex() override { return packet_.streamIndex; }
    BMDAncillaryDataSpace GetDataSpace() override { return packet_.dataSpace; }

private:
    HandMadePacket packet_;
};

class HandMadePacketIterator final : public Counted<IDeckLinkAncillaryPacketIterator> {
public:
    explicit HandMadePacketIterator(std::vector<HandMadePacket> packets) : packets_(std::move(packets)) {}
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT Next(IDeckLinkAncillaryPacket** packet) override {
        *packet = nullptr;
        if (next_ >= packets_.size()) {
            return S_FALSE;
        }
        *packet = new HandMadePacketObject(packets_[next_++]);
        return S_OK;
    }

private:
    std::vector<HandMadePacket> packets_;
    std::size_t next_ = 0;
};

class HandMadeInputFrame final : public Counted<IDeckLinkVideoInputFrame>,
                                 public IDeckLinkVideoFrameAncillaryPackets,
                                 public IDeckLinkVideoFrameMetadataExtensions {
public:
    explicit HandMadeInputFrame(HandMadeFrameContent content) : content_(std::move(content)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDeckLinkVideoInputFrame) {
            AddRef();
            *object = static_cast<IDeckLinkVideoInputFrame*>(this);
            return S_OK;
        }
        if (iid == IID_IDeckLinkVideoFrameAncillaryPackets && content_.hasPackets) {
            AddRef();
            *object = static_cast<IDeckLinkVideoFrameAncillaryPackets*>(this);
            return S_OK;
        }
        if (iid == IID_IDeckLinkVideoFrameMetadataExtensions) {
            if (content_.metadataQuery != S_OK) {
                return content_.metadataQuery;
            }
            AddRef();
            *object = static_cast<IDeckLinkVideoFrameMetadataExtensions*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    // The secondary interfaces share the frame's count.
    ULONG AddRef() override { return Counted<IDeckLinkVideoInputFrame>::AddRef(); }
    ULONG Release() override { return Counted<IDeckLinkVideoInputFrame>::Release(); }

    long GetWidth() override { return content_.width; }
    long GetHeight() override { return content_.height; }
    long GetRowBytes() override { return content_.width * 2; }
    BMDPixelFormat GetPixelFormat() override { return bmdFormat8BitYUV; }
    BMDFrameFlags GetFlags() override { return content_.flags; }
    HRESULT GetTimecode(BMDTimecodeFormat format, IDeckLinkTimecode** timecode) override {
        *timecode = nullptr;
        const auto found = content_.timecodes.find(format);
        if (found == content_.timecodes.end()) {
            return S_FALSE;
        }
        if (found->second.queryResult == S_OK) {
            *timecode = new HandMadeTimecodeObject(found->second);
        }
        return found->second.queryResult;
    }
    HRESULT GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) override {
        *ancillary = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetStreamTime(BMDTimeValue* time, BMDTimeValue* duration, BMDTimeScale) override {
        *time = 0;
        *duration = 0;
        return S_OK;
    }
    HRESULT GetHardwareReferenceTimestamp(BMDTimeScale, BMDTimeValue* time, BMDTimeValue* duration) override {
        *time = 0;
        *duration = 0;
        return E_NOTIMPL;
    }

    HRESULT GetPacketIterator(IDeckLinkAncillaryPacketIterator** iterator) override {
        *iterator = new HandMadePacketIterator(content_.packets);
        return S_OK;
    }
    HRESULT GetFirstPacketByID(std::uint8_t, std::uint8_t, IDeckLinkAncillaryPacket** packet) override {
        *packet = nullptr;
        return E_NOTIMPL;
    }
    HRESULT AttachPacket(IDeckLinkAncillaryPacket*) override { return E_NOTIMPL; }
    HRESULT DetachPacket(IDeckLinkAncillaryPacket*) override { return E_NOTIMPL; }
    HRESULT DetachAllPackets() override { return E_NOTIMPL; }

    HRESULT GetInt(BMDDeckLinkFrameMetadataID id, std::int64_t* value) override {
        const HandMadeItem* item = id == bmdDeckLinkFrameMetadataColorspace ? &content_.colorspace
                                   : id == bmdDeckLinkFrameMetadataHDRElectroOpticalTransferFunc
                                       ? &content_.eotf
                                       : nullptr;
        if (item == nullptr) {
            return E_INVALIDARG;
        }
        *value = item->value;
        return item->result;
    }
    HRESULT GetFloat(BMDDeckLinkFrameMetadataID, double*) override { return E_INVALIDARG; }
    HRESULT GetFlag(BMDDeckLinkFrameMetadataID, bool*) override { return E_INVALIDARG; }
    HRESULT GetString(BMDDeckLinkFrameMetadataID, BMDString*) override { return E_INVALIDARG; }
    HRESULT GetBytes(BMDDeckLinkFrameMetadataID, void*, std::uint32_t*) override { return E_INVALIDARG; }

private:
    ~HandMadeInputFrame() override = default;
    HandMadeFrameContent content_;
};

inline com_ptr<IDeckLinkVideoInputFrame> makeFrame(HandMadeFrameContent content) {
    return com_ptr<IDeckLinkVideoInputFrame>::adopt(new HandMadeInputFrame(std::move(content)));
}

} // namespace input_test
