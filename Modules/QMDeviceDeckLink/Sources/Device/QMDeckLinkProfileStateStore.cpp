#include <QMDeviceDeckLink/Device/QMDeckLinkProfileStateStore.h>
#include <QMDeviceDeckLink/Runtime/QMDeckLinkSDKCompatibility.h>
#include <unordered_map>

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<IDeckLink*, QMDeckLinkProfileStateStore*> stores;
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

} // namespace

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

std::optional<QMDeckLinkProfileSnapshot>
QMDeckLinkProfileStateStore::outputAdmissionSnapshot(IDeckLink* deckLink) {
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    const auto found = shared.stores.find(deckLink);
    if (found == shared.stores.end()) {
        return std::nullopt;
    }
    return found->second->snapshot();
}

QMDeckLinkProfileSnapshot QMDeckLinkProfileStateStore::snapshot() const {
    std::lock_guard lock(mutex_);
    return published_;
}

QMDeckLinkProfileStateStore::SnapshotMutationReceipt
QMDeckLinkProfileStateStore::snapshotWithMutationToken() const {
    std::lock_guard lock(mutex_);
    return {published_, token_};
}

bool QMDeckLinkProfileStateStore::publishProfileIfCurrent(QMDeckLinkProfileSnapshot snapshot,
                                                          const MutationToken& token) {
    std::lock_guard lock(mutex_);
    if (token.epoch != token_.epoch) {
        return false;
    }
    snapshot.revision = published_.revision + 1;
    published_ = snapshot;
    ++token_.sequence;
    return true;
}

void QMDeckLinkProfileStateStore::markUnavailable() {
    std::lock_guard lock(mutex_);
    published_.available = false;
    ++published_.revision;
    ++token_.epoch;
    ++token_.sequence;
}
