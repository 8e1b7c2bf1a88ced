#include "DeckLinkRuntimeTestSupport.h"
#include "Runtime/QMLegacyCallbackThunks.h"

#include <QMDeviceDeckLink/Runtime/QMDeckLinkInterfaceAcquisition.h>
#include <functional>
#include <latch>
#include <mutex>
#include <thread>

using namespace decklink_test;

namespace {

// Legacy frames of the simulated 14.2.1 runtime, as the runtime would pass them to the thunk.
class QMLegacyOutputThunk : public SimulatedRuntimeTest {
protected:
    void SetUp() override {
        SimulatedRuntimeTest::SetUp();
        loadScenario(R"({"clock": "virtual", "interfaceSet": "14.2.1", "cards": [{}]})");
        ASSERT_EQ(device().query(IID_IDeckLinkOutput_v14_2_1, legacyOutput), S_OK);
    }
    com_ptr<IDeckLinkVideoFrame_v14_2_1> legacyFrame() {
        com_ptr<IDeckLinkMutableVideoFrame_v14_2_1> frame;
        EXPECT_EQ(legacyOutput->CreateVideoFrame(16, 2, 64, bmdFormat8BitBGRA, 0, frame.put()), S_OK);
        return com_ptr<IDeckLinkVideoFrame_v14_2_1>(std::move(frame));
    }
    static com_ptr<QMLegacyVideoOutputCallbackThunk> thunkFor(CompletionRecorder* recorder,
                                                              std::uint64_t lastToken = 0) {
        return make_com_ptr<QMLegacyVideoOutputCallbackThunk>(
            com_ptr<IDeckLinkVideoOutputCallback>::retain(recorder), lastToken);
    }

    com_ptr<IDeckLinkOutput_v14_2_1> legacyOutput;
};

} // namespace

TEST_F(QMLegacyOutputThunk, SchedulesOfOneLegacyFrameCompleteInTheOrderTheyWereScheduled) {
    auto recorder = make_com_ptr<CompletionRecorder>();
    auto thunk = thunkFor(recorder.get());
    const auto shared = legacyFrame();
    const auto other = legacyFrame();
    auto first = make_com_ptr<ScriptedFrame>();
    auto second = make_com_ptr<ScriptedFrame>();
    auto third = make_com_ptr<ScriptedFrame>();
    std::uint64_t tokens[3] = {};
    ASSERT_TRUE(thunk->Track(shared.get(), first.get(), &tokens[0]));
    ASSERT_TRUE(thunk->Track(shared.get(), second.get(), &tokens[1]));
    ASSERT_TRUE(thunk->Track(other.get(), third.get(), &tokens[2]));
    EXPECT_EQ(tokens[0], 1u);
    EXPECT_EQ(tokens[1], 2u);
    EXPECT_EQ(tokens[2], 3u);
    EXPECT_EQ(first->references(), 2u) << "a receipt holds the application frame";

    EXPECT_EQ(thunk->ScheduledFrameCompleted(shared.get(), bmdOutputFrameCompleted), S_OK);
    EXPECT_EQ(thunk->ScheduledFrameCompleted(other.get(), bmdOutputFrameDisplayedLate), S_OK);
    EXPECT_EQ(thunk->ScheduledFrameCompleted(shared.get(), bmdOutputFrameFlushed), S_OK);
    EXPECT_EQ(thunk->ScheduledFrameCompleted(shared.get(), bmdOutputFrameCompleted), E_FAIL)
        << "no schedule of that frame is pending";

    const auto completed = recorder->completed();
    ASSERT_EQ(completed.size(), 3u);
    EXPECT_EQ(completed[0],
              std::make_pair(static_cast<IDeckLinkVideoFrame*>(first.get()), bmdOutputFrameCompleted));
    EXPECT_EQ(completed[1],
              std::make_pair(static_cast<IDeckLinkVideoFrame*>(third.get()), bmdOutputFrameDisplayedLate));
    EXPECT_EQ(completed[2],
              std::make_pair(static_cast<IDeckLinkVideoFrame*>(second.get()), bmdOutputFrameFlushed));
    EXPECT_EQ(first->references(), 1u);
    EXPECT_EQ(second->references(), 1u);
    EXPECT_EQ(third->references(), 1u);
}

TEST_F(QMLegacyOutputThunk, TokensSkipZeroWhenTheyWrap) {
    auto recorder = make_com_ptr<CompletionRecorder>();
    auto thunk = thunkFor(recorder.get(), 0xFFFFFFFFFFFFFFFEu);
    const auto legacy = legacyFrame();
    auto application = make_com_ptr<ScriptedFrame>();
    std::uint64_t token = 0;
    ASSERT_TRUE(thunk->Track(legacy.get(), application.get(), &token));
    EXPECT_EQ(token, 0xFFFFFFFFFFFFFFFFu);
    ASSERT_TRUE(thunk->Track(legacy.get(), application.get(), &token));
    EXPECT_EQ(token, 1u);

    EXPECT_FALSE(thunk->Track(nullptr, application.get(), &token));
    EXPECT_EQ(token, 0u);
    EXPECT_FALSE(thunk->Track(legacy.get(), nullptr, &token));
    EXPECT_EQ(application->references(), 3u) << "refused tracks keep no reference";
}

TEST_F(QMLegacyOutputThunk, RemovingAReceiptByTokenKeepsTheOthersInOrder) {
    auto recorder = make_com_ptr<CompletionRecorder>();
    auto thunk = thunkFor(recorder.get());
    const auto legacy = legacyFrame();
    com_ptr<ScriptedFrame> frames[3] = {make_com_ptr<ScriptedFrame>(), make_com_ptr<ScriptedFrame>(),
                                        make_com_ptr<ScriptedFrame>()};
    std::uint64_t tokens[3] = {};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(thunk->Track(legacy.get(), frames[i].get(), &tokens[i]));
    }
    thunk->RemovePendingReceipt(legacy.get(), tokens[1]);
    EXPECT_EQ(frames[1]->references(), 1u) << "the removed receipt's frame is released";
    thunk->RemovePendingReceipt(legacy.get(), 999);      // unknown token: nothing
    thunk->RemovePendingReceipt(legacyFrame().get(), 1); // unknown frame: nothing
    EXPECT_EQ(thunk->ScheduledFrameCompleted(legacy.get(), bmdOutputFrameCompleted), S_OK);
    thunk->RemovePendingReceipt(legacy.get(), tokens[2]);
    EXPECT_EQ(thunk->ScheduledFrameCompleted(legacy.get(), bmdOutputFrameCompleted), E_FAIL)
        << "the entry went with its last receipt";
    const auto completed = recorder->completed();
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].first, frames[0].get());
}

TEST_F(QMLegacyOutputThunk, CompletionAfterRemovalIsDroppedAndItsReceiptAlreadyReleased) {
    auto recorder = make_com_ptr<CompletionRecorder>();
    auto thunk = thunkFor(recorder.get());
    const auto legacy = legacyFrame();
    auto application = make_com_ptr<ScriptedFrame>();
    std::uint64_t token = 0;
    ASSERT_TRUE(thunk->Track(legacy.get(), application.get(), &token));

    // What the output adapter does when the callback is removed.
    thunk->gate().retireAndDrain();
    thunk->SetAppCallback(nullptr);
    thunk->AbandonPendingReceipts();
    EXPECT_EQ(application->references(), 1u);
    EXPECT_EQ(recorder->references(), 1u) << "the application callback was let go";

    EXPECT_EQ(thunk->ScheduledFrameCompleted(legacy.get(), bmdOutputFrameCompleted), S_OK);
    EXPECT_EQ(thunk->ScheduledPlaybackHasStopped(), S_OK);
    EXPECT_TRUE(recorder->completed().empty());
    EXPECT_EQ(recorder->stopped(), 0);
}

TEST_F(QMLegacyOutputThunk, RetiringFromInsideItsOwnCallbackReturns) {
    auto recorder = make_com_ptr<CompletionRecorder>();
    auto thunk = thunkFor(recorder.get());
    recorder->onCompletion = [&] { thunk->gate().retireAndDrain(); };
    EXPECT_EQ(thunk->ScheduledPlaybackHasStopped(), S_OK);
    EXPECT_EQ(recorder->stopped(), 1);
    EXPECT_EQ(thunk->ScheduledPlaybackHasStopped(), S_OK);
    EXPECT_EQ(recorder->stopped(), 1) << "retired";
}

TEST_F(QMLegacyOutputThunk, DrainReturnsOnlyAfterCallbacksOnOtherThreadsHaveFinished) {
    auto recorder = make_com_ptr<CompletionRecorder>();
    auto thunk = thunkFor(recorder.get());
    constexpr int kCallbackThreads = 3;
    std::latch inside(kCallbackThreads);
    std::latch release(1);
    std::atomic<int> finished{0};
    recorder->onCompletion = [&] {
        inside.count_down();
        release.wait();
        finished.fetch_add(1);
    };
    std::vector<std::thread> runtimeThreads;
    for (int i = 0; i < kCallbackThreads; ++i) {
        runtimeThreads.emplace_back([&] { EXPECT_EQ(thunk->ScheduledPlaybackHasStopped(), S_OK); });
    }
    inside.wait();
    std::atomic<int> finishedAtReturn{-1};
    std::thread owner([&] {
        thunk->gate().retireAndDrain();
        finishedAtReturn = finished.load();
    });
    release.count_down();
    owner.join();
    for (auto& thread : runtimeThreads) {
        thread.join();
    }
    EXPECT_EQ(finishedAtReturn.load(), kCallbackThreads);
    EXPECT_EQ(recorder->stopped(), kCallbackThreads);
    EXPECT_EQ(thunk->ScheduledPlaybackHasStopped(), S_OK);
    EXPECT_EQ(recorder->stopped(), kCallbackThreads) << "a call after the drain is dropped";
}

TEST_F(QMLegacyOutputThunk, AnswersOnlyItsLegacyCallbackInterface) {
    auto recorder = make_com_ptr<CompletionRecorder>();
    auto thunk = thunkFor(recorder.get());
    com_ptr<IDeckLinkVideoOutputCallback_v14_2_1> legacy;
    EXPECT_EQ(com_ptr<IUnknown>::retain(static_cast<IDeckLinkVideoOutputCallback_v14_2_1*>(thunk.get()))
                  .query(IID_IDeckLinkVideoOutputCallback_v14_2_1, legacy),
              S_OK);
    com_ptr<IDeckLinkVideoOutputCallback> current;
    EXPECT_EQ(legacy.query(IID_IDeckLinkVideoOutputCallback, current), E_NOINTERFACE);
    EXPECT_EQ(thunk->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

namespace {

class InputEvents final : public TestCallback<IDeckLinkInputCallback> {
public:
    HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events, IDeckLinkDisplayMode* mode,
                                    BMDDetectedVideoInputFormatFlags flags) override {
        formatChanges.push_back({events, mode, flags});
        return E_ACCESSDENIED; // the application's answer goes back to the runtime
    }
    HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame* frame,
                                   IDeckLinkAudioInputPacket* audio) override {
        frames.emplace_back(frame, audio);
        return S_OK;
    }
    struct FormatChange {
        BMDVideoInputFormatChangedEvents events;
        IDeckLinkDisplayMode* mode;
        BMDDetectedVideoInputFormatFlags flags;
    };
    std::vector<FormatChange> formatChanges;
    std::vector<std::pair<IDeckLinkVideoInputFrame*, IDeckLinkAudioInputPacket*>> frames;
};

} // namespace

TEST(QMLegacyInputThunk, ForwardsUntilRetiredOrLeftWithoutACallback) {
    auto events = make_com_ptr<InputEvents>();
    auto thunk =
        make_com_ptr<QMLegacyInputCallbackThunk>(com_ptr<IDeckLinkInputCallback>::retain(events.get()));
    EXPECT_EQ(
        thunk->VideoInputFormatChanged(bmdVideoInputDisplayModeChanged, nullptr, bmdDetectedVideoInputRGB444),
        E_ACCESSDENIED);
    EXPECT_EQ(thunk->VideoInputFrameArrived(nullptr, nullptr), S_OK) << "a null frame is forwarded as null";
    ASSERT_EQ(events->formatChanges.size(), 1u);
    EXPECT_EQ(events->formatChanges[0].events, bmdVideoInputDisplayModeChanged);
    EXPECT_EQ(events->formatChanges[0].flags, bmdDetectedVideoInputRGB444);
    ASSERT_EQ(events->frames.size(), 1u);
    EXPECT_EQ(events->frames[0].first, nullptr);

    thunk->gate().retire();
    EXPECT_EQ(thunk->VideoInputFormatChanged(bmdVideoInputDisplayModeChanged, nullptr, 0), S_OK);
    EXPECT_EQ(events->formatChanges.size(), 1u) << "retired: the application is not called";

    auto other = make_com_ptr<InputEvents>();
    auto cleared =
        make_com_ptr<QMLegacyInputCallbackThunk>(com_ptr<IDeckLinkInputCallback>::retain(other.get()));
    cleared->SetAppCallback();
    EXPECT_EQ(other->references(), 1u);
    EXPECT_EQ(cleared->VideoInputFrameArrived(nullptr, nullptr), S_OK);
    EXPECT_TRUE(other->frames.empty());
}
