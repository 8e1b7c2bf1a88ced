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
#include <cstdint>
#include <mutex>
#include <optional>

// The published facts of one card's profile.
struct QMDeckLinkProfileSnapshot {
    std::uint64_t revision = 0;      // number of the publication; 0 until the first one
    std::int64_t videoIOSupport = 0; // 'vios': bit 0 capture, bit 1 playback
    std::int64_t persistentID = 0;   // 'peid'
    std::int64_t topologicalID = 0;  // 'toid'
    bool available = true;           // the profile is active

    bool published() const { return revision != 0; }
};

// Whether a device may capture with what it holds: an input, a published snapshot and a ready profile
// callback; then on the current input generation only when the profile supports capture, on the
// 14.2.1 generation always (that runtime gives no profile capability to check), on any other never.
bool QMDeckLinkCurrentProfileMayCapture(bool hasInput, std::uint8_t inputInterfaceGeneration,
                                        const QMDeckLinkProfileSnapshot& snapshot, bool profileReady);

class QMDeckLinkProfileStateStore {
public:
    // Proves that a view of the store is still current.
    struct MutationToken {
        std::uint64_t sequence = 0;
        std::uint64_t epoch = 0; // advances only when the store is marked unavailable
        std::uint64_t requestGeneration = 0;
    };
    struct SnapshotMutationReceipt {
        QMDeckLinkProfileSnapshot snapshot;
        MutationToken token;
    };

    QMDeckLinkProfileStateStore() = default;
    ~QMDeckLinkProfileStateStore();
    QMDeckLinkProfileStateStore(const QMDeckLinkProfileStateStore&) = delete;
    QMDeckLinkProfileStateStore& operator=(const QMDeckLinkProfileStateStore&) = delete;

    // Registers this store as the one of the card (null unbinds). Binding a second store to a card
    // replaces the first's entry; a store only ever erases an entry that still points to itself.
    void bindOutputAdmissionDevice(IDeckLink* deckLink);
    // A copy of the published snapshot of the store bound to the card, if one is.
    static std::optional<QMDeckLinkProfileSnapshot> outputAdmissionSnapshot(IDeckLink* deckLink);

    QMDeckLinkProfileSnapshot snapshot() const;
    SnapshotMutationReceipt snapshotWithMutationToken() const;
    // Publishes the snapshot as the next revision when the token's epoch is still the store's.
    bool publishProfileIfCurrent(QMDeckLinkProfileSnapshot snapshot, const MutationToken& token);
    // A profile transition began (or the device is being disabled): not available, epoch advanced.
    void markUnavailable();

private:
    mutable std::mutex mutex_;
    IDeckLink* outputAdmissionDevice_ = nullptr; // guarded by the registry's mutex
    QMDeckLinkProfileSnapshot published_;
    MutationToken token_;
};
