#include "Device/QMDeckLinkConsole.h"

#include <QMDeviceDeckLink/Device/QMDeckLinkProfileStateStore.h>
#include <QMDeviceDeckLink/Runtime/QMDeckLinkSDKCompatibility.h>
#include <bit>
#include <unordered_map>

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<IDeckLink*, QMDeckLinkProfileStateStore*> stores;
    std::atomic<std::uint64_t> misses{0};
};

Registry& registry() {
    // Never destroyed: stores of devices kept alive for the process may unbind at exit.
    static Registry* const made = [] {
        auto* registry = new Registry();
        registry->stores.max_load_factor(1.0f);
        return registry;
    }();
    return *made;
}

void eraseLocked(Registry& registry, IDeckLink* deckLink, const QMDeckLinkProfileStateStore* store) {
    if (deckLink == nullptr) {
        return;
    }
    if (auto found = registry.stores.find(deckLink);
        found != registry.stores.end() && found->second == store) {
        registry.stores.erase(found);
    }
}

bool exactIn(std::int64_t connection, std::int64_t supported) {
    return connection > 0 && std::has_single_bit(static_cast<std::uint64_t>(connection)) &&
           (connection & supported) == connection;
}

} // namespace

bool QMDeckLinkActiveVideoInputConnectionIsExact(const QMDeckLinkProfileSnapshot& snapshot) {
    return snapshot.available && exactIn(snapshot.activeInputConnection, snapshot.supportedInputConnections);
}

bool QMDeckLinkCurrentProfileMayCapture(bool hasInput, std::uint8_t inputInterfaceGeneration,
                                        const QMDeckLinkProfileSnapshot& snapshot, bool profileReady) {
    using Generation = QMDeckLinkSDKCompatibility::InputInterfaceGeneration;
    if (!hasInput || !snapshot.published() || !profileReady) {
        return false;
    }
    switch (static_cast<Generation>(inputInterfaceGeneration)) {
    case Generation::current:
        return (snapshot.videoIOSupport & bmdDeviceSupportsCapture) != 0;
    case Generation::legacy14_2_1:
        return true;
    case Generation::none:
        break;
    }
    return false;
}

QMDeckLinkProfileStateStore::~QMDeckLinkProfileStateStore() {
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    eraseLocked(shared, outputAdmissionDevice_, this);
}

void QMDeckLinkProfileStateStore::bindOutputAdmissionDevice(IDeckLink* deckLink) {
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    if (outputAdmissionDevice_ == deckLink) {
        return;
    }
    eraseLocked(shared, outputAdmissionDevice_, this);
    outputAdmissionDevice_ = deckLink;
    if (deckLink != nullptr) {
        shared.stores[deckLink] = this;
    }
}

std::optional<QMDeckLinkProfileStateStore::OutputAdmissionSnapshot>
QMDeckLinkProfileStateStore::outputAdmissionSnapshot(IDeckLink* deckLink) {
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    const auto found = shared.stores.find(deckLink);
    if (found == shared.stores.end()) {
        return std::nullopt;
    }
    const QMDeckLinkProfileStateStore& store = *found->second;
    std::lock_guard storeLock(store.mutex_);
    OutputAdmissionSnapshot answer{store.published_, store.inputModeSessionRunning_};
    answer.snapshot.programOutputStage = store.programOutputStage_.load(std::memory_order_acquire);
    return answer;
}

std::uint64_t QMDeckLinkProfileStateStore::outputAdmissionRegistryMissCount() {
    return registry().misses.load(std::memory_order_acquire);
}

QMDeckLinkOutputAdmission QMDeckLinkOutputAdmission::read(IDeckLink* deckLink) {
    QMDeckLinkOutputAdmission admission;
    if (auto bound = QMDeckLinkProfileStateStore::outputAdmissionSnapshot(deckLink)) {
        admission.fromProfileStore = true;
        admission.inputModeSessionRunning = bound->inputModeSessionRunning;
        admission.duplexMode = bound->snapshot.duplexMode;
        admission.duplexKnown = bound->snapshot.duplexKnown;
        admission.available = bound->snapshot.available;
        admission.videoIOSupport = bound->snapshot.videoIOSupport;
        return admission;
    }
    const std::uint64_t misses = registry().misses.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (std::has_single_bit(misses)) {
        qmDeckLinkLog(QMDeckLinkLogLevel::standard,
                      "[QMDeckLink] output admission registry miss count=%llu; reading the card directly",
                      static_cast<unsigned long long>(misses));
    }
    if (deckLink == nullptr) {
        return admission;
    }
    IDeckLinkProfileAttributes* attributes = nullptr;
    if (deckLink->QueryInterface(IID_IDeckLinkProfileAttributes, reinterpret_cast<void**>(&attributes)) !=
            S_OK ||
        attributes == nullptr) {
        return admission;
    }
    std::int64_t value = 0;
    if (attributes->GetInt(BMDDeckLinkDuplex, &value) == S_OK) {
        admission.duplexMode = value;
        admission.duplexKnown = true;
        admission.available = value != bmdDuplexInactive;
    }
    value = 0;
    if (attributes->GetInt(BMDDeckLinkVideoIOSupport, &value) == S_OK) {
        admission.videoIOSupport = value;
    }
    attributes->Release();
    return admission;
}

QMDeckLinkProfileSnapshot QMDeckLinkProfileStateStore::snapshot() const {
    std::lock_guard lock(mutex_);
    QMDeckLinkProfileSnapshot copy = published_;
    copy.programOutputStage = programOutputStage_.load(std::memory_order_acquire);
    return copy;
}

QMDeckLinkProfileStateStore::SnapshotMutationReceipt
QMDeckLinkProfileStateStore::snapshotWithMutationToken() const {
    std::lock_guard lock(mutex_);
    return {published_, token_};
}

QMDeckLinkProfileStateStore::MutationToken QMDeckLinkProfileStateStore::mutationToken() const {
    std::lock_guard lock(mutex_);
    return token_;
}

void QMDeckLinkProfileStateStore::setProgramOutputStage(const char* stage) {
    programOutputStage_.store(stage != nullptr ? stage : "", std::memory_order_release);
}

void QMDeckLinkProfileStateStore::advanceLocked() {
    ++published_.revision;
    ++token_.sequence;
}

void QMDeckLinkProfileStateStore::markUnavailable() {
    std::lock_guard lock(mutex_);
    published_.available = false;
    ++token_.epoch;
    advanceLocked();
    requestPending_ = false;
    activeRefreshID_ = 0;
}

bool QMDeckLinkProfileStateStore::isProfileTransitionCurrent(const MutationToken& token) const {
    std::lock_guard lock(mutex_);
    return activeRefreshID_ == 0 && token.epoch == token_.epoch;
}

bool QMDeckLinkProfileStateStore::publishProfileIfCurrent(QMDeckLinkProfileSnapshot snapshot,
                                                          const MutationToken& token) {
    std::lock_guard lock(mutex_);
    if (activeRefreshID_ != 0 || token.epoch != token_.epoch) {
        return false;
    }
    if (token.sequence != token_.sequence) {
        // A connection change landed after the token was taken: its value is newer than the re-read.
        snapshot.activeInputConnection = published_.activeInputConnection;
    }
    snapshot.revision = published_.revision + 1;
    published_ = snapshot;
    ++token_.sequence;
    return true;
}

QMDeckLinkProfileStateStore::InputConfigurationRefreshClaim
QMDeckLinkProfileStateStore::beginInputConfigurationRefresh() {
    std::lock_guard lock(mutex_);
    if (!published_.available) {
        return {};
    }
    ++token_.requestGeneration;
    requestPending_ = false;
    sdkRunnerActive_ = false;
    if (activeRefreshID_ == 0) {
        activeRefreshID_ = ++refreshCounter_;
    }
    ++refreshSequence_;
    published_.activeInputConnection = 0;
    advanceLocked();
    return {token_, activeRefreshID_, refreshSequence_};
}

bool QMDeckLinkProfileStateStore::refreshCurrentLocked(const InputConfigurationRefreshClaim& claim) const {
    return claim.refreshID != 0 && claim.refreshID == activeRefreshID_ &&
           claim.refreshSequence == refreshSequence_ && claim.token.epoch == token_.epoch;
}

bool QMDeckLinkProfileStateStore::isInputConfigurationRefreshCurrent(
    const InputConfigurationRefreshClaim& claim) const {
    std::lock_guard lock(mutex_);
    return refreshCurrentLocked(claim);
}

bool QMDeckLinkProfileStateStore::publishProfileForInputConfigurationRefreshIfCurrent(
    QMDeckLinkProfileSnapshot snapshot, const InputConfigurationRefreshClaim& claim) {
    std::lock_guard lock(mutex_);
    if (!refreshCurrentLocked(claim)) {
        return false;
    }
    snapshot.revision = published_.revision + 1;
    published_ = snapshot;
    ++token_.sequence;
    return true;
}

bool QMDeckLinkProfileStateStore::exactLocked(std::int64_t connection) const {
    return published_.available && exactIn(connection, published_.supportedInputConnections);
}

QMDeckLinkProfileStateStore::RefreshSettlement
QMDeckLinkProfileStateStore::settleOrClaimInputConfigurationRefresh(
    const InputConfigurationRefreshClaim& claim, ActiveVideoInputConnectionMutation& mutation,
    std::int64_t* settledConnection) {
    std::lock_guard lock(mutex_);
    if (!refreshCurrentLocked(claim) || !published_.available ||
        !exactLocked(published_.activeInputConnection) || sdkRunnerActive_) {
        return RefreshSettlement::notSettled;
    }
    if (!requestPending_ || requestedConnection_ == published_.activeInputConnection) {
        requestPending_ = false;
        if (settledConnection != nullptr) {
            *settledConnection = published_.activeInputConnection;
        }
        activeRefreshID_ = 0;
        return RefreshSettlement::settled;
    }
    return claimPendingMutationLocked(mutation, true) ? RefreshSettlement::mutationClaimed
                                                      : RefreshSettlement::notSettled;
}

bool QMDeckLinkProfileStateStore::failInputConfigurationRefreshIfCurrent(
    const InputConfigurationRefreshClaim& claim) {
    std::lock_guard lock(mutex_);
    if (!refreshCurrentLocked(claim)) {
        return false;
    }
    activeRefreshID_ = 0;
    requestPending_ = false;
    published_.activeInputConnection = 0;
    advanceLocked();
    return true;
}

bool QMDeckLinkProfileStateStore::claimPendingMutationLocked(ActiveVideoInputConnectionMutation& mutation,
                                                             bool allowActiveRefresh) {
    if (!published_.available || inputModeSessionRunning_ || (!allowActiveRefresh && activeRefreshID_ != 0) ||
        sdkRunnerActive_ || !requestPending_ || requestedConnection_ == published_.activeInputConnection) {
        return false;
    }
    if (!exactLocked(requestedConnection_)) {
        requestPending_ = false; // the profile no longer offers it
        return false;
    }
    sdkRunnerActive_ = true;
    sdkRunnerID_ = ++sdkRunnerCounter_;
    mutation = runnerMutationLocked();
    return true;
}

QMDeckLinkProfileStateStore::ActiveVideoInputConnectionMutation
QMDeckLinkProfileStateStore::runnerMutationLocked() const {
    ActiveVideoInputConnectionMutation mutation;
    mutation.token = token_;
    mutation.previousConnection = published_.activeInputConnection;
    mutation.requestedConnection = requestedConnection_;
    mutation.ownsSDKRunner = true;
    mutation.sdkRunnerID = sdkRunnerID_;
    return mutation;
}

bool QMDeckLinkProfileStateStore::claimPendingActiveVideoInputConnectionMutation(
    ActiveVideoInputConnectionMutation& mutation) {
    std::lock_guard lock(mutex_);
    return claimPendingMutationLocked(mutation, false);
}

QMDeckLinkProfileStateStore::ConnectionRequestStatus
QMDeckLinkProfileStateStore::activeVideoInputConnectionRequestStatus(
    const ActiveVideoInputConnectionMutation& mutation) const {
    std::lock_guard lock(mutex_);
    if (mutation.activeConnectionInvalidated || mutation.stale || mutation.token.epoch != token_.epoch ||
        mutation.token.requestGeneration != token_.requestGeneration || !published_.available) {
        return ConnectionRequestStatus::stale;
    }
    if (activeRefreshID_ != 0 || sdkRunnerActive_) {
        return ConnectionRequestStatus::inProgress;
    }
    const bool stillRequested = requestPending_ && requestedConnection_ == mutation.requestedConnection;
    if (mutation.runningInputModeSessionID != 0 &&
        mutation.runningInputModeSessionID == inputModeSessionID_ && stillRequested) {
        return ConnectionRequestStatus::inProgress;
    }
    if (exactLocked(published_.activeInputConnection) &&
        published_.activeInputConnection == mutation.requestedConnection) {
        return ConnectionRequestStatus::settled;
    }
    if (inputModeSessionRunning_ && stillRequested) {
        return ConnectionRequestStatus::inProgress;
    }
    return ConnectionRequestStatus::notApplied;
}
