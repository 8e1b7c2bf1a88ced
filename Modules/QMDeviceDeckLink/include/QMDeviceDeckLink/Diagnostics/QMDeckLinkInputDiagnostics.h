#pragma once
// What a DeckLink input's bring-up did and when, kept for the bridge's diagnostics and support bundles:
// the stages of input format handling, the first cold capture of an HDMI input (its phases and the
// connector requests it made), the input callback ingress counters of the current and previous input
// start, and the start-up timing of the current input (its first valid and first admitted frames).
// Every answer is a dictionary with fixed keys; a value that is not known is left out.
//
// Ownership: a member of the capture device. The ingress counters are shared with the callbacks that
// count into them.
// Threads: every member may be called from any thread. The records are guarded by the component's own
// lock (the device's inputDiagnosticsMutex, a leaf); the frame counts and the input start sequence are
// atomics read without it. The functions passed in are called with that lock released.

#include <QMDeckLinkSDK/DeckLinkTypes.h>
#include <QMDeviceDeckLink/Device/QMDeckLinkProfileStateStore.h>
#include <QMFoundationKit/QMPropertyListValue.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

using QMDiagnosticDictionary = QMPropertyListValue::Dictionary;

// Counts of one input start's callbacks (the frame arrival and format change paths count into them).
struct QMDeckLinkInputCallbackIngressCounters {
    QMDeckLinkInputCallbackIngressCounters(std::uint64_t start, std::uint32_t interfaceGeneration)
        : startSequence(start), inputInterfaceGeneration(interfaceGeneration) {}

    const std::uint64_t startSequence;
    const std::uint32_t inputInterfaceGeneration;
    std::atomic<std::uint64_t> formatIngress{0};
    std::atomic<std::uint64_t> formatInFlight{0};
    std::atomic<std::uint64_t> formatGateRejected{0};
    std::atomic<std::uint64_t> formatNoTarget{0};
    std::atomic<std::uint64_t> formatForwarded{0};
    std::atomic<std::uint64_t> frameForwarded{0};
    std::atomic<bool> retirementDrainObserved{false};

    QMDiagnosticDictionary dictionary() const;
};

enum class QMFirstColdConnectorPhase : std::uint8_t { none = 0, sdi = 1, hdmi = 2, restore = 3 };

// The capture lifecycle as read at one instant.
struct QMDeckLinkInputLifecycleReading {
    std::uint64_t generation = 0;
    std::uint32_t changesInFlight = 0;
    bool acceptInputCallbacks = false;
};

// The admitted frames of the current input, read consistently; all zero when not valid.
struct QMDeckLinkInputFrameSequenceSnapshot {
    std::uint64_t admittedVideoFrames = 0;
    std::uint64_t lifecycleGeneration = 0;
    std::uint64_t inputStartSequence = 0;
    bool valid = false;
    friend bool operator==(const QMDeckLinkInputFrameSequenceSnapshot&,
                           const QMDeckLinkInputFrameSequenceSnapshot&) = default;
};

// What the input-format dictionary tells of the device beside the records.
struct QMDeckLinkInputDiagnosticDeviceFacts {
    std::int64_t deviceID = 0;
    std::int64_t runtimeAPIVersion = 0;
    std::uint32_t inputInterfaceGeneration = 0;
    std::uint32_t configurationSDKOperationsInFlight = 0;
    bool programOutSourceAuthorityHeld = false;
    std::uint64_t programOutSourceAuthorityEpoch = 0;
    std::uint64_t hdmiStartupRecoveryGeneration = 0;
    std::function<QMDeckLinkInputLifecycleReading()> readLifecycle;
};

class QMDeckLinkInputDiagnostics {
public:
    static constexpr std::size_t kStageLimit = 64;

    explicit QMDeckLinkInputDiagnostics(std::function<std::uint64_t()> uptimeNanoseconds);
    QMDeckLinkInputDiagnostics(const QMDeckLinkInputDiagnostics&) = delete;
    QMDeckLinkInputDiagnostics& operator=(const QMDeckLinkInputDiagnostics&) = delete;

    // One stage of input format handling (the newest is the terminal stage; at most 64 are kept). Also
    // written as a "[QMDeckLink] format" console line.
    void noteInputFormatDiagnostic(std::string_view stage, HRESULT result, std::uint32_t displayMode,
                                   std::uint32_t pixelFormat, std::int64_t deviceID,
                                   const QMDeckLinkInputLifecycleReading& lifecycle);

    // A phase of the first cold capture; "eligible" begins a new attempt with a fresh record.
    void noteFirstColdCaptureDiagnostic(std::string_view phase, bool exactConnectorRequestPending,
                                        bool cancelled, bool restoreProven);
    // A connector request of the attempt, with the store's status of that request.
    void noteFirstColdConnectorRequest(
        QMFirstColdConnectorPhase phase,
        const QMDeckLinkProfileStateStore::ActiveVideoInputConnectionMutation& mutation,
        QMDeckLinkProfileStateStore::ConnectionRequestStatus status);
    // The result of the connector set or get call of the request the token names.
    void noteFirstColdConnectorSDKResult(const QMDeckLinkProfileStateStore::MutationToken& token, bool set,
                                         HRESULT result, std::int64_t readBack);
    // The request the token names settled with that connection read back.
    void noteFirstColdConnectorSettled(const QMDeckLinkProfileStateStore::MutationToken& token,
                                       std::int64_t readBack);

    // Capture start's HDMI start-up recovery record (its "attempt" numbers the recovery).
    void setHDMIStartupRecoveryRecord(QMDiagnosticDictionary record);

    // A new input start: its counters become current and the previous current ones previous; the
    // start-up times are cleared.
    std::shared_ptr<QMDeckLinkInputCallbackIngressCounters>
    noteInputStarted(std::uint64_t startSequence, std::uint32_t inputInterfaceGeneration);
    std::shared_ptr<QMDeckLinkInputCallbackIngressCounters> currentIngressCounters() const;
    // Frame arrival: every video frame delivered, by whether it had an input source (a valid frame);
    // the first valid frame of the input start is timed.
    void noteVideoFrameIngress(bool hasInputSource);
    // Frame arrival: a frame admitted as a picture of the current lifecycle while running or
    // recording; the first admission of the input start is timed with its display mode.
    void noteVideoFrameAdmitted(std::uint32_t displayMode);

    std::uint64_t inputStartSequence() const { return inputStartSequence_.load(std::memory_order_acquire); }
    std::uint64_t admittedVideoFrames() const { return admittedVideoFrames_.load(std::memory_order_acquire); }

    QMDiagnosticDictionary inputFormatDiagnostic(const QMDeckLinkInputDiagnosticDeviceFacts& facts) const;
    QMDeckLinkInputFrameSequenceSnapshot
    inputFrameSequenceSnapshot(const std::function<QMDeckLinkInputLifecycleReading()>& readLifecycle) const;

private:
    struct FirstColdRecord {
        QMDiagnosticDictionary values;
        std::uint64_t startNanoseconds = 0;
    };
    std::int64_t elapsedMillisecondsLocked() const;
    // The first-cold record and the key prefix of the connector request the token names; null when
    // no request of the attempt matches.
    // Runs the update on the record of the request the token names (key prefix, elapsed milliseconds).
    void updateRequestRecord(
        const QMDeckLinkProfileStateStore::MutationToken& token,
        const std::function<void(QMDiagnosticDictionary&, const std::string&, std::int64_t)>& update);
    QMDiagnosticDictionary* requestRecordLocked(const QMDeckLinkProfileStateStore::MutationToken& token,
                                                std::string& prefix);

    std::function<std::uint64_t()> uptimeNanoseconds_;
    mutable std::mutex mutex_; // inputDiagnosticsMutex
    std::optional<QMDiagnosticDictionary> inputFormatRecord_;
    std::optional<FirstColdRecord> firstCold_;
    std::uint64_t firstColdAttempts_ = 0;
    std::optional<QMDiagnosticDictionary> hdmiStartupRecovery_;
    std::shared_ptr<QMDeckLinkInputCallbackIngressCounters> currentCounters_;
    std::shared_ptr<QMDeckLinkInputCallbackIngressCounters> previousCounters_;
    std::uint64_t inputStartNanoseconds_ = 0;
    std::optional<std::uint64_t> firstValidNanoseconds_;
    std::optional<std::uint64_t> firstAdmittedNanoseconds_;
    std::optional<std::uint32_t> firstAdmittedMode_;

    std::atomic<std::uint64_t> inputStartSequence_{0};
    std::atomic<std::uint64_t> validVideoFrames_{0};
    std::atomic<std::uint64_t> admittedVideoFrames_{0};
    std::atomic<std::uint64_t> noInputFrames_{0};
};
