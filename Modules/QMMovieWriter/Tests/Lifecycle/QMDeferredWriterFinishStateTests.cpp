#include <QMMovieWriter/Lifecycle/QMDeferredWriterFinishState.h>
#include <QMMovieWriter/Lifecycle/QMWriterFinalizationQueue.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <unistd.h>

namespace {

struct HandlerCall {
    QMDeferredWriterOutcome outcome;
    std::string requestedPath;
    std::string actualPath;
};

// Records every handler call.
struct HandlerCalls {
    std::mutex mutex;
    std::vector<HandlerCall> calls;

    QMDeferredWriterFinishHandler handler() {
        return
            [this](QMDeferredWriterOutcome outcome, const std::string& requested, const std::string& actual) {
                std::lock_guard lock(mutex);
                calls.push_back({outcome, requested, actual});
            };
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return calls.size();
    }
};

std::shared_ptr<QMDeferredWriterFinishState>
makeState(HandlerCalls& calls, std::optional<std::string> requested = "/takes/A001.mov") {
    return QMDeferredWriterFinishState::make(nullptr, "/takes/.A001-attempt.mov", "/takes/A001.mov",
                                             requested, std::nullopt, "QMMovieWriter", {}, calls.handler());
}

// The finaliser as the movie writer relies on it: once, after the caller let go, then publishes.
void publishingFinaliser(const std::shared_ptr<QMDeferredWriterFinishState>& state) {
    if (!state->beginFinalize()) {
        return;
    }
    state->waitForSubmissionRelease();
    state->endFinalize(QMDeferredWriterOutcome::published, state->finalURL.string(), true);
}

TEST(QMDeferredWriterFinishState, ANewRecordWaitsAsAHiddenAttempt) {
    HandlerCalls calls;
    const auto state = makeState(calls);
    EXPECT_EQ(state->currentOutcome(), QMDeferredWriterOutcome::leftAtHiddenAttempt);
    EXPECT_FALSE(state->wasPublished());
    EXPECT_FALSE(state->hasFinished());
    EXPECT_EQ(state->requestedPath, "/takes/A001.mov");
    EXPECT_EQ(state->ownerName, "QMMovieWriter");
    EXPECT_EQ(state->observedColorSpace, -1);
    EXPECT_EQ(state->expectedColorSpace, -1);
    EXPECT_FALSE(state->attemptOwnedFileReceipt.valid());
    EXPECT_TRUE(state->publicGrowingFileReceipt.empty());
    EXPECT_EQ(state->finalizationQueue, QMWriterFinalizationQueueForURL("/takes/B002.mov"));
    EXPECT_NE(state->finalizationQueue, QMWriterFinalizationQueueForURL("/other/B002.mov"));

    EXPECT_EQ(makeState(calls, std::nullopt)->requestedPath, "");
}

TEST(QMDeferredWriterFinishState, ACallerStillWaitingLearnsTheResultWithoutAHandlerCall) {
    HandlerCalls calls;
    const auto state = makeState(calls);
    QMDeferredWriterFinishState::dispatchFinaliser(state, publishingFinaliser);
    ASSERT_TRUE(state->awaitFinaliser());
    EXPECT_TRUE(state->wasPublished());
    EXPECT_EQ(state->currentOutcome(), QMDeferredWriterOutcome::published);
    EXPECT_EQ(state->finalActualPath(), "/takes/A001.mov");
    // The finaliser ran once and reported nothing late.
    QMWriterFinalizationQueueForURL(state->outputURL).sync([] {});
    EXPECT_FALSE(state->beginFinalize());
    EXPECT_EQ(calls.count(), 0u);
}

TEST(QMDeferredWriterFinishState, ATimedOutCallerGetsExactlyOneLateReportWhenTheFinaliserEnds) {
    HandlerCalls calls;
    const auto state = makeState(calls);
    std::latch release(1);
    QMDeferredWriterFinishState::dispatchFinaliser(state, [&release](const auto& record) {
        release.wait();
        publishingFinaliser(record);
    });
    EXPECT_FALSE(state->awaitFinaliser(std::chrono::milliseconds(0)));
    EXPECT_EQ(calls.count(), 0u);
    release.count_down();
    QMWriterFinalizationQueueForURL(state->outputURL).sync([] {});
    ASSERT_EQ(calls.count(), 1u);
    EXPECT_EQ(calls.calls[0].outcome, QMDeferredWriterOutcome::published);
    EXPECT_EQ(calls.calls[0].requestedPath, "/takes/A001.mov");
    EXPECT_EQ(calls.calls[0].actualPath, "/takes/A001.mov");
    QMMarkDeferredWriterCallerTimedOut(*state);
    EXPECT_EQ(calls.count(), 1u);
}

TEST(QMDeferredWriterFinishState, ATimeoutMarkedAfterTheFinaliserEndedReportsOnce) {
    HandlerCalls calls;
    const auto state = makeState(calls);
    QMMarkDeferredWriterSubmissionReferencesReleased(*state);
    ASSERT_TRUE(state->beginFinalize());
    ASSERT_TRUE(state->waitForSubmissionRelease(std::chrono::milliseconds(0)));
    state->endFinalize(QMDeferredWriterOutcome::preservedPartial, "/takes/A001 partial.mov", false);
    EXPECT_EQ(calls.count(), 0u);
    QMMarkDeferredWriterCallerTimedOut(*state);
    QMMarkDeferredWriterCallerTimedOut(*state);
    ASSERT_EQ(calls.count(), 1u);
    EXPECT_EQ(calls.calls[0].outcome, QMDeferredWriterOutcome::preservedPartial);
    EXPECT_EQ(calls.calls[0].actualPath, "/takes/A001 partial.mov");
}

TEST(QMDeferredWriterFinishState, TheFinaliserDoesNotWaitForeverForTheCaller) {
    HandlerCalls calls;
    const auto state = makeState(calls);
    EXPECT_FALSE(state->waitForSubmissionRelease(std::chrono::milliseconds(0)));
    QMMarkDeferredWriterSubmissionReferencesReleased(*state);
    QMMarkDeferredWriterSubmissionReferencesReleased(*state);
    EXPECT_TRUE(state->waitForSubmissionRelease(std::chrono::milliseconds(0)));
}

TEST(QMDeferredWriterFinishState, SettersKeepWhatTheWriterHandsOver) {
    HandlerCalls calls;
    const auto state = makeState(calls);
    state->setSuccessfulVideoAppendCount(240);
    EXPECT_TRUE(state->successfulVideoAppendCountSet);
    EXPECT_EQ(state->successfulVideoAppendCount, 240u);

    const QMPropertyListValue text("4f8a1c2e-0d3b-4e5f-9a6b-7c8d9e0f1a2b");
    state->setCompletedGrowingMediaID(&text);
    EXPECT_EQ(state->completedGrowingMediaID, "4f8a1c2e-0d3b-4e5f-9a6b-7c8d9e0f1a2b");
    const QMPropertyListValue number(std::int64_t{7});
    state->setCompletedGrowingMediaID(&number);
    EXPECT_EQ(state->completedGrowingMediaID, std::nullopt);
    state->setCompletedGrowingMediaID(&text);
    state->setCompletedGrowingMediaID(nullptr);
    EXPECT_EQ(state->completedGrowingMediaID, std::nullopt);

    state->setForcePreservedPartial(true);
    EXPECT_TRUE(state->forcePreservedPartial);
    state->setPublicGrowingFileReceipt({12, 34});
    EXPECT_TRUE(state->publicGrowingFileReceipt.valid());

    const int directory = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int file = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(directory, 0);
    ASSERT_GE(file, 0);
    state->setDiscardAfterClose(true, QMWriterOwnedFileDeletionReceipt(directory, file, 1, 2));
    EXPECT_TRUE(state->discardAfterClose);
    EXPECT_TRUE(state->discardReceipt.valid());
    EXPECT_EQ(state->discardReceipt.fileDescriptor(), file);

    // The receipt closes its descriptors with it.
    state->discardReceipt = QMWriterOwnedFileDeletionReceipt();
    EXPECT_EQ(::fcntl(file, F_GETFD), -1);
    EXPECT_EQ(::fcntl(directory, F_GETFD), -1);
}

TEST(QMWriterPublicGrowingFileReceipt, EmptyAndValidAreDistinct) {
    EXPECT_TRUE(QMWriterPublicGrowingFileReceipt{}.empty());
    EXPECT_FALSE(QMWriterPublicGrowingFileReceipt{}.valid());
    EXPECT_FALSE((QMWriterPublicGrowingFileReceipt{-1, 5}.empty()));
    EXPECT_FALSE((QMWriterPublicGrowingFileReceipt{-1, 5}.valid()));
    EXPECT_TRUE((QMWriterPublicGrowingFileReceipt{0, 5}.valid()));
}

} // namespace
