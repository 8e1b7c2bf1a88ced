// The values that cross the facade: run-once completions and the program-out attach error record.

#include "Delegate/RequiredOnlyDelegate.h"

#include <QMCaptureEngineBridge/Delegate/CaptureEngineBridgeDelegate.h>
#include <QMCaptureEngineBridge/Values/QMBridgeCompletions.h>
#include <QMCaptureEngineBridge/Values/QMProgramOutAttachErrors.h>
#include <QMDispatch/QMMainQueue.h>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(QMCaptureRoleCompletionOnceTest, ResolvedTwiceRunsOnceWithTheFirstValueAtOnceOnTheMainThread) {
    std::vector<bool> calls;
    auto completion = QMCaptureRoleCompletionOnce::make([&](const bool& value) {
        EXPECT_TRUE(QMDispatchIsMainThread());
        calls.push_back(value);
    });
    completion->resolve(true);
    EXPECT_EQ(calls, std::vector<bool>{true}) << "on the main thread it runs at once";
    completion->resolve(false);
    QMDispatchDrainMainQueue();
    EXPECT_EQ(calls, std::vector<bool>{true});
}

TEST(QMCaptureRoleCompletionOnceTest, RacingResolutionsFromWorkersRunItOnceOnTheMainQueue) {
    std::vector<bool> calls;
    auto completion = QMCaptureRoleCompletionOnce::make([&](const bool& value) {
        EXPECT_TRUE(QMDispatchIsMainThread());
        calls.push_back(value);
    });
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i) {
        workers.emplace_back([&completion, i] { completion->resolve(i % 2 == 0); });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    EXPECT_TRUE(calls.empty()) << "nothing runs off the main thread";
    QMDispatchDrainMainQueue();
    EXPECT_EQ(calls.size(), 1u);
}

TEST(QMRecordingMediaPositionCompletionOnceTest, ResolvedOnTheMainThreadStillDeliversAfterTheCurrentWork) {
    std::vector<std::uint64_t> actions;
    auto completion = QMRecordingMediaPositionCompletionOnce::make(
        [&](const QMRecordingMediaPositionReceipt& receipt) { actions.push_back(receipt.actionID); });
    QMRecordingMediaPositionReceipt first;
    first.actionID = 41;
    QMRecordingMediaPositionReceipt second;
    second.actionID = 42;
    completion->resolve(first);
    completion->resolve(second);
    EXPECT_TRUE(actions.empty()) << "always queued";
    QMDispatchDrainMainQueue();
    EXPECT_EQ(actions, std::vector<std::uint64_t>{41});
}

TEST(QMProgramOutAttachErrorsTest, TextsAreTaggedFlattenedAndCutWithoutSplittingACharacter) {
    const std::string tagged = "[OUTPUT_BUSY] stage=open";
    const std::string lateBracket = "[" + std::string(89, 'x') + "] late";
    std::string twoByte;
    for (int i = 0; i < 250; ++i) {
        twoByte += "\xC3\xA9";
    }
    struct Case {
        const char* what;
        std::string text;
        std::string stored;
    };
    const Case cases[] = {
        {"empty", "", "[SDI_OUTPUT_ATTACH_REFUSED] stage=attach_unknown"},
        {"tagged", tagged, tagged},
        {"untagged", "no\tsignal\r\nfound",
         "[SDI_OUTPUT_ATTACH_REFUSED] stage=attach_detail detail=no signal  found"},
        {"tag closed at byte 90", lateBracket,
         "[SDI_OUTPUT_ATTACH_REFUSED] stage=attach_detail detail=" + lateBracket},
        {"two-byte characters, even cut", "[T]" + twoByte, ("[T]" + twoByte).substr(0, 383)},
        {"two-byte characters, odd cut", "[T]x" + twoByte, ("[T]x" + twoByte).substr(0, 384)},
    };
    for (const auto& c : cases) {
        QMProgramOutAttachErrorMap errors;
        EXPECT_TRUE(QMRecordProgramOutAttachError(errors, 5, c.text)) << c.what;
        EXPECT_EQ(errors.at(5), c.stored) << c.what;
    }
    QMProgramOutAttachErrorMap errors;
    EXPECT_FALSE(QMRecordProgramOutAttachError(errors, 0, tagged)) << "target 0 stores nothing";
    EXPECT_TRUE(errors.empty());
}

TEST(QMProgramOutAttachErrorsTest, AnOutcomeAnswersChangedOnlyForARealChange) {
    QMProgramOutAttachErrorMap errors;
    QMProgramOutFailedTargetsBySource failed;
    EXPECT_TRUE(QMApplyProgramOutRuntimeReceipt(errors, failed, 1, 9, false, "[E] x"));
    EXPECT_FALSE(QMApplyProgramOutRuntimeReceipt(errors, failed, 1, 9, false, "[E] x")) << "recorded twice";
    EXPECT_TRUE(QMApplyProgramOutRuntimeReceipt(errors, failed, 2, 9, false, "[E] x"))
        << "a newly failed source";
    EXPECT_TRUE(QMApplyProgramOutRuntimeReceipt(errors, failed, 1, 9, true, ""));
    EXPECT_FALSE(errors.count(9));
    EXPECT_FALSE(failed.count(1)) << "an emptied set goes";
    EXPECT_TRUE(failed.count(2));
    EXPECT_TRUE(QMApplyProgramOutRuntimeReceipt(errors, failed, 2, 9, true, ""));
    EXPECT_FALSE(QMApplyProgramOutRuntimeReceipt(errors, failed, 2, 9, true, "")) << "nothing left to clear";
}

namespace {

class CauseDelegate final : public RequiredOnlyDelegate,
                            public CaptureEngineBridgeRecordingFailureCauseDelegate {
public:
    void recordingFailureCauseReceived(std::int64_t deviceID, const std::string& line) override {
        lines.push_back(std::to_string(deviceID) + ":" + line);
    }
    std::vector<std::string> lines;
};

} // namespace

TEST(QMDeliverRecordingFailureCauseTest, OnlyANonEmptyLineReachesADelegateThatTakesIt) {
    auto delegate = std::make_shared<CauseDelegate>();
    QMDeliverRecordingFailureCause(delegate, 3, "");
    QMDeliverRecordingFailureCause(delegate, 3, "disk full");
    QMDeliverRecordingFailureCause(nullptr, 3, "nobody");
    EXPECT_EQ(delegate->lines, std::vector<std::string>{"3:disk full"});
}
