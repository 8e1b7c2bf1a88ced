#include "Device/QMDeckLinkConsole.h"

#include <QMDeviceDeckLink/Diagnostics/QMDeckLinkInputDiagnostics.h>
#include <array>
#include <string>
#include <utility>

namespace {

using Value = QMPropertyListValue;
using ConnectionRequestStatus = QMDeckLinkProfileStateStore::ConnectionRequestStatus;

constexpr const char* kExactRequestPending = "exact_current_connector_request";
constexpr const char* kNoExactRequestPending = "no_exact_current_connector_request";
constexpr std::int64_t kHDMIConnection = 2;
constexpr std::array<const char*, 3> kConnectorPrefixes = {"sdi", "hdmi", "restore"};

// Counts and generations are reported as signed 64-bit numbers (the dictionary's integer).
Value number(std::uint64_t value) {
    return static_cast<std::int64_t>(value);
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool storedFlag(const QMDiagnosticDictionary& record, const char* key) {
    const auto found = record.find(key);
    return found != record.end() && found->second.boolValue().value_or(false);
}

std::optional<std::int64_t> storedInteger(const QMDiagnosticDictionary& record, const std::string& key) {
    const auto found = record.find(key);
    return found != record.end() ? found->second.integerValue() : std::nullopt;
}

void storePending(QMDiagnosticDictionary& record, bool pending) {
    record.insert_or_assign("pending", pending);
    record.insert_or_assign("pendingProvenance", pending ? kExactRequestPending : kNoExactRequestPending);
}

const char* connectorPrefix(QMFirstColdConnectorPhase phase) {
    switch (phase) {
    case QMFirstColdConnectorPhase::sdi:
        return "sdi";
    case QMFirstColdConnectorPhase::hdmi:
        return "hdmi";
    case QMFirstColdConnectorPhase::restore:
        return "restore";
    case QMFirstColdConnectorPhase::none:
        break;
    }
    return nullptr;
}

double milliseconds(std::uint64_t nanoseconds) {
    return static_cast<double>(nanoseconds) / 1'000'000.0;
}

} // namespace

QMDiagnosticDictionary QMDeckLinkInputCallbackIngressCounters::dictionary() const {
    const std::uint64_t ingress = formatIngress.load(std::memory_order_acquire);
    const std::uint64_t inFlight = formatInFlight.load(std::memory_order_acquire);
    const std::uint64_t rejected = formatGateRejected.load(std::memory_order_acquire);
    const std::uint64_t noTarget = formatNoTarget.load(std::memory_order_acquire);
    const std::uint64_t forwarded = formatForwarded.load(std::memory_order_acquire);
    return {
        {"startSequence", number(startSequence)},
        {"inputInterfaceGeneration", number(inputInterfaceGeneration)},
        {"formatIngress", number(ingress)},
        {"formatInFlight", number(inFlight)},
        {"formatGateRejected", number(rejected)},
        {"formatNoTarget", number(noTarget)},
        {"formatForwarded", number(forwarded)},
        {"frameForwarded", number(frameForwarded.load(std::memory_order_acquire))},
        {"formatDispositionsCompleteAtRead", inFlight == 0 && ingress == rejected + noTarget + forwarded},
        {"retirementDrainObserved", retirementDrainObserved.load(std::memory_order_acquire)},
    };
}

QMDeckLinkInputDiagnostics::QMDeckLinkInputDiagnostics(std::function<std::uint64_t()> uptimeNanoseconds)
    : uptimeNanoseconds_(std::move(uptimeNanoseconds)) {}

void QMDeckLinkInputDiagnostics::noteInputFormatDiagnostic(std::string_view stage, HRESULT result,
                                                           std::uint32_t displayMode,
                                                           std::uint32_t pixelFormat, std::int64_t deviceID,
                                                           const QMDeckLinkInputLifecycleReading& lifecycle) {
    const std::string stageText(stage);
    {
        std::lock_guard guard(mutex_);
        if (!inputFormatRecord_) {
            inputFormatRecord_.emplace();
        }
        QMDiagnosticDictionary& record = *inputFormatRecord_;
        record.insert_or_assign("terminalStage", stageText);
        auto [found, inserted] = record.try_emplace("stages", Value::Array{});
        (void)inserted;
        Value::Array stages = *found->second.arrayValue();
        if (stages.size() >= kStageLimit) {
            stages.erase(stages.begin(),
                         stages.begin() + static_cast<std::ptrdiff_t>(stages.size() - kStageLimit + 1));
        }
        stages.emplace_back(QMDiagnosticDictionary{
            {"stage", stageText},
            {"result", static_cast<std::int64_t>(result)},
            {"mode", displayMode},
            {"pixelFormat", pixelFormat},
            {"generation", number(lifecycle.generation)},
            {"changesInFlight", lifecycle.changesInFlight},
            {"acceptInputCallbacks", lifecycle.acceptInputCallbacks},
        });
        found->second = std::move(stages);
    }
    qmDeckLinkLog(
        QMDeckLinkLogLevel::standard,
        "[QMDeckLink] format id=0x%llx stage=%s hr=0x%x mode=0x%x pixel=0x%x generation=%llu changes=%u "
        "accept=%d",
        static_cast<unsigned long long>(deviceID), stageText.c_str(), static_cast<unsigned>(result),
        displayMode, pixelFormat, static_cast<unsigned long long>(lifecycle.generation),
        lifecycle.changesInFlight, lifecycle.acceptInputCallbacks ? 1 : 0);
}

std::int64_t QMDeckLinkInputDiagnostics::elapsedMillisecondsLocked() const {
    const std::uint64_t now = uptimeNanoseconds_();
    const std::uint64_t start = firstCold_ ? firstCold_->startNanoseconds : now;
    return static_cast<std::int64_t>((now > start ? now - start : 0) / 1'000'000);
}

void QMDeckLinkInputDiagnostics::noteFirstColdCaptureDiagnostic(std::string_view phase,
                                                                bool exactConnectorRequestPending,
                                                                bool cancelled, bool restoreProven) {
    const std::string phaseText(phase);
    std::lock_guard guard(mutex_);
    if (phase == "eligible") {
        firstCold_ = FirstColdRecord{{}, uptimeNanoseconds_()};
        firstCold_->values.insert_or_assign("attempt", number(++firstColdAttempts_));
    } else if (!firstCold_) {
        firstCold_ = FirstColdRecord{{}, uptimeNanoseconds_()};
    }
    QMDiagnosticDictionary& record = firstCold_->values;
    record.insert_or_assign(phase == "prearm_unproven" ? "terminalReason" : "phase", phaseText);
    const bool unsettled = phase.find("timeout") != std::string_view::npos ||
                           phase.find("not_settled") != std::string_view::npos;
    if (startsWith(phase, "sdi_") && unsettled) {
        record.insert_or_assign("sdiOutcome", phaseText);
    } else if (startsWith(phase, "hdmi_") && unsettled) {
        record.insert_or_assign("hdmiOutcome", phaseText);
    } else if (startsWith(phase, "restore_")) {
        record.insert_or_assign("restoreOutcome", phaseText);
    }
    const std::int64_t elapsed = elapsedMillisecondsLocked();
    record.insert_or_assign("elapsedMs", elapsed);
    const bool proven = storedFlag(record, "restoreProven") || restoreProven;
    storePending(record, !proven && exactConnectorRequestPending);
    if (phase == "hdmi_ready") {
        record.insert_or_assign("prearmCompleted", true);
        record.insert_or_assign("hdmiReadyElapsedMs", elapsed);
    } else if (phase == "sdi_readback_proven") {
        record.insert_or_assign("sdiReadbackProvenElapsedMs", elapsed);
    } else if (phase == "capture_started") {
        record.insert_or_assign("captureStarted", true);
        record.insert_or_assign("captureStartedElapsedMs", elapsed);
    }
    record.insert_or_assign("cancelled", storedFlag(record, "cancelled") || cancelled);
    record.insert_or_assign("restoreProven", proven);
}

void QMDeckLinkInputDiagnostics::noteFirstColdConnectorRequest(
    QMFirstColdConnectorPhase phase,
    const QMDeckLinkProfileStateStore::ActiveVideoInputConnectionMutation& mutation,
    ConnectionRequestStatus status) {
    const char* prefix = connectorPrefix(phase);
    if (prefix == nullptr) {
        return;
    }
    std::lock_guard guard(mutex_);
    if (!firstCold_) {
        return;
    }
    QMDiagnosticDictionary& record = firstCold_->values;
    const std::string key(prefix);
    record.insert_or_assign(key + "RequestGeneration", number(mutation.token.requestGeneration));
    record.insert_or_assign(key + "RequestRevision", number(mutation.token.sequence));
    record.insert_or_assign(key + "TransitionEpoch", number(mutation.token.epoch));
    record.insert_or_assign(key + "RequestedConnection", mutation.requestedConnection);
    record.insert_or_assign(key + "RequestIssuedElapsedMs", elapsedMillisecondsLocked());
    storePending(record, status == ConnectionRequestStatus::inProgress);
}

QMDiagnosticDictionary*
QMDeckLinkInputDiagnostics::requestRecordLocked(const QMDeckLinkProfileStateStore::MutationToken& token,
                                                std::string& prefix) {
    if (!firstCold_) {
        return nullptr;
    }
    QMDiagnosticDictionary& record = firstCold_->values;
    for (const char* candidate : kConnectorPrefixes) {
        const std::string key(candidate);
        if (storedInteger(record, key + "RequestGeneration") ==
                static_cast<std::int64_t>(token.requestGeneration) &&
            storedInteger(record, key + "RequestRevision") == static_cast<std::int64_t>(token.sequence) &&
            storedInteger(record, key + "TransitionEpoch") == static_cast<std::int64_t>(token.epoch)) {
            prefix = key;
            return &record;
        }
    }
    return nullptr;
}

void QMDeckLinkInputDiagnostics::noteFirstColdConnectorSDKResult(
    const QMDeckLinkProfileStateStore::MutationToken& token, bool set, HRESULT result,
    std::int64_t readBack) {
    updateRequestRecord(
        token, [&](QMDiagnosticDictionary& record, const std::string& key, std::int64_t elapsed) {
            record.insert_or_assign(key + (set ? "SetHR" : "GetHR"), static_cast<std::int64_t>(result));
            record.insert_or_assign(key + (set ? "SetCompletedElapsedMs" : "GetCompletedElapsedMs"), elapsed);
            if (!set && result == S_OK) {
                record.insert_or_assign(key + "Readback", readBack);
            }
        });
}

void QMDeckLinkInputDiagnostics::noteFirstColdConnectorSettled(
    const QMDeckLinkProfileStateStore::MutationToken& token, std::int64_t readBack) {
    updateRequestRecord(token,
                        [&](QMDiagnosticDictionary& record, const std::string& key, std::int64_t elapsed) {
                            record.insert_or_assign(key + "Settled", true);
                            record.insert_or_assign(key + "SettledElapsedMs", elapsed);
                            record.insert_or_assign(key + "Readback", readBack);
                            if (readBack == kHDMIConnection && key != "sdi") {
                                record.insert_or_assign("restoreProven", true);
                                storePending(record, false);
                            }
                        });
}

void QMDeckLinkInputDiagnostics::updateRequestRecord(
    const QMDeckLinkProfileStateStore::MutationToken& token,
    const std::function<void(QMDiagnosticDictionary&, const std::string&, std::int64_t)>& update) {
    std::lock_guard guard(mutex_);
    std::string key;
    if (QMDiagnosticDictionary* const record = requestRecordLocked(token, key)) {
        update(*record, key, elapsedMillisecondsLocked());
    }
}

void QMDeckLinkInputDiagnostics::setHDMIStartupRecoveryRecord(QMDiagnosticDictionary record) {
    std::lock_guard guard(mutex_);
    hdmiStartupRecovery_ = std::move(record);
}

std::shared_ptr<QMDeckLinkInputCallbackIngressCounters>
QMDeckLinkInputDiagnostics::noteInputStarted(std::uint64_t startSequence,
                                             std::uint32_t inputInterfaceGeneration) {
    auto counters =
        std::make_shared<QMDeckLinkInputCallbackIngressCounters>(startSequence, inputInterfaceGeneration);
    std::lock_guard guard(mutex_);
    previousCounters_ = std::exchange(currentCounters_, counters);
    inputStartNanoseconds_ = uptimeNanoseconds_();
    firstValidNanoseconds_.reset();
    firstAdmittedNanoseconds_.reset();
    firstAdmittedMode_.reset();
    inputStartSequence_.store(startSequence, std::memory_order_release);
    return counters;
}

std::shared_ptr<QMDeckLinkInputCallbackIngressCounters>
QMDeckLinkInputDiagnostics::currentIngressCounters() const {
    std::lock_guard guard(mutex_);
    return currentCounters_;
}

void QMDeckLinkInputDiagnostics::noteVideoFrameIngress(bool hasInputSource) {
    if (!hasInputSource) {
        noInputFrames_.fetch_add(1, std::memory_order_acq_rel);
        return;
    }
    validVideoFrames_.fetch_add(1, std::memory_order_acq_rel);
    std::lock_guard guard(mutex_);
    if (!firstValidNanoseconds_) {
        firstValidNanoseconds_ = uptimeNanoseconds_();
    }
}

void QMDeckLinkInputDiagnostics::noteVideoFrameAdmitted(std::uint32_t displayMode) {
    admittedVideoFrames_.fetch_add(1, std::memory_order_acq_rel);
    std::lock_guard guard(mutex_);
    if (!firstAdmittedNanoseconds_) {
        firstAdmittedNanoseconds_ = uptimeNanoseconds_();
        firstAdmittedMode_ = displayMode;
    }
}

QMDiagnosticDictionary
QMDeckLinkInputDiagnostics::inputFormatDiagnostic(const QMDeckLinkInputDiagnosticDeviceFacts& facts) const {
    const QMDeckLinkInputLifecycleReading before = facts.readLifecycle();
    QMDiagnosticDictionary dictionary;
    std::shared_ptr<QMDeckLinkInputCallbackIngressCounters> current;
    std::shared_ptr<QMDeckLinkInputCallbackIngressCounters> previous;
    std::uint64_t startSequence = 0;
    std::uint64_t startNanoseconds = 0;
    std::optional<std::uint64_t> firstValid;
    std::optional<std::uint64_t> firstAdmitted;
    std::optional<std::uint32_t> firstAdmittedMode;
    {
        std::lock_guard guard(mutex_);
        dictionary = inputFormatRecord_.value_or(QMDiagnosticDictionary{});
        dictionary.insert_or_assign("programOutSourceAuthorityHeld", facts.programOutSourceAuthorityHeld);
        dictionary.insert_or_assign("programOutSourceAuthorityEpoch",
                                    number(facts.programOutSourceAuthorityEpoch));
        dictionary.try_emplace("stages", Value::Array{});
        if (hdmiStartupRecovery_) {
            QMDiagnosticDictionary recovery = *hdmiStartupRecovery_;
            recovery.insert_or_assign("current",
                                      storedInteger(recovery, "attempt") ==
                                          static_cast<std::int64_t>(facts.hdmiStartupRecoveryGeneration));
            dictionary.insert_or_assign("hdmiStartupRecovery", std::move(recovery));
        }
        dictionary.insert_or_assign("firstColdHDMIPrearm",
                                    firstCold_ ? firstCold_->values : QMDiagnosticDictionary{});
        current = currentCounters_;
        previous = previousCounters_;
        startSequence = inputStartSequence_.load(std::memory_order_acquire);
        startNanoseconds = inputStartNanoseconds_;
        firstValid = firstValidNanoseconds_;
        firstAdmitted = firstAdmittedNanoseconds_;
        firstAdmittedMode = firstAdmittedMode_;
    }
    dictionary.insert_or_assign("inputCallbackCurrent",
                                current ? current->dictionary() : QMDiagnosticDictionary{});
    dictionary.insert_or_assign("inputCallbackPrevious",
                                previous ? previous->dictionary() : QMDiagnosticDictionary{});
    dictionary.insert_or_assign("deviceID", facts.deviceID);
    dictionary.insert_or_assign("runtimeAPIVersion", facts.runtimeAPIVersion);
    dictionary.insert_or_assign("inputInterfaceGeneration", facts.inputInterfaceGeneration);
    dictionary.insert_or_assign("captureLifecycleGeneration", number(before.generation));
    dictionary.insert_or_assign("captureLifecycleChangesInFlight", before.changesInFlight);
    dictionary.insert_or_assign("configurationSDKOperationsInFlight",
                                facts.configurationSDKOperationsInFlight);
    const QMDeckLinkInputLifecycleReading after = facts.readLifecycle();
    const bool stable =
        before.changesInFlight == 0 && after.changesInFlight == 0 && before.generation == after.generation;
    dictionary.insert_or_assign("captureLifecycleStable", stable);
    dictionary.insert_or_assign("validVideoFrames",
                                number(validVideoFrames_.load(std::memory_order_acquire)));
    dictionary.insert_or_assign("admittedVideoFrames",
                                number(admittedVideoFrames_.load(std::memory_order_acquire)));
    dictionary.insert_or_assign("inputStartSequence", number(startSequence));
    dictionary.insert_or_assign("noInputFrames", number(noInputFrames_.load(std::memory_order_acquire)));

    const bool timingStable = startSequence != 0 &&
                              inputStartSequence_.load(std::memory_order_acquire) == startSequence &&
                              (!current || current->startSequence == startSequence) && stable;
    dictionary.insert_or_assign("startupTimingStableAtRead", timingStable);
    if (timingStable && startNanoseconds != 0) {
        if (firstValid && *firstValid >= startNanoseconds) {
            dictionary.insert_or_assign("startupFirstValidElapsedMS",
                                        milliseconds(*firstValid - startNanoseconds));
        }
        if (firstAdmitted && *firstAdmitted >= startNanoseconds) {
            dictionary.insert_or_assign("startupFirstAdmittedElapsedMS",
                                        milliseconds(*firstAdmitted - startNanoseconds));
        }
        if (firstAdmittedMode) {
            dictionary.insert_or_assign("startupFirstAdmittedMode", *firstAdmittedMode);
        }
    }
    dictionary.insert_or_assign("startupTimingProvenance",
                                "monotonic_callback_observation_for_current_start");
    dictionary.insert_or_assign("startupFirstValidTimingProvenance", "sdk_non_no_input_frame_ingress");
    dictionary.insert_or_assign("startupFirstAdmittedTimingProvenance",
                                "current_lifecycle_admissible_picture");
    return dictionary;
}

QMDeckLinkInputFrameSequenceSnapshot QMDeckLinkInputDiagnostics::inputFrameSequenceSnapshot(
    const std::function<QMDeckLinkInputLifecycleReading()>& readLifecycle) const {
    const QMDeckLinkInputLifecycleReading first = readLifecycle();
    const std::uint64_t firstStart = inputStartSequence_.load(std::memory_order_acquire);
    const std::uint64_t firstFrames = admittedVideoFrames_.load(std::memory_order_acquire);
    // Again, in reverse order.
    const std::uint64_t secondFrames = admittedVideoFrames_.load(std::memory_order_acquire);
    const std::uint64_t secondStart = inputStartSequence_.load(std::memory_order_acquire);
    const QMDeckLinkInputLifecycleReading second = readLifecycle();
    const bool valid = first.generation != 0 && firstStart != 0 && first.generation == second.generation &&
                       firstStart == secondStart && first.changesInFlight == 0 &&
                       second.changesInFlight == 0 && first.acceptInputCallbacks &&
                       second.acceptInputCallbacks && secondFrames >= firstFrames;
    if (!valid) {
        return {};
    }
    return {secondFrames, second.generation, secondStart, true};
}
