#include "Recording/RecordingTestMedia.h"

#include <QMDeviceDeckLink/Diagnostics/QMDeckLinkInputDiagnostics.h>
#include <gtest/gtest.h>

using qm_recording_test::VirtualUptime;
using Value = QMPropertyListValue;
using RequestStatus = QMDeckLinkProfileStateStore::ConnectionRequestStatus;

namespace {

constexpr std::uint64_t kMillisecond = 1'000'000;

const Value* find(const QMDiagnosticDictionary& dictionary, const std::string& key) {
    const auto found = dictionary.find(key);
    return found != dictionary.end() ? &found->second : nullptr;
}
std::optional<std::int64_t> integer(const QMDiagnosticDictionary& dictionary, const std::string& key) {
    const Value* value = find(dictionary, key);
    return value != nullptr ? value->integerValue() : std::nullopt;
}
std::optional<bool> flag(const QMDiagnosticDictionary& dictionary, const std::string& key) {
    const Value* value = find(dictionary, key);
    return value != nullptr ? value->boolValue() : std::nullopt;
}
std::string text(const QMDiagnosticDictionary& dictionary, const std::string& key) {
    const Value* value = find(dictionary, key);
    return value != nullptr && value->stringValue() != nullptr ? *value->stringValue()
                                                               : std::string("<none>");
}
const QMDiagnosticDictionary& dictionaryAt(const QMDiagnosticDictionary& dictionary, const std::string& key) {
    static const QMDiagnosticDictionary empty;
    const Value* value = find(dictionary, key);
    return value != nullptr && value->dictionaryValue() != nullptr ? *value->dictionaryValue() : empty;
}

class InputDiagnosticsTest : public testing::Test {
protected:
    QMDiagnosticDictionary firstCold() { return dictionaryAt(formatDictionary(), "firstColdHDMIPrearm"); }
    QMDiagnosticDictionary formatDictionary() {
        QMDeckLinkInputDiagnosticDeviceFacts facts;
        facts.deviceID = 0x5A;
        facts.runtimeAPIVersion = 0x0F030000;
        facts.inputInterfaceGeneration = 1;
        facts.hdmiStartupRecoveryGeneration = 2;
        facts.readLifecycle = [this] { return lifecycle; };
        return diagnostics.inputFormatDiagnostic(facts);
    }
    QMDeckLinkProfileStateStore::ActiveVideoInputConnectionMutation mutation(std::uint64_t requestGeneration,
                                                                             std::int64_t connection) {
        QMDeckLinkProfileStateStore::ActiveVideoInputConnectionMutation made;
        made.token = {4, 2, requestGeneration};
        made.requestedConnection = connection;
        return made;
    }

    VirtualUptime uptime;
    QMDeckLinkInputDiagnostics diagnostics{uptime.clock()};
    QMDeckLinkInputLifecycleReading lifecycle{6, 0, true};
};

} // namespace

TEST_F(InputDiagnosticsTest, FormatStagesKeepTheNewestSixtyFour) {
    testing::internal::CaptureStderr();
    diagnostics.noteInputFormatDiagnostic("enable_video_input", static_cast<HRESULT>(0x80000008u), 0x48703539,
                                          0x76323130, 0x5A, lifecycle);
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "[QMDeckLink] format id=0x5a stage=enable_video_input hr=0x80000008 mode=0x48703539 pixel=0x76323130 "
        "generation=6 changes=0 accept=1\n");
    testing::internal::CaptureStderr();
    for (int stage = 1; stage <= 64; ++stage) {
        diagnostics.noteInputFormatDiagnostic("stage" + std::to_string(stage), S_OK, 1, 2, 0x5A,
                                              {8, 1, false});
    }
    testing::internal::GetCapturedStderr();

    const QMDiagnosticDictionary dictionary = formatDictionary();
    EXPECT_EQ(text(dictionary, "terminalStage"), "stage64");
    const Value::Array& stages = *find(dictionary, "stages")->arrayValue();
    ASSERT_EQ(stages.size(), 64u);
    const QMDiagnosticDictionary& oldest = *stages.front().dictionaryValue();
    EXPECT_EQ(text(oldest, "stage"), "stage1");
    const QMDiagnosticDictionary& newest = *stages.back().dictionaryValue();
    EXPECT_EQ(integer(newest, "result"), 0);
    EXPECT_EQ(integer(newest, "mode"), 1);
    EXPECT_EQ(integer(newest, "pixelFormat"), 2);
    EXPECT_EQ(integer(newest, "generation"), 8);
    EXPECT_EQ(integer(newest, "changesInFlight"), 1);
    EXPECT_EQ(flag(newest, "acceptInputCallbacks"), false);
}

TEST_F(InputDiagnosticsTest, EachFirstColdAttemptStartsAFreshNumberedRecord) {
    diagnostics.noteFirstColdCaptureDiagnostic("eligible", true, false, false);
    uptime.advance(120 * kMillisecond);
    diagnostics.noteFirstColdCaptureDiagnostic("sdi_readback_timeout", true, true, false);
    uptime.advance(30 * kMillisecond);
    diagnostics.noteFirstColdCaptureDiagnostic("hdmi_ready", true, false, false);
    diagnostics.noteFirstColdCaptureDiagnostic("prearm_unproven", false, false, false);

    QMDiagnosticDictionary record = firstCold();
    EXPECT_EQ(integer(record, "attempt"), 1);
    EXPECT_EQ(text(record, "phase"), "hdmi_ready");
    EXPECT_EQ(text(record, "terminalReason"), "prearm_unproven");
    EXPECT_EQ(text(record, "sdiOutcome"), "sdi_readback_timeout");
    EXPECT_EQ(find(record, "hdmiOutcome"), nullptr); // hdmi_ready is no failed outcome
    EXPECT_EQ(flag(record, "prearmCompleted"), true);
    EXPECT_EQ(integer(record, "hdmiReadyElapsedMs"), 150);
    EXPECT_EQ(integer(record, "elapsedMs"), 150);
    EXPECT_EQ(flag(record, "cancelled"), true); // stays set for the attempt
    EXPECT_EQ(flag(record, "pending"), false);
    EXPECT_EQ(text(record, "pendingProvenance"), "no_exact_current_connector_request");

    uptime.advance(5 * kMillisecond);
    diagnostics.noteFirstColdCaptureDiagnostic("eligible", true, false, false);
    record = firstCold();
    EXPECT_EQ(integer(record, "attempt"), 2);
    EXPECT_EQ(integer(record, "elapsedMs"), 0);
    EXPECT_EQ(flag(record, "cancelled"), false);
    EXPECT_EQ(flag(record, "pending"), true);
    EXPECT_EQ(text(record, "pendingProvenance"), "exact_current_connector_request");
    EXPECT_EQ(find(record, "sdiOutcome"), nullptr);
    EXPECT_EQ(find(record, "terminalReason"), nullptr);
    EXPECT_EQ(find(record, "hdmiReadyElapsedMs"), nullptr);
}

TEST_F(InputDiagnosticsTest, ConnectorRequestsResultsAndSettlementsMeetByToken) {
    diagnostics.noteFirstColdCaptureDiagnostic("eligible", false, false, false);
    // Before any request a result has no prefix to go under.
    diagnostics.noteFirstColdConnectorSDKResult({4, 2, 7}, true, S_OK, 2);
    diagnostics.noteFirstColdConnectorRequest(QMFirstColdConnectorPhase::none, mutation(6, 1),
                                              RequestStatus::inProgress);
    EXPECT_EQ(firstCold().size(), 7u);

    uptime.advance(10 * kMillisecond);
    diagnostics.noteFirstColdConnectorRequest(QMFirstColdConnectorPhase::sdi, mutation(6, 1),
                                              RequestStatus::settled);
    diagnostics.noteFirstColdConnectorRequest(QMFirstColdConnectorPhase::hdmi, mutation(7, 2),
                                              RequestStatus::inProgress);
    QMDiagnosticDictionary record = firstCold();
    EXPECT_EQ(integer(record, "hdmiRequestGeneration"), 7);
    EXPECT_EQ(integer(record, "hdmiRequestRevision"), 4);
    EXPECT_EQ(integer(record, "hdmiTransitionEpoch"), 2);
    EXPECT_EQ(integer(record, "hdmiRequestedConnection"), 2);
    EXPECT_EQ(integer(record, "hdmiRequestIssuedElapsedMs"), 10);
    EXPECT_EQ(flag(record, "pending"), true);

    uptime.advance(10 * kMillisecond);
    diagnostics.noteFirstColdConnectorSDKResult({4, 2, 7}, true, S_OK, 0);
    diagnostics.noteFirstColdConnectorSDKResult({4, 2, 7}, false, S_OK, 2);
    diagnostics.noteFirstColdConnectorSDKResult({4, 2, 6}, false, static_cast<HRESULT>(0x80000008u), 0);
    diagnostics.noteFirstColdConnectorSDKResult({5, 2, 7}, true, S_OK, 0); // matches no request
    record = firstCold();
    EXPECT_EQ(integer(record, "hdmiSetHR"), 0);
    EXPECT_EQ(integer(record, "hdmiGetHR"), 0);
    EXPECT_EQ(integer(record, "hdmiSetCompletedElapsedMs"), 20);
    EXPECT_EQ(integer(record, "hdmiReadback"), 2);
    EXPECT_EQ(integer(record, "sdiGetHR"), static_cast<std::int32_t>(0x80000008u));
    EXPECT_EQ(find(record, "sdiReadback"), nullptr); // a failed get reads nothing back
    EXPECT_EQ(find(record, "sdiSetHR"), nullptr);

    // HDMI read back on the sdi request proves nothing; on the hdmi request it proves the restore.
    diagnostics.noteFirstColdConnectorSettled({4, 2, 6}, 2);
    EXPECT_EQ(flag(firstCold(), "restoreProven"), false);
    EXPECT_EQ(flag(firstCold(), "sdiSettled"), true);
    diagnostics.noteFirstColdConnectorSettled({4, 2, 7}, 2);
    record = firstCold();
    EXPECT_EQ(flag(record, "hdmiSettled"), true);
    EXPECT_EQ(integer(record, "hdmiSettledElapsedMs"), 20);
    EXPECT_EQ(flag(record, "restoreProven"), true);
    EXPECT_EQ(flag(record, "pending"), false);
    // A proven restore is no longer pending whatever a later phase says.
    diagnostics.noteFirstColdCaptureDiagnostic("capture_started", true, false, false);
    record = firstCold();
    EXPECT_EQ(flag(record, "pending"), false);
    EXPECT_EQ(flag(record, "captureStarted"), true);
    EXPECT_EQ(flag(record, "restoreProven"), true);
}

TEST_F(InputDiagnosticsTest, StartupTimingOfTheCurrentInputStart) {
    diagnostics.noteInputStarted(1, 1)->formatIngress = 3;
    const auto counters = diagnostics.noteInputStarted(2, 1);
    counters->formatIngress = 2;
    counters->formatGateRejected = 1;
    counters->formatForwarded = 1;
    counters->frameForwarded = 5;
    uptime.advance(5 * kMillisecond);
    diagnostics.noteVideoFrameIngress(false);
    uptime.advance(15'500'000);
    diagnostics.noteVideoFrameIngress(true);
    uptime.advance(20 * kMillisecond);
    diagnostics.noteVideoFrameIngress(true);
    diagnostics.noteVideoFrameAdmitted(0x48703539);
    diagnostics.noteVideoFrameIngress(true);
    diagnostics.noteVideoFrameAdmitted(0x48703630);

    QMDiagnosticDictionary dictionary = formatDictionary();
    EXPECT_EQ(integer(dictionary, "deviceID"), 0x5A);
    EXPECT_EQ(integer(dictionary, "inputStartSequence"), 2);
    EXPECT_EQ(integer(dictionary, "validVideoFrames"), 3);
    EXPECT_EQ(integer(dictionary, "admittedVideoFrames"), 2);
    EXPECT_EQ(integer(dictionary, "noInputFrames"), 1);
    EXPECT_EQ(flag(dictionary, "captureLifecycleStable"), true);
    EXPECT_EQ(flag(dictionary, "startupTimingStableAtRead"), true);
    EXPECT_EQ(find(dictionary, "startupFirstValidElapsedMS")->doubleValue(), 20.5);
    EXPECT_EQ(find(dictionary, "startupFirstAdmittedElapsedMS")->doubleValue(), 40.5);
    EXPECT_EQ(integer(dictionary, "startupFirstAdmittedMode"), 0x48703539);
    EXPECT_EQ(text(dictionary, "startupTimingProvenance"),
              "monotonic_callback_observation_for_current_start");
    EXPECT_EQ(text(dictionary, "startupFirstValidTimingProvenance"), "sdk_non_no_input_frame_ingress");
    EXPECT_EQ(text(dictionary, "startupFirstAdmittedTimingProvenance"),
              "current_lifecycle_admissible_picture");
    const QMDiagnosticDictionary& current = dictionaryAt(dictionary, "inputCallbackCurrent");
    EXPECT_EQ(integer(current, "startSequence"), 2);
    EXPECT_EQ(integer(current, "frameForwarded"), 5);
    EXPECT_EQ(flag(current, "formatDispositionsCompleteAtRead"), true);
    const QMDiagnosticDictionary& previous = dictionaryAt(dictionary, "inputCallbackPrevious");
    EXPECT_EQ(integer(previous, "startSequence"), 1);
    EXPECT_EQ(flag(previous, "formatDispositionsCompleteAtRead"), false);

    // A change in flight makes the timing unreliable: the times are left out.
    lifecycle.changesInFlight = 1;
    dictionary = formatDictionary();
    EXPECT_EQ(flag(dictionary, "captureLifecycleStable"), false);
    EXPECT_EQ(flag(dictionary, "startupTimingStableAtRead"), false);
    EXPECT_EQ(find(dictionary, "startupFirstValidElapsedMS"), nullptr);
    EXPECT_EQ(find(dictionary, "startupFirstAdmittedMode"), nullptr);
}

TEST_F(InputDiagnosticsTest, WithoutRecordsTheDictionaryHoldsItsFixedKeys) {
    QMDiagnosticDictionary dictionary = formatDictionary();
    EXPECT_TRUE(find(dictionary, "stages")->arrayValue()->empty());
    EXPECT_TRUE(dictionaryAt(dictionary, "inputCallbackCurrent").empty());
    EXPECT_TRUE(dictionaryAt(dictionary, "firstColdHDMIPrearm").empty());
    EXPECT_EQ(find(dictionary, "hdmiStartupRecovery"), nullptr);
    EXPECT_EQ(flag(dictionary, "startupTimingStableAtRead"), false);
    EXPECT_EQ(flag(dictionary, "programOutSourceAuthorityHeld"), false);

    diagnostics.setHDMIStartupRecoveryRecord({{"attempt", 2}});
    EXPECT_EQ(flag(dictionaryAt(formatDictionary(), "hdmiStartupRecovery"), "current"), true);
    diagnostics.setHDMIStartupRecoveryRecord({{"attempt", 1}});
    EXPECT_EQ(flag(dictionaryAt(formatDictionary(), "hdmiStartupRecovery"), "current"), false);
}

TEST_F(InputDiagnosticsTest, FrameSequenceSnapshotIsValidOnlyForAStableAcceptingInput) {
    const auto snapshot = [this](QMDeckLinkInputLifecycleReading reading) {
        return diagnostics.inputFrameSequenceSnapshot([reading] { return reading; });
    };
    EXPECT_EQ(snapshot({6, 0, true}), QMDeckLinkInputFrameSequenceSnapshot{}); // no input started
    diagnostics.noteInputStarted(3, 1);
    diagnostics.noteVideoFrameIngress(true);
    diagnostics.noteVideoFrameAdmitted(1);
    EXPECT_EQ(snapshot({6, 0, true}), (QMDeckLinkInputFrameSequenceSnapshot{1, 6, 3, true}));
    EXPECT_EQ(snapshot({0, 0, true}), QMDeckLinkInputFrameSequenceSnapshot{});
    EXPECT_EQ(snapshot({7, 1, true}), QMDeckLinkInputFrameSequenceSnapshot{});
    EXPECT_EQ(snapshot({6, 0, false}), QMDeckLinkInputFrameSequenceSnapshot{});
    // A generation that moves between the two reads.
    std::uint64_t generation = 6;
    EXPECT_EQ(diagnostics.inputFrameSequenceSnapshot([&] {
        return QMDeckLinkInputLifecycleReading{generation++, 0, true};
    }),
              QMDeckLinkInputFrameSequenceSnapshot{});
}
