#pragma once
// What the frame arrival tests share: a capture device on the simulated card, a take writer that
// keeps what its writer queue handed it, an audio bus that counts what it was given, and a spy on the
// card's input callback that notes each frame's memory before the device sees it.

#include "Device/DeckLinkDeviceTestSupport.h"
#include "Recording/NeutralProResWriter.h"

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace capture_test {

// One item the writer received, with what the test checks of it.
struct WrittenItem {
    bool video = false;
    QMPixelBufferRef picture;
    std::uint64_t counter = 0; // the frame counter the simulator drew into the picture
    std::int64_t mappedTime = 0;
    std::string timecodeText;
    QMFrameSignalReceipt receipt;
    QMCaptureVideoWriterContract contract;
    std::optional<QMCaptureRecordedAudio> audio;
};

// A take writer that keeps every item and reports each frame at its mapped time on the take's timeline;
// it can be held shut to make the writer queue back up.
class KeepingWriter final : public qm_recording_test::NeutralProResWriter {
public:
    QMMediaTime writeVideoFrame(const QMCaptureRecordedVideo& video,
                                const std::optional<QMCaptureRecordedAudio>& audio) override;
    void writeAudioPackets(const QMCaptureRecordedAudio& audio) override;
    void hold(bool held);
    std::vector<WrittenItem> items() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    std::vector<WrittenItem> items_;
};

class CountingAudioBus final : public QMCaptureAudioBus {
public:
    void feedSamples(std::int64_t, const void*, std::size_t byteCount, std::int32_t, std::int32_t,
                     double) override {
        ++fed;
        bytesFed += byteCount;
    }
    void publish(const QMCaptureAudioBusPacket& packet) override {
        ++published;
        lastPacketTime = packet.packetTime;
    }
    std::atomic<int> fed{0};
    std::atomic<std::uint64_t> bytesFed{0};
    std::atomic<int> published{0};
    std::atomic<std::int64_t> lastPacketTime{-1};
};

// Sits between the card and the device: notes each frame's pixel address and keeps the newest frame.
class FrameSpy final : public decklink_test::TestCallback<IDeckLinkInputCallback> {
public:
    explicit FrameSpy(com_ptr<QMCaptureDevice> device) : device_(std::move(device)) {}
    HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events, IDeckLinkDisplayMode* mode,
                                    BMDDetectedVideoInputFormatFlags flags) override {
        return device_->VideoInputFormatChanged(events, mode, flags);
    }
    HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame* frame,
                                   IDeckLinkAudioInputPacket* packet) override;
    std::vector<const void*> addresses() const;
    com_ptr<IDeckLinkVideoInputFrame> newestFrame() const;

private:
    com_ptr<QMCaptureDevice> device_;
    mutable std::mutex mutex_;
    std::vector<const void*> addresses_;
    com_ptr<IDeckLinkVideoInputFrame> newest_;
};

// The frame counter the simulator draws at the start of its first line (0 when it is not there).
std::uint64_t pictureCounter(const QMPixelBuffer& picture);

class CaptureArrivalTest : public decklink_test::DeckLinkDeviceTest {
protected:
    void TearDown() override;
    // Loads the scenario, makes and initialises the device with its listeners and the audio bus.
    void makeDevice(const std::string& scenario);
    // Starts 1080p59.94 v210 capture with the spy in front of the device.
    void startCapture();
    std::uint64_t beginTake();
    // Returns once the device's writer queue ran everything queued so far.
    void drainWriterQueue();
    void setSignalPresent(bool present) { switchCard("qm_decklink_sim_set_signal_present", present); }
    void setAudioOnly(bool on) { switchCard("qm_decklink_sim_set_audio_only", on); }
    void setInvalidPacketTimes(bool on) { switchCard("qm_decklink_sim_set_invalid_packet_times", on); }
    void setCameraRecording(bool recording) { switchCard("qm_decklink_sim_set_camera_recording", recording); }
    std::vector<QMDeviceStatus> statuses() const;
    std::vector<QMDeviceError> errors() const;

    com_ptr<QMCaptureDevice> captureDevice;
    com_ptr<FrameSpy> spy;
    std::shared_ptr<KeepingWriter> writer = std::make_shared<KeepingWriter>();
    std::shared_ptr<CountingAudioBus> audioBus = std::make_shared<CountingAudioBus>();

private:
    // One of the simulator's per-card switches, on card 0.
    void switchCard(const char* control, bool on);

    mutable std::mutex eventsMutex_;
    std::vector<QMDeviceStatus> statuses_;
    std::vector<QMDeviceError> errors_;
};

} // namespace capture_test
