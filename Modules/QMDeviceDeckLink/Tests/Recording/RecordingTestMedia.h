#pragma once
// Counted stand-ins for the runtime's input frames and audio packets, so tests can see that the
// recording code holds references (never copies) and gives every one back; and a virtual uptime clock.

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace qm_recording_test {

// Counts the objects still alive across a test.
struct LiveObjects {
    std::atomic<int> count{0};
};

template <typename Interface> class CountedObject : public Interface {
public:
    explicit CountedObject(std::shared_ptr<LiveObjects> live) : live_(std::move(live)) { ++live_->count; }
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG remaining = --references_;
        if (remaining == 0) {
            delete this;
        }
        return remaining;
    }

protected:
    ~CountedObject() override { --live_->count; }

private:
    std::shared_ptr<LiveObjects> live_;
    std::atomic<ULONG> references_{1};
};

class TestInputFrame final : public CountedObject<IDeckLinkVideoInputFrame> {
public:
    TestInputFrame(std::shared_ptr<LiveObjects> live, long rowBytes, long height,
                   BMDPixelFormat pixelFormat = 0, BMDFrameFlags flags = 0)
        : CountedObject(std::move(live)), rowBytes_(rowBytes), height_(height), pixelFormat_(pixelFormat),
          flags_(flags) {}
    long GetWidth() override { return rowBytes_ / 4; }
    long GetHeight() override { return height_; }
    long GetRowBytes() override { return rowBytes_; }
    BMDPixelFormat GetPixelFormat() override { return pixelFormat_; }
    BMDFrameFlags GetFlags() override { return flags_; }
    HRESULT GetTimecode(BMDTimecodeFormat, IDeckLinkTimecode** timecode) override {
        *timecode = nullptr;
        return E_FAIL;
    }
    HRESULT GetAncillaryData(IDeckLinkVideoFrameAncillary** ancillary) override {
        *ancillary = nullptr;
        return E_FAIL;
    }
    HRESULT GetStreamTime(BMDTimeValue*, BMDTimeValue*, BMDTimeScale) override { return E_FAIL; }
    HRESULT GetHardwareReferenceTimestamp(BMDTimeScale, BMDTimeValue*, BMDTimeValue*) override {
        return E_FAIL;
    }

private:
    long rowBytes_;
    long height_;
    BMDPixelFormat pixelFormat_;
    BMDFrameFlags flags_;
};

class TestAudioPacket final : public CountedObject<IDeckLinkAudioInputPacket> {
public:
    TestAudioPacket(std::shared_ptr<LiveObjects> live, long sampleFrames)
        : CountedObject(std::move(live)), sampleFrames_(sampleFrames) {}
    long GetSampleFrameCount() override { return sampleFrames_; }
    HRESULT GetBytes(void** buffer) override {
        *buffer = nullptr;
        return E_FAIL;
    }
    HRESULT GetPacketTime(BMDTimeValue*, BMDTimeScale) override { return E_FAIL; }

private:
    long sampleFrames_;
};

inline com_ptr<IDeckLinkVideoInputFrame> makeFrame(const std::shared_ptr<LiveObjects>& live,
                                                   long rowBytes = 7680, long height = 1080) {
    return com_ptr<IDeckLinkVideoInputFrame>::adopt(new TestInputFrame(live, rowBytes, height));
}

inline com_ptr<IDeckLinkVideoInputFrame> makeFrame(const std::shared_ptr<LiveObjects>& live, long rowBytes,
                                                   long height, BMDPixelFormat pixelFormat,
                                                   BMDFrameFlags flags) {
    return com_ptr<IDeckLinkVideoInputFrame>::adopt(
        new TestInputFrame(live, rowBytes, height, pixelFormat, flags));
}

inline com_ptr<IDeckLinkAudioInputPacket> makePacket(const std::shared_ptr<LiveObjects>& live,
                                                     long sampleFrames = 1600) {
    return com_ptr<IDeckLinkAudioInputPacket>::adopt(new TestAudioPacket(live, sampleFrames));
}

// An uptime clock that moves only when the test advances it.
class VirtualUptime {
public:
    explicit VirtualUptime(std::uint64_t start = 1'000'000'000)
        : now_(std::make_shared<std::atomic<std::uint64_t>>(start)) {}
    std::function<std::uint64_t()> clock() const {
        return [now = now_] { return now->load(); };
    }
    std::uint64_t now() const { return now_->load(); }
    void advance(std::uint64_t nanoseconds) { now_->fetch_add(nanoseconds); }

private:
    std::shared_ptr<std::atomic<std::uint64_t>> now_;
};

} // namespace qm_recording_test
