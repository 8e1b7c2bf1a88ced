#pragma once
// What a DeckLink capture device knows about its card's active profile: the published profile
// snapshot, guarded by the store's own lock, with the token that proves a reader's view is still
// current. A process-wide registry maps each card (IDeckLink, by pointer) to the store of the capture
// device bound to it, so program output and playout on the same card read the capture side's profile.
//
// Ownership: each capture device owns one store; the registry only points at stores, and a store
// removes its own entry when it is destroyed. Threads: every member may be called from any thread.
// Lock order: the registry's mutex before any store's lock.

#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

// Answer of one capability query: 0 supported, 1 not supported, 2 not implemented, 3 query failed.
enum class QMDeckLinkCapabilityState : std::uint8_t { supported, unsupported, notImplemented, failed };

// The published facts of one card's profile (the four-character codes are the attributes they come
// from). A plain value: copied out of the store under its lock.
struct QMDeckLinkProfileSnapshot {
    std::uint64_t revision = 0;                 // number of the publication; 0 until the first one
    std::int64_t supportedInputConnections = 0; // 'vicn' attribute (bit set)
    std::int64_t activeInputConnection = 0;     // configuration 'vicn'; 0 unknown
    std::int64_t videoIOSupport = 0;            // 'vios': bit 0 capture, bit 1 playback
    std::int64_t videoOutputConnections = 0;    // 'vocn'
    std::int64_t duplexMode = 0;                // 'dupx'
    bool duplexKnown = false;
    bool fullDuplexProfile = false;         // one of the card's profiles is full duplex
    bool highFrameRateTimecode = false;     // 'HFRT'
    bool idleOutput = false;                // 'idou'
    std::int64_t subDeviceIndex = 0;        // 'subi'
    std::int64_t persistentID = 0;          // 'peid'
    std::int64_t topologicalID = 0;         // 'toid'
    std::int64_t deviceGroupID = 0;         // 'dgid'
    const char* programOutputStage = "";    // static text of same-device program output
    std::int64_t maximumAudioChannels = 0;  // 'mach' when at least 1
    std::int64_t audioInputConnections = 0; // 'aicn'
    bool audioInputConnectionsKnown = false;
    bool available = true;                     // false only when the duplex mode is known inactive
    bool hasReferenceInput = false;            // 'hrin'
    bool supportsInputFormatDetection = false; // 'infd'
    bool hancInputSupported = false;           // 'dshi'
    bool hancInputSupportKnown = false;
    bool hancFilterFlag = false; // 'hrif', read only with HANC input
    bool hancFilterFlagKnown = false;
    bool hancFilterRequired = false;               // the user-data-word limit is -1 or above 10
    std::int64_t hancInputUserDataWordsLimit = -2; // count; -1 unlimited, -2 unknown, -3 not supported
    bool arri524DCapacity = false;                 // 'vioY'
    QMDeckLinkCapabilityState colorspaceMetadata = QMDeckLinkCapabilityState::failed; // 'cmet'
    QMDeckLinkCapabilityState hdrMetadata = QMDeckLinkCapabilityState::failed;        // 'hdrm'
    QMDeckLinkCapabilityState psfDetection = QMDeckLinkCapabilityState::failed;       // 'apsf'
    std::uint8_t capture1080pAsPsF = 3; // configuration 'cfpr': 0 off, 1 on, 2 not supported, 3 failed

    bool published() const { return revision != 0; }
};

// A connection value is exact when it names one connection the profile supports.
bool QMDeckLinkActiveVideoInputConnectionIsExact(const QMDeckLinkProfileSnapshot& snapshot);

// The analog audio input to prefer: analog XLR, else analog RCA, else plain analog, when the snapshot
// is available and knows its audio inputs; 0 otherwise.
std::int64_t QMDeckLinkPreferredAnalogAudioInputConnection(const QMDeckLinkProfileSnapshot& snapshot);

// Whether a device may capture with what it holds: an input, a published snapshot and a ready profile
// callback; then on the current input generation only when the profile supports capture, on the
// 14.2.1 generation always (that runtime gives no profile capability to check), on any other never.
bool QMDeckLinkCurrentProfileMayCapture(bool hasInput, std::uint8_t inputInterfaceGeneration,
                                        const QMDeckLinkProfileSnapshot& snapshot, bool profileReady);

class QMDeckLinkProfileStateStore {
public:
    // Proves that a view of the store is still current.
    struct MutationToken {
        std::uint64_t sequence = 0;          // advances on every change of the published facts
        std::uint64_t epoch = 0;             // advances only when the store is marked unavailable
        std::uint64_t requestGeneration = 0; // advances with every request, cancellation and refresh
    };
    struct SnapshotMutationReceipt {
        QMDeckLinkProfileSnapshot snapshot;
        MutationToken token;
    };
    // One configuration refresh (a preferences change); active when refreshID is not 0.
    struct InputConfigurationRefreshClaim {
        MutationToken token;
        std::uint64_t refreshID = 0;
        std::uint64_t refreshSequence = 0;
        bool active() const { return refreshID != 0; }
    };
    // One input connection change and the SDK runner that carries it out.
    struct ActiveVideoInputConnectionMutation {
        MutationToken token;
        std::int64_t previousConnection = 0;
        std::int64_t requestedConnection = 0;
        bool ownsSDKRunner = false;
        std::uint64_t sdkRunnerID = 0;
        bool captureSessionWasRunning = false;
        bool captureMustRestart = false;
        bool activeConnectionInvalidated = false;
        std::uint64_t runningInputModeSessionID = 0;
        bool stale = false;
    };
    enum class RefreshSettlement { notSettled = 0, settled = 1, mutationClaimed = 2 };
    enum class ConnectionRequestStatus { inProgress = 0, settled = 1, notApplied = 2, stale = 3 };
    // What program output on the same card reads of the capture side.
    struct OutputAdmissionSnapshot {
        QMDeckLinkProfileSnapshot snapshot;
        bool inputModeSessionRunning = false;
    };

    QMDeckLinkProfileStateStore() = default;
    ~QMDeckLinkProfileStateStore();
    QMDeckLinkProfileStateStore(const QMDeckLinkProfileStateStore&) = delete;
    QMDeckLinkProfileStateStore& operator=(const QMDeckLinkProfileStateStore&) = delete;

    // Registers this store as the one of the card (null unbinds). Binding a second store to a card
    // replaces the first's entry; a store only ever erases an entry that still points to itself.
    void bindOutputAdmissionDevice(IDeckLink* deckLink);
    // The published snapshot of the store bound to the card, if one is.
    static std::optional<OutputAdmissionSnapshot> outputAdmissionSnapshot(IDeckLink* deckLink);

    // The published snapshot with the live program-output stage text.
    QMDeckLinkProfileSnapshot snapshot() const;
    SnapshotMutationReceipt snapshotWithMutationToken() const;
    MutationToken mutationToken() const;
    // Static text only (it is kept as a pointer).
    void setProgramOutputStage(const char* stage);

    // Profile transitions.
    // A profile transition began (or the device is being disabled): not available, epoch, sequence and
    // revision advanced, request and refresh cleared.
    void markUnavailable();
    // No refresh is active and the token's epoch is the store's.
    bool isProfileTransitionCurrent(const MutationToken& token) const;
    // Publishes the snapshot as the next revision while the transition is current. When the sequence
    // moved since the token was taken, the store's active connection (newer) is kept.
    bool publishProfileIfCurrent(QMDeckLinkProfileSnapshot snapshot, const MutationToken& token);

    // Configuration refreshes. A second refresh keeps the refresh id but moves the refresh sequence, so
    // only the newest claim stays current.
    InputConfigurationRefreshClaim beginInputConfigurationRefresh();
    bool isInputConfigurationRefreshCurrent(const InputConfigurationRefreshClaim& claim) const;
    bool publishProfileForInputConfigurationRefreshIfCurrent(QMDeckLinkProfileSnapshot snapshot,
                                                             const InputConfigurationRefreshClaim& claim);
    RefreshSettlement settleOrClaimInputConfigurationRefresh(const InputConfigurationRefreshClaim& claim,
                                                             ActiveVideoInputConnectionMutation& mutation,
                                                             std::int64_t* settledConnection);
    bool failInputConfigurationRefreshIfCurrent(const InputConfigurationRefreshClaim& claim);

    // Input connection requests (made by capture start).
    bool claimPendingActiveVideoInputConnectionMutation(ActiveVideoInputConnectionMutation& mutation);
    ConnectionRequestStatus
    activeVideoInputConnectionRequestStatus(const ActiveVideoInputConnectionMutation& mutation) const;

    // Input connection mutations: a request and the one SDK runner that carries it out. A runner is
    // owned by its id; every step below acts only while the id still owns the runner (and, where
    // named, while the token's epoch and request generation are the store's).
    // Records a request for the connection; answers an owning mutation when it started a runner, a
    // mutation marked invalidated for a connection the profile does not offer, a stale one (nothing
    // changed) when the token no longer matches.
    ActiveVideoInputConnectionMutation
    beginActiveVideoInputConnectionMutation(std::int64_t connection,
                                            const std::optional<MutationToken>& token, bool announce);
    // The pending request the runner should carry out now (re-keying the runner when only the epoch
    // moved); false when there is none, and a request the profile no longer offers releases the runner.
    bool latestActiveVideoInputConnectionMutationIfSameProfile(const MutationToken& token,
                                                               std::uint64_t runnerID,
                                                               ActiveVideoInputConnectionMutation& latest);
    bool isActiveVideoInputConnectionMutationCurrent(const MutationToken& token) const;
    bool publishActiveVideoInputConnectionIfCurrent(std::int64_t connection, const MutationToken& token);
    // Ends the runner; announce tells whether the requester asked for a notice.
    bool completeActiveVideoInputConnectionMutationIfCurrent(const MutationToken& token,
                                                             std::uint64_t runnerID, bool& announce);
    // Ends the runner, drops the request and makes the active connection unknown.
    bool failActiveVideoInputConnectionSDKRunnerIfOwned(std::uint64_t runnerID);
    bool failActiveVideoInputConnectionMutationIfCurrent(const MutationToken& token, std::uint64_t runnerID);
    // Ends the runner and nothing else.
    bool abandonActiveVideoInputConnectionSDKRunnerIfOwned(std::uint64_t runnerID);
    // Whether analog audio is in effect for the running input-mode session (false without one).
    bool publishCaptureAnalogAudioInputEffectiveForRunningSession(bool effective);
    bool sdkRunnerActive() const;

    // The registry's misses (cards without a bound store), process-wide.
    static std::uint64_t outputAdmissionRegistryMissCount();

private:
    friend class QMDeckLinkProfileStateStoreTestAccess;
    bool exactLocked(std::int64_t connection) const;
    bool refreshCurrentLocked(const InputConfigurationRefreshClaim& claim) const;
    bool claimPendingMutationLocked(ActiveVideoInputConnectionMutation& mutation, bool allowActiveRefresh);
    // The mutation the current runner carries out: the request against the published connection.
    ActiveVideoInputConnectionMutation runnerMutationLocked() const;
    void advanceLocked(); // revision and sequence

    IDeckLink* outputAdmissionDevice_ = nullptr;      // guarded by the registry's mutex
    std::atomic<const char*> programOutputStage_{""}; // read live by snapshot
    mutable std::mutex mutex_;
    QMDeckLinkProfileSnapshot published_;
    MutationToken token_;
    std::int64_t requestedConnection_ = 0;
    bool requestPending_ = false;
    bool requestAnnounced_ = false;
    bool sdkRunnerActive_ = false;
    std::uint64_t sdkRunnerID_ = 0;
    std::uint64_t sdkRunnerCounter_ = 0;
    std::uint64_t inputModeSessionID_ = 0; // 0: no session (sessions belong to capture start)
    bool inputModeSessionRunning_ = false;
    bool ownsRunnerLocked(std::uint64_t runnerID) const {
        return sdkRunnerActive_ && sdkRunnerID_ == runnerID;
    }
    bool mutationTokenCurrentLocked(const MutationToken& token) const {
        return token.epoch == token_.epoch && token.requestGeneration == token_.requestGeneration;
    }
    void failRunnerLocked();
    bool analogAudioInputEffective_ = false;
    std::uint64_t analogAudioInputEffectiveRevision_ = 0;
    std::uint64_t activeRefreshID_ = 0;
    std::uint64_t refreshCounter_ = 0;
    std::uint64_t refreshSequence_ = 0;
};

// The output admission of a card: read from the capture device's store when one is bound to the card,
// otherwise (one more registry miss) from the card's duplex attribute.
struct QMDeckLinkOutputAdmission {
    bool fromProfileStore = false;
    bool inputModeSessionRunning = false;
    std::int64_t duplexMode = 0;
    bool duplexKnown = false;
    bool available = true;
    std::int64_t videoIOSupport = 0;

    static QMDeckLinkOutputAdmission read(IDeckLink* deckLink);
    static std::uint64_t registryMissCount() {
        return QMDeckLinkProfileStateStore::outputAdmissionRegistryMissCount();
    }
};
