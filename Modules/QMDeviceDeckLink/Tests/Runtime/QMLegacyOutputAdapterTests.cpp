#include "DeckLinkRuntimeTestSupport.h"

#include <QMDeviceDeckLink/Runtime/QMDeckLinkInterfaceAcquisition.h>
#include <QMMedia/QMPixelBuffer.h>
#include <cstring>
#include <latch>
#include <mutex>
#include <thread>

using namespace decklink_test;

namespace {

// An output of the simulated 14.2.1 runtime, acquired the way the engine acquires it.
class QMLegacyOutputAdapterTest : public SimulatedRuntimeTest {
protected:
    void SetUp() override {
        SimulatedRuntimeTest::SetUp();
        loadScenario(R"({"clock": "virtual", "interfaceSet": "14.2.1", "cards": [{}]})");
        QMDeckLinkSDKCompatibility::OutputInterfaceGeneration generation{};
        ASSERT_EQ(QMDeckLinkAcquireOutput(device().get(), 0x0E020100, output, &generation), S_OK);
        ASSERT_EQ(generation, QMDeckLinkSDKCompatibility::OutputInterfaceGeneration::legacy14_2_1);
        ASSERT_EQ(output->EnableVideoOutput(bmdModeHD1080p5994, bmdVideoOutputFlagDefault), S_OK);
    }
    com_ptr<IDeckLinkMutableVideoFrame> frame(BMDPixelFormat format = bmdFormat8BitBGRA) {
        com_ptr<IDeckLinkMutableVideoFrame> made;
        EXPECT_EQ(output->CreateVideoFrame(16, 2, 64, format, 0, made.put()), S_OK);
        return made;
    }
    std::uint32_t buffered() {
        std::uint32_t count = 0;
        EXPECT_EQ(output->GetBufferedVideoFrameCount(&count), S_OK);
        return count;
    }

    com_ptr<IDeckLinkOutput> output;
};

} // namespace

TEST_F(QMLegacyOutputAdapterTest, CompletionsReportTheApplicationsOwnFrames) {
    auto completions = make_com_ptr<CompletionRecorder>();
    ASSERT_EQ(output->SetScheduledFrameCompletionCallback(completions.get()), S_OK);
    std::vector<com_ptr<IDeckLinkMutableVideoFrame>> frames;
    for (int i = 0; i < 4; ++i) {
        frames.push_back(frame());
        ASSERT_EQ(frames.back()->SetTimecodeFromComponents(bmdTimecodeRP188Any, 1, 0, 0,
                                                           static_cast<std::uint8_t>(i), 0),
                  S_OK);
        ASSERT_EQ(output->ScheduleVideoFrame(frames.back().get(), i * 1001, 1001, 60000), S_OK);
    }
    EXPECT_EQ(buffered(), 4u);
    ASSERT_EQ(output->StartScheduledPlayback(0, 60000, 1.0), S_OK);
    advanceFrames(0, 2);
    ASSERT_EQ(output->StopScheduledPlayback(0, nullptr, 60000), S_OK);
    settle();

    const auto completed = completions->completed();
    ASSERT_EQ(completed.size(), 4u);
    for (std::size_t i = 0; i < completed.size(); ++i) {
        EXPECT_EQ(completed[i].first, frames[i].get()) << i;
        EXPECT_EQ(completed[i].second, i < 2 ? bmdOutputFrameCompleted : bmdOutputFrameFlushed) << i;
        EXPECT_EQ(referencesOf(frames[i].get()), 1u) << "no receipt is left holding frame " << i;
    }
    EXPECT_TRUE(completions->stopped());
    EXPECT_EQ(output->SetScheduledFrameCompletionCallback(nullptr), S_OK);
    EXPECT_EQ(output->SetScheduledFrameCompletionCallback(nullptr), S_OK) << "nothing installed";
}

TEST_F(QMLegacyOutputAdapterTest, ReplacingTheCallbackKeepsTheRuntimesThunk) {
    auto first = make_com_ptr<CompletionRecorder>();
    auto second = make_com_ptr<CompletionRecorder>();
    ASSERT_EQ(output->SetScheduledFrameCompletionCallback(first.get()), S_OK);
    ASSERT_EQ(output->SetScheduledFrameCompletionCallback(second.get()), S_OK);
    EXPECT_EQ(first->references(), 1u);
    const auto scheduled = frame();
    ASSERT_EQ(output->ScheduleVideoFrame(scheduled.get(), 0, 1001, 60000), S_OK);
    ASSERT_EQ(output->StartScheduledPlayback(0, 60000, 1.0), S_OK);
    advanceFrames(0, 1);
    EXPECT_TRUE(first->completed().empty());
    ASSERT_EQ(second->completed().size(), 1u);
    EXPECT_EQ(second->completed()[0].first, scheduled.get());
    output->StopScheduledPlayback(0, nullptr, 60000);
    settle();
    EXPECT_EQ(output->SetScheduledFrameCompletionCallback(nullptr), S_OK);
    EXPECT_EQ(second->references(), 1u);
}

TEST_F(QMLegacyOutputAdapterTest, FramesNoLegacyAdapterMadeAreRefused) {
    auto completions = make_com_ptr<CompletionRecorder>();
    ASSERT_EQ(output->SetScheduledFrameCompletionCallback(completions.get()), S_OK);
    auto foreign = make_com_ptr<ScriptedFrame>();
    EXPECT_EQ(output->ScheduleVideoFrame(foreign.get(), 0, 1001, 60000), E_NOINTERFACE);
    EXPECT_EQ(output->DisplayVideoFrameSync(foreign.get()), E_NOINTERFACE);
    BMDTimeValue timestamp = 0;
    EXPECT_EQ(output->GetFrameCompletionReferenceTimestamp(foreign.get(), 60000, &timestamp), E_NOINTERFACE);
    EXPECT_EQ(output->ScheduleVideoFrame(nullptr, 0, 1001, 60000), E_POINTER);
    EXPECT_EQ(buffered(), 0u);
    EXPECT_EQ(foreign->references(), 1u);
    EXPECT_EQ(output->DisplayVideoFrameSync(frame().get()), S_OK);
    EXPECT_EQ(output->SetScheduledFrameCompletionCallback(nullptr), S_OK);
}

TEST_F(QMLegacyOutputAdapterTest, ARefusedScheduleLeavesNoReceiptBehind) {
    auto completions = make_com_ptr<CompletionRecorder>();
    ASSERT_EQ(output->SetScheduledFrameCompletionCallback(completions.get()), S_OK);
    const auto scheduled = frame();
    EXPECT_EQ(output->ScheduleVideoFrame(scheduled.get(), 0, 0, 60000), E_INVALIDARG)
        << "the runtime's answer";
    ASSERT_EQ(output->DisableVideoOutput(), S_OK);
    EXPECT_EQ(output->ScheduleVideoFrame(scheduled.get(), 0, 1001, 60000), E_ACCESSDENIED);
    EXPECT_EQ(referencesOf(scheduled.get()), 1u) << "the application frame was released";
    EXPECT_EQ(output->SetScheduledFrameCompletionCallback(nullptr), S_OK);
}

TEST_F(QMLegacyOutputAdapterTest, RemovingTheCallbackWaitsForCompletionsInFlight) {
    auto completions = make_com_ptr<CompletionRecorder>();
    std::latch inside(1);
    std::latch release(1);
    std::atomic<bool> finished{false};
    std::atomic<bool> first{true};
    completions->onCompletion = [&] {
        if (first.exchange(false)) {
            inside.count_down();
            release.wait();
            finished = true;
        }
    };
    ASSERT_EQ(output->SetScheduledFrameCompletionCallback(completions.get()), S_OK);
    const auto scheduled = frame();
    ASSERT_EQ(output->ScheduleVideoFrame(scheduled.get(), 0, 1001, 60000), S_OK);
    ASSERT_EQ(output->ScheduleVideoFrame(scheduled.get(), 1001, 1001, 60000), S_OK);
    ASSERT_EQ(output->StartScheduledPlayback(0, 60000, 1.0), S_OK);
    std::thread clock([&] { advanceFrames(0, 1); });
    inside.wait();

    std::atomic<bool> finishedAtReturn{false};
    std::thread owner([&] {
        EXPECT_EQ(output->SetScheduledFrameCompletionCallback(nullptr), S_OK);
        finishedAtReturn = finished.load();
    });
    release.count_down();
    owner.join();
    clock.join();
    EXPECT_TRUE(finishedAtReturn.load()) << "removal returned only after the delivery had finished";
    advanceFrames(0, 1);
    EXPECT_EQ(completions->completed().size(), 1u) << "the later completion went nowhere";
    EXPECT_EQ(completions->references(), 1u);
    output->StopScheduledPlayback(0, nullptr, 60000);
    settle();
    EXPECT_EQ(referencesOf(scheduled.get()), 1u) << "the pending receipt was abandoned";
}

TEST_F(QMLegacyOutputAdapterTest, CallsDuringARemovalAnswerAbortRatherThanWait) {
    auto completions = make_com_ptr<CompletionRecorder>();
    auto other = make_com_ptr<CompletionRecorder>();
    const auto scheduled = frame();
    const auto probe = frame();
    std::latch inside(1);
    std::atomic<bool> first{true};
    HRESULT scheduleDuringRemoval = S_OK;
    HRESULT installDuringRemoval = S_OK;
    HRESULT removeDuringRemoval = S_OK;
    // Inside the first completion (the runtime's thread) while the owner is removing the callback:
    // the runtime's removal waits for this delivery, so the adapter stays in its removing state.
    completions->onCompletion = [&] {
        if (!first.exchange(false)) {
            return;
        }
        inside.count_down();
        // A schedule the runtime refuses (zero duration) leaves nothing behind until the removal starts.
        while ((scheduleDuringRemoval = output->ScheduleVideoFrame(probe.get(), 0, 0, 60000)) != E_ABORT) {
            std::this_thread::yield();
        }
        installDuringRemoval = output->SetScheduledFrameCompletionCallback(other.get());
        removeDuringRemoval = output->SetScheduledFrameCompletionCallback(nullptr);
    };
    ASSERT_EQ(output->SetScheduledFrameCompletionCallback(completions.get()), S_OK);
    ASSERT_EQ(output->ScheduleVideoFrame(scheduled.get(), 0, 1001, 60000), S_OK);
    ASSERT_EQ(output->StartScheduledPlayback(0, 60000, 1.0), S_OK);
    std::thread clock([&] { advanceFrames(0, 1); });
    inside.wait();
    EXPECT_EQ(output->SetScheduledFrameCompletionCallback(nullptr), S_OK);
    clock.join();
    EXPECT_EQ(scheduleDuringRemoval, E_ABORT);
    EXPECT_EQ(installDuringRemoval, E_ABORT);
    EXPECT_EQ(removeDuringRemoval, E_ABORT);
    EXPECT_EQ(other->references(), 1u);
    EXPECT_EQ(referencesOf(probe.get()), 1u);
    EXPECT_EQ(completions->completed().size(), 1u);
    output->StopScheduledPlayback(0, nullptr, 60000);
    settle();
}

TEST_F(QMLegacyOutputAdapterTest, PixelBufferRowsAreCopiedIntoANewFrame) {
    com_ptr<IDeckLinkMacOutput> macOutput;
    ASSERT_EQ(output.query(IID_IDeckLinkMacOutput, macOutput), S_OK);
    // 20 BGRA pixels are 80 bytes; the buffer's rows are padded to 128.
    const auto source = QMPixelBuffer::create(20, 3, kQMPixelFormatBGRA);
    ASSERT_EQ(source->bytesPerRow(), 128u);
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t i = 0; i < 128; ++i) {
            // The buffer's row padding holds leftovers that must not reach the frame.
            source->bytes()[row * 128 + i] =
                i < 80 ? static_cast<std::byte>(row * 80 + i + 1) : std::byte{0xEE};
        }
    }
    com_ptr<IDeckLinkVideoFrame> made;
    ASSERT_EQ(macOutput->CreateVideoFrameFromCVPixelBufferRef(source.get(), made.put()), S_OK);
    EXPECT_EQ(made->GetWidth(), 20);
    EXPECT_EQ(made->GetHeight(), 3);
    EXPECT_EQ(made->GetPixelFormat(), bmdFormat8BitBGRA);
    ASSERT_GE(made->GetRowBytes(), 128);
    com_ptr<IDeckLinkVideoBuffer> pixels;
    ASSERT_EQ(made.query(IID_IDeckLinkVideoBuffer, pixels), S_OK);
    ASSERT_EQ(pixels->StartAccess(bmdBufferAccessRead), S_OK);
    void* bytes = nullptr;
    ASSERT_EQ(pixels->GetBytes(&bytes), S_OK);
    const auto* copied = static_cast<const std::byte*>(bytes);
    const auto frameRowBytes = static_cast<std::size_t>(made->GetRowBytes());
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(std::memcmp(copied + row * frameRowBytes, source->bytes().data() + row * 128, 80), 0)
            << row;
        for (std::size_t i = 80; i < frameRowBytes; ++i) {
            ASSERT_EQ(copied[row * frameRowBytes + i], std::byte{0}) << "padding of row " << row;
        }
    }
    EXPECT_EQ(pixels->EndAccess(bmdBufferAccessRead), S_OK);
    EXPECT_EQ(output->DisplayVideoFrameSync(made.get()), S_OK) << "a frame of this output";

    struct Refusal {
        const char* what;
        QMPixelBufferRef buffer;
    };
    for (const Refusal& r :
         {Refusal{"null", nullptr}, Refusal{"planar", QMPixelBuffer::create(16, 2, kQMPixelFormat420v)},
          Refusal{"not a DeckLink format", QMPixelBuffer::create(16, 2, kQMPixelFormatR10k)}}) {
        com_ptr<IDeckLinkVideoFrame> refused;
        EXPECT_EQ(macOutput->CreateVideoFrameFromCVPixelBufferRef(r.buffer.get(), refused.put()),
                  E_INVALIDARG)
            << r.what;
        EXPECT_FALSE(refused);
    }
    EXPECT_EQ(macOutput->CreateVideoFrameFromCVPixelBufferRef(source.get(), nullptr), E_POINTER);
}

TEST_F(QMLegacyOutputAdapterTest, FramePixelsBecomeAPixelBufferWithoutACopy) {
    const auto made = frame(bmdFormat8BitYUV);
    com_ptr<IDeckLinkMacVideoBuffer> macBuffer;
    ASSERT_EQ(made.query(IID_IDeckLinkMacVideoBuffer, macBuffer), S_OK);
    com_ptr<IDeckLinkVideoBuffer> pixels;
    ASSERT_EQ(made.query(IID_IDeckLinkVideoBuffer, pixels), S_OK);
    void* bytes = nullptr;
    ASSERT_EQ(pixels->GetBytes(&bytes), S_OK);

    com_ptr<QMLegacyVideoFrameBridge> bridge;
    ASSERT_EQ(made.query(IID_QMLegacyVideoFrameBridge, bridge), S_OK);
    IDeckLinkVideoFrame_v14_2_1* raw = nullptr;
    ASSERT_EQ(bridge->CopyLegacyVideoFrame(&raw), S_OK);
    const auto legacy = com_ptr<IDeckLinkVideoFrame_v14_2_1>::adopt(raw);
    const ULONG before = referencesOf(legacy.get());

    QMPixelBufferRef buffer;
    ASSERT_EQ(macBuffer->CreateCVPixelBufferRef(&buffer), S_OK);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->bytes().data(), bytes) << "the frame's own memory";
    EXPECT_EQ(buffer->width(), 16);
    EXPECT_EQ(buffer->height(), 2);
    EXPECT_EQ(buffer->pixelFormat(), kQMPixelFormat2vuy);
    EXPECT_EQ(buffer->bytesPerRow(), 64u);
    EXPECT_EQ(referencesOf(legacy.get()), before + 1) << "the buffer keeps the legacy frame";
    buffer.reset();
    EXPECT_EQ(referencesOf(legacy.get()), before);
    EXPECT_EQ(macBuffer->CreateCVPixelBufferRef(nullptr), E_POINTER);
}

TEST_F(QMLegacyOutputAdapterTest, OperationsTheLegacyOutputLacks) {
    std::int32_t rowBytes = 7;
    EXPECT_EQ(output->RowBytesForPixelFormat(bmdFormat8BitBGRA, 16, &rowBytes), E_NOTIMPL);
    EXPECT_EQ(rowBytes, 0);
    IDeckLinkMutableVideoFrame* made = reinterpret_cast<IDeckLinkMutableVideoFrame*>(0x1);
    EXPECT_EQ(output->CreateVideoFrameWithBuffer(16, 2, 64, bmdFormat8BitBGRA, 0, nullptr, &made), E_NOTIMPL);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(output->SetScreenPreviewCallback(nullptr), S_OK);
    EXPECT_EQ(frame()->SetInterfaceProvider(IID_IDeckLinkVideoBuffer, nullptr), E_NOTIMPL);
    com_ptr<IDeckLinkOutput_v14_2_1> legacy;
    EXPECT_EQ(output.query(IID_IDeckLinkOutput_v14_2_1, legacy), E_NOINTERFACE)
        << "no legacy interface is answered";
    com_ptr<IDeckLinkMutableVideoFrame> tooNarrow;
    EXPECT_EQ(output->CreateVideoFrame(16, 2, 4, bmdFormat8BitBGRA, 0, tooNarrow.put()), E_INVALIDARG);
    EXPECT_FALSE(tooNarrow);
    IDeckLinkDisplayMode** nowhere = nullptr;
    EXPECT_EQ(output->GetDisplayMode(bmdModeHD1080p5994, nowhere), E_POINTER);
    com_ptr<IDeckLinkDisplayMode> mode;
    ASSERT_EQ(output->GetDisplayMode(bmdModeHD1080p5994, mode.put()), S_OK);
    EXPECT_EQ(mode->GetWidth(), 1920);
}
