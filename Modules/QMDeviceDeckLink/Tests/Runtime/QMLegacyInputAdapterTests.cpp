#include "DeckLinkRuntimeTestSupport.h"

#include <QMDeviceDeckLink/Runtime/QMDeckLinkInterfaceAcquisition.h>
#include <QMMedia/QMPixelBuffer.h>
#include <mutex>

using namespace decklink_test;

namespace {

// What the application sees of each frame, read inside the callback; frames and their pixel
// buffers are also kept beyond it.
class FrameKeeper final : public TestCallback<IDeckLinkInputCallback> {
public:
    HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents, IDeckLinkDisplayMode*,
                                    BMDDetectedVideoInputFormatFlags) override {
        return S_OK;
    }
    HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame* frame,
                                   IDeckLinkAudioInputPacket* audio) override {
        std::lock_guard lock(mutex);
        frames.push_back(com_ptr<IDeckLinkVideoInputFrame>::retain(frame));
        audioPackets += audio != nullptr ? 1 : 0;
        if (frame != nullptr) {
            com_ptr<IDeckLinkMacVideoBuffer> macBuffer;
            QMPixelBufferRef buffer;
            if (com_ptr<IDeckLinkVideoInputFrame>::retain(frame).query(IID_IDeckLinkMacVideoBuffer,
                                                                       macBuffer) == S_OK) {
                macBuffer->CreateCVPixelBufferRef(&buffer);
            }
            pixelBuffers.push_back(std::move(buffer));
            BMDTimeValue duration = 0;
            BMDTimeValue time = -1;
            frame->GetStreamTime(&time, &duration, 60000);
            streamTimes.push_back(time);
        }
        return S_OK;
    }

    std::mutex mutex;
    std::vector<com_ptr<IDeckLinkVideoInputFrame>> frames;
    std::vector<QMPixelBufferRef> pixelBuffers;
    std::vector<BMDTimeValue> streamTimes;
    int audioPackets = 0;
};

class QMLegacyInputAdapterTest : public SimulatedRuntimeTest {
protected:
    void SetUp() override {
        SimulatedRuntimeTest::SetUp();
        loadScenario(R"({"clock": "virtual", "interfaceSet": "14.2.1", "cards": [{}]})");
        ASSERT_EQ(QMDeckLinkAcquireInput(device().get(), 0x0E020100, input, nullptr), S_OK);
    }
    com_ptr<IDeckLinkInput> input;
};

} // namespace

TEST_F(QMLegacyInputAdapterTest, LegacyFramesReachTheApplicationAsCurrentFrames) {
    auto keeper = make_com_ptr<FrameKeeper>();
    ASSERT_EQ(input->SetCallback(keeper.get()), S_OK);
    auto other = make_com_ptr<FrameKeeper>();
    EXPECT_EQ(input->SetCallback(other.get()), E_ABORT) << "one callback at a time";
    EXPECT_EQ(other->references(), 1u);
    ASSERT_EQ(input->EnableVideoInput(bmdModeHD1080p5994, bmdFormat8BitYUV, 0), S_OK);
    ASSERT_EQ(input->EnableAudioInput(bmdAudioSampleRate48kHz, bmdAudioSampleType32bitInteger, 2), S_OK);
    ASSERT_EQ(input->StartStreams(), S_OK);
    advanceFrames(0, 2);
    ASSERT_EQ(input->StopStreams(), S_OK);
    ASSERT_EQ(input->SetCallback(nullptr), S_OK);
    EXPECT_EQ(input->SetCallback(nullptr), S_OK) << "nothing installed";
    EXPECT_EQ(keeper->references(), 1u) << "the thunk let the application callback go";

    std::lock_guard lock(keeper->mutex);
    ASSERT_EQ(keeper->frames.size(), 2u);
    EXPECT_EQ(keeper->audioPackets, 2);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& frame = keeper->frames[i];
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetWidth(), 1920);
        EXPECT_EQ(frame->GetPixelFormat(), bmdFormat8BitYUV);
        EXPECT_EQ(keeper->streamTimes[i], static_cast<BMDTimeValue>(i) * 1001);
        com_ptr<IDeckLinkTimecode> timecode;
        EXPECT_EQ(frame->GetTimecode(bmdTimecodeRP188Any, timecode.put()), S_OK);
        com_ptr<IDeckLinkVideoFrameMetadataExtensions> metadata;
        EXPECT_EQ(frame.query(IID_IDeckLinkVideoFrameMetadataExtensions, metadata), S_OK);

        // The pixel buffer made inside the callback still shows the frame's memory afterwards.
        const auto& buffer = keeper->pixelBuffers[i];
        ASSERT_NE(buffer, nullptr);
        com_ptr<IDeckLinkVideoBuffer> pixels;
        ASSERT_EQ(frame.query(IID_IDeckLinkVideoBuffer, pixels), S_OK);
        void* bytes = nullptr;
        ASSERT_EQ(pixels->GetBytes(&bytes), S_OK);
        EXPECT_EQ(buffer->bytes().data(), bytes);
        EXPECT_EQ(buffer->bytesPerRow(), static_cast<std::size_t>(frame->GetRowBytes()));
        EXPECT_EQ(buffer->pixelFormat(), kQMPixelFormat2vuy);
    }
    EXPECT_NE(keeper->pixelBuffers[0]->bytes().data(), keeper->pixelBuffers[1]->bytes().data());
}

TEST_F(QMLegacyInputAdapterTest, OperationsTheLegacyInputLacks) {
    EXPECT_EQ(input->EnableVideoInputWithAllocatorProvider(bmdModeHD1080p5994, bmdFormat8BitYUV, 0, nullptr),
              E_NOTIMPL);
    EXPECT_EQ(input->SetScreenPreviewCallback(nullptr), S_OK);
    com_ptr<IDeckLinkInput_v14_2_1> legacy;
    EXPECT_EQ(input.query(IID_IDeckLinkInput_v14_2_1, legacy), E_NOINTERFACE);
    com_ptr<IDeckLinkDisplayModeIterator> modes;
    ASSERT_EQ(input->GetDisplayModeIterator(modes.put()), S_OK);
    com_ptr<IDeckLinkDisplayMode> mode;
    EXPECT_EQ(modes->Next(mode.put()), S_OK);
    EXPECT_TRUE(mode);
}
