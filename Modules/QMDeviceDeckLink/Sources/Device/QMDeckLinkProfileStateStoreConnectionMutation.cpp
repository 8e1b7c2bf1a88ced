// The profile store's side of an input connection change: the request, the one SDK runner that
// carries it out, and the runner's ends (complete, fail, abandon).
#include <QMDeviceDeckLink/Device/QMDeckLinkProfileStateStore.h>

std::int64_t QMDeckLinkPreferredAnalogAudioInputConnection(const QMDeckLinkProfileSnapshot& snapshot) {
    if (!snapshot.available || !snapshot.audioInputConnectionsKnown) {
        return 0;
    }
    for (const std::int64_t analog :
         {bmdAudioConnectionAnalogXLR, bmdAudioConnectionAnalogRCA, bmdAudioConnectionAnalog}) {
        if ((snapshot.audioInputConnections & analog) != 0) {
            return analog;
        }
    }
    return 0;
}

QMDeckLinkProfileStateStore::ActiveVideoInputConnectionMutation
QMDeckLinkProfileStateStore::beginActiveVideoInputConnectionMutation(
    std::int64_t connection, const std::optional<MutationToken>& token, bool announce) {
    std::lock_guard lock(mutex_);
    ActiveVideoInputConnectionMutation mutation;
    mutation.token = token_;
    mutation.previousConnection = published_.activeInputConnection;
    mutation.requestedConnection = connection;
    if (token && !mutationTokenCurrentLocked(*token)) {
        mutation.stale = true;
        return mutation;
    }
    if (published_.available && !exactLocked(connection)) {
        ++token_.requestGeneration;
        advanceLocked();
        requestPending_ = false;
        published_.activeInputConnection = 0;
        mutation.token = token_;
        mutation.activeConnectionInvalidated = true;
        return mutation;
    }
    if (activeRefreshID_ != 0) {
        ++token_.requestGeneration;
        requestedConnection_ = connection;
        requestPending_ = true;
        requestAnnounced_ = announce;
        mutation.token = token_;
        return mutation;
    }
    if (inputModeSessionID_ != 0 && connection == published_.activeInputConnection) {
        if (requestPending_ && requestedConnection_ != connection) {
            ++token_.requestGeneration;
            requestedConnection_ = connection;
            requestAnnounced_ = announce;
        }
        mutation.token = token_;
        mutation.runningInputModeSessionID = inputModeSessionID_;
        mutation.captureSessionWasRunning = inputModeSessionRunning_;
        return mutation;
    }
    ++token_.requestGeneration;
    requestedConnection_ = connection;
    requestPending_ = true;
    requestAnnounced_ = announce;
    mutation.token = token_;
    if (inputModeSessionID_ == 0 && published_.available && !sdkRunnerActive_ &&
        connection != published_.activeInputConnection) {
        sdkRunnerActive_ = true;
        sdkRunnerID_ = ++sdkRunnerCounter_;
        mutation.ownsSDKRunner = true;
        mutation.sdkRunnerID = sdkRunnerID_;
    } else if (inputModeSessionID_ != 0) {
        mutation.runningInputModeSessionID = inputModeSessionID_;
        mutation.captureSessionWasRunning = inputModeSessionRunning_;
        mutation.captureMustRestart = inputModeSessionRunning_;
    }
    return mutation;
}

bool QMDeckLinkProfileStateStore::latestActiveVideoInputConnectionMutationIfSameProfile(
    const MutationToken& token, std::uint64_t runnerID, ActiveVideoInputConnectionMutation& latest) {
    std::lock_guard lock(mutex_);
    if (!ownsRunnerLocked(runnerID)) {
        return false;
    }
    if (requestPending_ && !exactLocked(requestedConnection_)) {
        requestPending_ = false; // the profile no longer offers it
        sdkRunnerActive_ = false;
        return false;
    }
    if (!requestPending_) {
        return false;
    }
    if (token.epoch != token_.epoch) {
        if (!published_.available) {
            return false;
        }
        sdkRunnerID_ = ++sdkRunnerCounter_; // the runner goes on under the new profile
    }
    latest = runnerMutationLocked();
    return true;
}

bool QMDeckLinkProfileStateStore::isActiveVideoInputConnectionMutationCurrent(
    const MutationToken& token) const {
    std::lock_guard lock(mutex_);
    return mutationTokenCurrentLocked(token);
}

bool QMDeckLinkProfileStateStore::publishActiveVideoInputConnectionIfCurrent(std::int64_t connection,
                                                                             const MutationToken& token) {
    std::lock_guard lock(mutex_);
    if (!mutationTokenCurrentLocked(token) || !exactLocked(connection)) {
        return false;
    }
    published_.activeInputConnection = connection;
    advanceLocked();
    return true;
}

bool QMDeckLinkProfileStateStore::completeActiveVideoInputConnectionMutationIfCurrent(
    const MutationToken& token, std::uint64_t runnerID, bool& announce) {
    std::lock_guard lock(mutex_);
    if (!ownsRunnerLocked(runnerID) || !mutationTokenCurrentLocked(token)) {
        return false;
    }
    announce = requestAnnounced_;
    requestPending_ = false;
    sdkRunnerActive_ = false;
    return true;
}

void QMDeckLinkProfileStateStore::failRunnerLocked() {
    sdkRunnerActive_ = false;
    requestPending_ = false;
    published_.activeInputConnection = 0;
    advanceLocked();
}

bool QMDeckLinkProfileStateStore::failActiveVideoInputConnectionSDKRunnerIfOwned(std::uint64_t runnerID) {
    std::lock_guard lock(mutex_);
    if (!ownsRunnerLocked(runnerID)) {
        return false;
    }
    failRunnerLocked();
    return true;
}

bool QMDeckLinkProfileStateStore::failActiveVideoInputConnectionMutationIfCurrent(const MutationToken& token,
                                                                                  std::uint64_t runnerID) {
    std::lock_guard lock(mutex_);
    if (!ownsRunnerLocked(runnerID) || !mutationTokenCurrentLocked(token)) {
        return false;
    }
    failRunnerLocked();
    return true;
}

bool QMDeckLinkProfileStateStore::abandonActiveVideoInputConnectionSDKRunnerIfOwned(std::uint64_t runnerID) {
    std::lock_guard lock(mutex_);
    if (!ownsRunnerLocked(runnerID)) {
        return false;
    }
    sdkRunnerActive_ = false;
    return true;
}

bool QMDeckLinkProfileStateStore::publishCaptureAnalogAudioInputEffectiveForRunningSession(bool effective) {
    std::lock_guard lock(mutex_);
    if (!published_.available || inputModeSessionID_ == 0 || !inputModeSessionRunning_) {
        return false;
    }
    analogAudioInputEffective_ = effective;
    analogAudioInputEffectiveRevision_ = published_.revision;
    return true;
}

bool QMDeckLinkProfileStateStore::sdkRunnerActive() const {
    std::lock_guard lock(mutex_);
    return sdkRunnerActive_;
}
