#include "Device/CaptureArrivalTestSupport.h"

#include <QMDeckLinkSDK/DeckLinkInterfaceIDs.h>
#include <QMDispatch/QMMainQueue.h>
#include <chrono>
#include <cstring>

namespace capture_test {

QMMediaTime KeepingWriter::writeVideoFrame(const QMCaptureRecordedVideo& video,
                                           const std::optional<QMCaptureRecordedAudio>& audio) {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [&] { return !held_; });
    items_.push_back({true, video.picture, pictureCounter(*video.picture), video.mappedTime,
                      video.timecodeText, video.receipt, video.contract, audio});
    return QMMediaTime::make(video.mappedTime, static_cast<std::int32_t>(video.timeScale));
}

void KeepingWriter::writeAudioPackets(const QMCaptureRecordedAudio& audio) {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [&] { return !held_; });
    WrittenItem item;
    item.audio = audio;
    items_.push_back(std::move(item));
}

void KeepingWriter::hold(bool held) {
    {
        std::lock_guard lock(mutex_);
        held_ = held;
    }
    released_.notify_all();
}

std::vector<WrittenItem> KeepingWriter::items() const {
    std::lock_guard lock(mutex_);
    return items_;
}

HRESULT FrameSpy::VideoInputFrameArrived(IDeckLinkVideoInputFrame* frame, IDeckLinkAudioInputPacket* packet) {
    if (frame != nullptr) {
        const auto held = com_ptr<IDeckLinkVideoInputFrame>::retain(frame);
        com_ptr<IDeckLinkVideoBuffer> buffer;
        void* bytes = nullptr;
        if (held.query(IID_IDeckLinkVideoBuffer, buffer) == S_OK) {
            buffer->GetBytes(&bytes);
        }
        std::lock_guard lock(mutex_);
        addresses_.push_back(bytes);
        newest_ = held;
    }
    return device_->VideoInputFrameArrived(frame, packet);
}

std::vector<const void*> FrameSpy::addresses() const {
    std::lock_guard lock(mutex_);
    return addresses_;
}

com_ptr<IDeckLinkVideoInputFrame> FrameSpy::newestFrame() const {
    std::lock_guard lock(mutex_);
    return newest_;
}

std::uint64_t pictureCounter(const QMPixelBuffer& picture) {
    const auto bytes = picture.bytes();
    std::uint32_t magic = 0;
    std::uint64_t counter = 0;
    if (bytes.size() < 12) {
        return 0;
    }
    std::memcpy(&magic, bytes.data(), 4);
    std::memcpy(&counter, bytes.data() + 4, 8);
    return magic == 0x46534D51 ? counter : 0;
}

void CaptureArrivalTest::TearDown() {
    if (captureDevice) {
        writer->hold(false);
        captureDevice->stopCapture();
        // The take's reports reach the listeners (this fixture) before it goes: the plate queue's
        // notices, then the finalisation's end on the main queue.
        captureDevice->recordingPlateQueue().sync([] {});
        EXPECT_TRUE(QMDispatchRunMainQueueUntil([&] { return !captureDevice->hasActiveRecording(); },
                                                std::chrono::seconds(20)));
        captureDevice->recordingPlateQueue().sync([] {});
        captureDevice->disable();
        captureDevice->finalizeRetiredCaptureCleanup();
    }
    spy = nullptr;
    captureDevice = nullptr;
    DeckLinkDeviceTest::TearDown();
}

void CaptureArrivalTest::makeDevice(const std::string& scenario) {
    loadScenario(scenario);
    auto deckLink = device();
    ASSERT_TRUE(deckLink);
    captureDevice = make_com_ptr<QMCaptureDevice>(deckLink);
    ASSERT_TRUE(captureDevice->init(0x0F030000));
    captureDevice->setStatusListener([this](QMCaptureDevice&, QMDeviceStatus status) {
        std::lock_guard lock(eventsMutex_);
        statuses_.push_back(status);
    });
    captureDevice->setErrorListener([this](QMCaptureDevice&, QMDeviceError error) {
        std::lock_guard lock(eventsMutex_);
        errors_.push_back(error);
    });
    captureDevice->setCaptureAudioBus(audioBus);
}

void CaptureArrivalTest::startCapture() {
    ASSERT_TRUE(captureDevice->startCapture(bmdModeHD1080p5994, bmdFormat10BitYUV));
    // The spy goes in front of the device; the runtime then calls the spy only.
    auto deckLink = device();
    com_ptr<IDeckLinkInput> input;
    ASSERT_EQ(deckLink.query(IID_IDeckLinkInput, input), S_OK);
    spy = com_ptr<FrameSpy>::adopt(new FrameSpy(captureDevice));
    ASSERT_EQ(input->SetCallback(spy.get()), S_OK);
}

std::uint64_t CaptureArrivalTest::beginTake() {
    return captureDevice->record({writer});
}

void CaptureArrivalTest::drainWriterQueue() {
    captureDevice->writerQueue()->sync([] {});
}

void CaptureArrivalTest::switchCard(const char* control, bool on) {
    decltype(&qm_decklink_sim_set_signal_present) function = nullptr; // every switch has this shape
    findControl(function, control);
    ASSERT_EQ(function(0, on ? 1 : 0), 0) << control;
}

std::vector<QMDeviceStatus> CaptureArrivalTest::statuses() const {
    std::lock_guard lock(eventsMutex_);
    return statuses_;
}

std::vector<QMDeviceError> CaptureArrivalTest::errors() const {
    std::lock_guard lock(eventsMutex_);
    return errors_;
}

} // namespace capture_test
