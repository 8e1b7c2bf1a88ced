#include <QMCaptureEngineBridge/Instances/QMBridgeDeviceInstanceLedger.h>

QMBridgeDeviceInstanceLedger::Storage
QMBridgeDeviceInstanceLedger::admit(QMBridgeDeviceInstanceAdmission admission) {
    if (admission.identity == nullptr || admission.runEpoch == 0) {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    if (const auto held = byIdentity_.find(admission.identity); held != byIdentity_.end()) {
        // A repeated admission of an unchanged, still current instance is idempotent.
        const Storage& storage = held->second;
        const auto& known = storage->identity();
        const auto current = currentByID_.find(admission.deviceID);
        const bool unchanged = known.deviceID == admission.deviceID && known.backend == admission.backend &&
                               known.deviceUID == admission.deviceUID &&
                               known.runEpoch == admission.runEpoch && current != currentByID_.end() &&
                               current->second == storage;
        return unchanged ? storage : nullptr;
    }
    if (++nextGeneration_ == 0) {
        ++nextGeneration_; // generation 0 means "no instance"
    }
    auto storage = std::make_shared<QMBridgeDeviceInstanceStorage>(QMBridgeDeviceInstanceIdentity{
        admission.deviceID, nextGeneration_, admission.runEpoch, admission.backend,
        std::move(admission.deviceUID), admission.identity});
    storage->publishDeckLinkOwner(std::move(admission.deckLinkOwner));
    storage->publishCaptureOwner(std::move(admission.captureOwner));
    byIdentity_[admission.identity] = storage;
    currentByID_[admission.deviceID] = storage;
    return storage;
}

QMBridgeDeviceInstanceLedger::Storage QMBridgeDeviceInstanceLedger::retire(std::int64_t deviceID,
                                                                           QMVideoBackend backend,
                                                                           const void* identity,
                                                                           std::uint64_t runEpoch) {
    if (identity == nullptr || runEpoch == 0) {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    const auto held = byIdentity_.find(identity);
    if (held == byIdentity_.end()) {
        return nullptr;
    }
    Storage storage = held->second;
    const auto& known = storage->identity();
    if (known.deviceID != deviceID || known.backend != backend || known.runEpoch != runEpoch) {
        return nullptr;
    }
    storage->markRetired();
    byIdentity_.erase(held);
    // A newer current instance of the same device ID stays.
    if (const auto current = currentByID_.find(deviceID);
        current != currentByID_.end() && current->second == storage) {
        currentByID_.erase(current);
    }
    return storage;
}

bool QMBridgeDeviceInstanceLedger::isCurrent(const Storage& storage) const {
    if (!storage) {
        return false;
    }
    std::lock_guard lock(mutex_);
    if (storage->isRetired()) {
        return false;
    }
    const auto current = currentByID_.find(storage->deviceID());
    const auto held = byIdentity_.find(storage->identity().identity);
    return current != currentByID_.end() && current->second == storage && held != byIdentity_.end() &&
           held->second == storage;
}

QMBridgeDeviceInstanceLedger::Storage QMBridgeDeviceInstanceLedger::current(std::int64_t deviceID) const {
    std::lock_guard lock(mutex_);
    const auto current = currentByID_.find(deviceID);
    if (current == currentByID_.end() || current->second->isRetired()) {
        return nullptr;
    }
    return current->second;
}

std::vector<QMBridgeDeviceInstanceLedger::Storage> QMBridgeDeviceInstanceLedger::retireAll() {
    std::lock_guard lock(mutex_);
    std::vector<Storage> retired;
    retired.reserve(byIdentity_.size());
    for (auto& [identity, storage] : byIdentity_) {
        storage->markRetired();
        retired.push_back(storage);
    }
    byIdentity_.clear();
    currentByID_.clear();
    return retired;
}

void QMBridgeDeviceInstanceLedger::setLastGenerationForTesting(std::uint64_t generation) {
    std::lock_guard lock(mutex_);
    nextGeneration_ = generation;
}
