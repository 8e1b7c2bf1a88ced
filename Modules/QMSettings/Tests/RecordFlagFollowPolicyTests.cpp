#include <QMSettings/Recording/RecordFlagFollow.h>
#include <QMSettings/Recording/RecordFlagOutageResume.h>
#include <QMSettings/Recording/RecordFlagPacketDropoutPolicy.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <unordered_set>

namespace {

using Dropout = RecordFlagPacketDropoutPolicy;
using Resume = RecordFlagOutageResumePolicy;
using Reason = RecordFlagFollowLatchReason;
using Verdict = RecordFlagOutageResumeVerdict;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

QMDate at(double seconds) {
    return QMDate::fromSecondsSinceReferenceDate(seconds);
}

} // namespace

TEST(RecordFlagPacketDropoutPolicy, CasesCarryRawValuesBridgeCodesAndKeys) {
    struct Row {
        Dropout policy;
        std::string_view rawValue;
        std::int32_t bridgeCode;
        std::string_view labelKey;
        std::string_view descriptionKey;
    };
    const Row rows[] = {
        {Dropout::graceWindow, "graceWindow", 0, "source.recflag.dropout.grace",
         "source.recflag.dropout.grace.desc"},
        {Dropout::noStop, "noStop", 1, "source.recflag.dropout.no_stop",
         "source.recflag.dropout.no_stop.desc"},
    };
    const auto all = Dropout::allCases();
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t index = 0; index < all.size(); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(row.rawValue);
        EXPECT_EQ(all[index], row.policy);
        EXPECT_EQ(row.policy.rawValue(), row.rawValue);
        EXPECT_EQ(row.policy.id(), row.rawValue);
        EXPECT_EQ(row.policy.bridgeCode(), row.bridgeCode);
        EXPECT_EQ(row.policy.displayLabelKey(), row.labelKey);
        EXPECT_EQ(row.policy.descriptionKey(), row.descriptionKey);
        EXPECT_EQ(Dropout::fromRawValue(row.rawValue), row.policy);
    }
    EXPECT_EQ(Dropout::minimumGraceSeconds, 1.0);
}

TEST(RecordFlagPacketDropoutPolicy, StoredTextsLandOnGraceWindowUnlessExactlyNoStop) {
    struct Row {
        std::optional<std::string_view> stored;
        Dropout landed;
    };
    const Row rows[] = {
        {std::nullopt, Dropout::graceWindow}, {"graceWindow", Dropout::graceWindow},
        {"noStop", Dropout::noStop},          {"NoStop", Dropout::graceWindow},
        {"nostop", Dropout::graceWindow},     {"", Dropout::graceWindow},
        {"1", Dropout::graceWindow},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored ? std::string(*row.stored) : std::string("(none)"));
        EXPECT_EQ(Dropout::landingForStoredValue(row.stored), row.landed);
    }
}

TEST(RecordFlagPacketDropoutPolicy, GraceIsTheStopDelayButAtLeastOneSecond) {
    struct Row {
        double delay;
        double seconds;
        std::int32_t milliseconds;
    };
    const Row rows[] = {
        {0, 1.0, 1000},     {0.1, 1.0, 1000},        {1.0, 1.0, 1000},
        {1.25, 1.25, 1250}, {2.5, 2.5, 2500},        {10, 10, 10000},
        {kNaN, 1.25, 1250}, {kInfinity, 1.25, 1250}, {-kInfinity, 1.25, 1250},
        {-4, 1.0, 1000},    {3.0, 3.0, 3000},        {1e12, 1e12, std::numeric_limits<std::int32_t>::max()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.delay);
        EXPECT_DOUBLE_EQ(Dropout::graceSeconds(row.delay), row.seconds);
        EXPECT_EQ(Dropout::graceMilliseconds(row.delay), row.milliseconds);
    }
}

TEST(RecordFlagOutageResumePolicy, CasesCarryRawValuesKeysAndConstants) {
    struct Row {
        Resume policy;
        std::string_view rawValue;
        std::string_view labelKey;
        std::string_view descriptionKey;
    };
    const Row rows[] = {
        {Resume::notifyOnly, "notifyOnly", "source.trigger.outage_resume.notify_only",
         "source.trigger.outage_resume.notify_only.desc"},
        {Resume::resumeNewTake, "resumeNewTake", "source.trigger.outage_resume.resume_new_take",
         "source.trigger.outage_resume.resume_new_take.desc"},
    };
    const auto all = Resume::allCases();
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t index = 0; index < all.size(); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(row.rawValue);
        EXPECT_EQ(all[index], row.policy);
        EXPECT_EQ(row.policy.rawValue(), row.rawValue);
        EXPECT_EQ(row.policy.id(), row.rawValue);
        EXPECT_EQ(row.policy.displayLabelKey(), row.labelKey);
        EXPECT_EQ(row.policy.descriptionKey(), row.descriptionKey);
    }
    EXPECT_EQ(Resume::minimumResumeSpacingSeconds, 30.0);
    EXPECT_EQ(Resume::minimumResumedTakeSeconds, 5.0);
}

TEST(RecordFlagOutageResumePolicy, StoredTextsLandOnNotifyOnlyUnlessExactlyResumeNewTake) {
    EXPECT_EQ(Resume::landingForStoredValue(std::nullopt), Resume::notifyOnly);
    EXPECT_EQ(Resume::landingForStoredValue("resumeNewTake"), Resume::resumeNewTake);
    EXPECT_EQ(Resume::landingForStoredValue("notifyOnly"), Resume::notifyOnly);
    EXPECT_EQ(Resume::landingForStoredValue("ResumeNewTake"), Resume::notifyOnly);
    EXPECT_EQ(Resume::landingForStoredValue(""), Resume::notifyOnly);
}

TEST(RecordFlagOutageResumePolicy, TimecodeRunNeverResumesAutomatically) {
    struct Row {
        Resume stored;
        AutoRecordTriggerMode mode;
        Resume effective;
    };
    const Row rows[] = {
        {Resume::resumeNewTake, AutoRecordTriggerMode::hdmiTimecodeRun, Resume::notifyOnly},
        {Resume::resumeNewTake, AutoRecordTriggerMode::recordFlag, Resume::resumeNewTake},
        {Resume::resumeNewTake, AutoRecordTriggerMode::hudRec, Resume::resumeNewTake},
        {Resume::notifyOnly, AutoRecordTriggerMode::recordFlag, Resume::notifyOnly},
        {Resume::notifyOnly, AutoRecordTriggerMode::hdmiTimecodeRun, Resume::notifyOnly},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.stored.rawValue()) + " / " + std::string(row.mode.rawValue()));
        EXPECT_EQ(row.stored.effective(row.mode), row.effective);
    }
}

TEST(RecordFlagFollowLatchReason, CasesCarryRawValuesAndPrecedence) {
    struct Row {
        Reason reason;
        std::string_view rawValue;
        std::int32_t precedence;
    };
    const Row rows[] = {
        {Reason::appStop, "appStop", 5},
        {Reason::terminalError, "terminalError", 4},
        {Reason::signalLoss, "signalLoss", 2},
        {Reason::triggerChange, "triggerChange", 3},
        {Reason::followEnabled, "followEnabled", 1},
    };
    const auto all = Reason::allCases();
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t index = 0; index < all.size(); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(row.rawValue);
        EXPECT_EQ(all[index], row.reason);
        EXPECT_EQ(row.reason.rawValue(), row.rawValue);
        EXPECT_EQ(row.reason.precedence(), row.precedence);
        EXPECT_EQ(Reason::fromRawValue(row.rawValue), row.reason);
    }
    EXPECT_EQ(Reason::fromRawValue("AppStop"), std::nullopt);
}

TEST(RecordFlagFollowSuspension, MergingKeepsTheReasonOfHighestPrecedence) {
    const RecordFlagFollowSuspension start(Reason::followEnabled, false, at(100));

    const RecordFlagFollowSuspension lost = start.merging(Reason::signalLoss, true);
    EXPECT_EQ(lost, RecordFlagFollowSuspension(Reason::signalLoss, true, at(100)));
    EXPECT_EQ(start, RecordFlagFollowSuspension(Reason::followEnabled, false, at(100)))
        << "receiver unchanged";

    const RecordFlagFollowSuspension changed = lost.merging(Reason::triggerChange, true);
    EXPECT_EQ(changed, RecordFlagFollowSuspension(Reason::triggerChange, false, at(100)));

    // A live take, once recorded for a signal loss, stays recorded through further losses.
    EXPECT_TRUE(lost.merging(Reason::signalLoss, false).takeWasLive);
    EXPECT_TRUE(RecordFlagFollowSuspension(Reason::signalLoss, false, at(1))
                    .merging(Reason::signalLoss, true)
                    .takeWasLive);
    EXPECT_FALSE(RecordFlagFollowSuspension(Reason::signalLoss, false, at(1))
                     .merging(Reason::signalLoss, false)
                     .takeWasLive);
    // A lower reason does not displace signalLoss, and takeWasLive may still rise.
    EXPECT_EQ(
        RecordFlagFollowSuspension(Reason::signalLoss, false, at(1)).merging(Reason::followEnabled, true),
        RecordFlagFollowSuspension(Reason::signalLoss, true, at(1)));

    for (const Reason other : Reason::allCases()) {
        SCOPED_TRACE(std::string(other.rawValue()));
        const RecordFlagFollowSuspension merged =
            RecordFlagFollowSuspension(Reason::appStop, false, at(7)).merging(other, true);
        EXPECT_EQ(merged, RecordFlagFollowSuspension(Reason::appStop, false, at(7)));
    }
}

TEST(RecordFlagOutageResumeRecord, DefaultsOfTheWriterFields) {
    const QMUUID token = QMUUID::random();
    const RecordFlagOutageResumeRecord record(at(50), false, token, 7);
    EXPECT_EQ(record.lastResumeAt, at(50));
    EXPECT_FALSE(record.blockedUntilCameraLow);
    EXPECT_EQ(record.startToken, token);
    EXPECT_EQ(record.startRequestSequence, 7u);
    EXPECT_EQ(record.writerStartedAt, std::nullopt);
    EXPECT_EQ(record.writerGeneration, std::nullopt);
    EXPECT_FALSE(record.writerAcceptanceConfirmed);

    RecordFlagOutageResumeRecord filled = record;
    filled.writerStartedAt = at(51);
    filled.writerGeneration = 3;
    filled.writerAcceptanceConfirmed = true;
    EXPECT_NE(filled, record);
    EXPECT_EQ(filled, RecordFlagOutageResumeRecord(at(50), false, token, 7, at(51), 3, true));
}

TEST(RecordFlagOutageResumeVerdict, TheFirstRuleThatAppliesDecides) {
    using Suspension = std::optional<RecordFlagFollowSuspension>;
    using ResumeRecord = std::optional<RecordFlagOutageResumeRecord>;
    const Suspension liveLoss = RecordFlagFollowSuspension(Reason::signalLoss, true, at(0));
    const double now = 1000;
    struct Row {
        const char* name;
        Resume policy;
        Suspension suspension;
        ResumeRecord record;
        bool cooldown;
        Verdict verdict;
    };
    const Row rows[] = {
        {"no suspension", Resume::resumeNewTake, std::nullopt, std::nullopt, false, Verdict::notOutage},
        {"another reason", Resume::resumeNewTake, RecordFlagFollowSuspension(Reason::appStop, false, at(0)),
         std::nullopt, false, Verdict::notOutage},
        {"no live take", Resume::resumeNewTake, RecordFlagFollowSuspension(Reason::signalLoss, false, at(0)),
         std::nullopt, false, Verdict::notOutage},
        {"notify only", Resume::notifyOnly, liveLoss, std::nullopt, false, Verdict::notifyOnly},
        {"notify only beats cooldown", Resume::notifyOnly, liveLoss, std::nullopt, true, Verdict::notifyOnly},
        {"cooldown", Resume::resumeNewTake, liveLoss, std::nullopt, true, Verdict::blockedByCooldown},
        {"cooldown beats a blocked record", Resume::resumeNewTake, liveLoss,
         RecordFlagOutageResumeRecord(at(0), true), true, Verdict::blockedByCooldown},
        {"first resume", Resume::resumeNewTake, liveLoss, std::nullopt, false, Verdict::resume},
        {"blocked long ago", Resume::resumeNewTake, liveLoss, RecordFlagOutageResumeRecord(at(0), true),
         false, Verdict::blockedByShortTake},
        {"29.9 s ago", Resume::resumeNewTake, liveLoss, RecordFlagOutageResumeRecord(at(now - 29.9), false),
         false, Verdict::blockedBySpacing},
        {"30.0 s ago", Resume::resumeNewTake, liveLoss, RecordFlagOutageResumeRecord(at(now - 30.0), false),
         false, Verdict::resume},
        {"in the future", Resume::resumeNewTake, liveLoss, RecordFlagOutageResumeRecord(at(now + 5), false),
         false, Verdict::blockedBySpacing},
        {"interval not a number", Resume::resumeNewTake, liveLoss,
         RecordFlagOutageResumeRecord(at(kNaN), false), false, Verdict::resume},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Verdict::decide(row.policy, row.suspension, row.record, row.cooldown, at(now)),
                  row.verdict);
    }
}

TEST(RecordFlagOutageResumeVerdict, CasesAreDistinctAndHashable) {
    const auto all = Verdict::allCases();
    const std::unordered_set<Verdict> verdicts(all.begin(), all.end());
    EXPECT_EQ(verdicts.size(), 6u);
    EXPECT_EQ(all.front(), Verdict::notOutage);
    EXPECT_EQ(all.back(), Verdict::resume);
}
