#include <QMDeviceKit/DeviceIdentityRegistry.h>
#include <cstdio>
#include <cstdlib>

DeviceIdentityRegistry::Receipt DeviceIdentityRegistry::issue(std::int64_t runtimeID,
                                                              std::string_view deviceUID) {
    const auto found = entries_.find(runtimeID);
    if (found != entries_.end() && found->second.deviceUID == deviceUID) {
        return receipt(runtimeID, found->second);
    }
    return replace(runtimeID, deviceUID, std::nullopt);
}

DeviceIdentityRegistry::Receipt DeviceIdentityRegistry::issue(std::int64_t runtimeID,
                                                              std::string_view deviceUID,
                                                              std::uint64_t bridgeInstanceGeneration) {
    if (bridgeInstanceGeneration < 1) {
        // Callers refuse an engine instance receipt of generation 0 before they get here.
        std::fputs("DeviceIdentityRegistry: bridge instance generation must be at least 1\n", stderr);
        std::abort();
    }
    const auto found = entries_.find(runtimeID);
    if (found != entries_.end() && found->second.deviceUID == deviceUID &&
        found->second.bridgeInstanceGeneration == bridgeInstanceGeneration) {
        return receipt(runtimeID, found->second);
    }
    return replace(runtimeID, deviceUID, bridgeInstanceGeneration);
}

bool DeviceIdentityRegistry::isCurrent(std::uint64_t generation, std::int64_t runtimeID,
                                       std::string_view liveDeviceUID) const {
    const auto found = entries_.find(runtimeID);
    return found != entries_.end() && found->second.generation == generation &&
           found->second.deviceUID == liveDeviceUID;
}

bool DeviceIdentityRegistry::isCurrent(const Receipt& receipt, std::string_view liveDeviceUID) const {
    return isCurrent(receipt.generation, receipt.sourceID, liveDeviceUID) &&
           receipt.deviceUID == liveDeviceUID;
}

std::optional<DeviceIdentityRegistry::Receipt>
DeviceIdentityRegistry::currentReceipt(std::int64_t runtimeID, std::string_view deviceUID,
                                       std::uint64_t bridgeInstanceGeneration) const {
    if (bridgeInstanceGeneration == 0) {
        return std::nullopt;
    }
    const auto found = entries_.find(runtimeID);
    if (found == entries_.end() || found->second.deviceUID != deviceUID ||
        found->second.bridgeInstanceGeneration != bridgeInstanceGeneration) {
        return std::nullopt;
    }
    return receipt(runtimeID, found->second);
}

bool DeviceIdentityRegistry::retire(const Receipt& receipt) {
    if (!isExactlyCurrent(receipt)) {
        return false;
    }
    entries_.erase(receipt.sourceID);
    return true;
}

std::optional<DeviceIdentityRegistry::Receipt>
DeviceIdentityRegistry::rotateLifecyclePreservingBridgeInstance(const Receipt& receipt) {
    if (!isExactlyCurrent(receipt)) {
        return std::nullopt;
    }
    return replace(receipt.sourceID, receipt.deviceUID, receipt.bridgeInstanceGeneration);
}

void DeviceIdentityRegistry::retire(std::int64_t runtimeID) {
    entries_.erase(runtimeID);
}

void DeviceIdentityRegistry::reset() {
    // Swap rather than clear so the table's storage is released too.
    std::unordered_map<std::int64_t, Entry>().swap(entries_);
}

DeviceIdentityRegistry::Receipt
DeviceIdentityRegistry::replace(std::int64_t runtimeID, std::string_view deviceUID,
                                std::optional<std::uint64_t> bridgeInstanceGeneration) {
    // Unsigned arithmetic wraps at 2^64, which no run reaches.
    ++nextGeneration_;
    Entry& entry = entries_[runtimeID];
    entry = Entry{nextGeneration_, std::string(deviceUID), bridgeInstanceGeneration};
    return receipt(runtimeID, entry);
}

DeviceIdentityRegistry::Receipt DeviceIdentityRegistry::receipt(std::int64_t runtimeID, const Entry& entry) {
    return Receipt{runtimeID, entry.generation, entry.deviceUID, entry.bridgeInstanceGeneration};
}

bool DeviceIdentityRegistry::isExactlyCurrent(const Receipt& receipt) const {
    const auto found = entries_.find(receipt.sourceID);
    return found != entries_.end() &&
           found->second == Entry{receipt.generation, receipt.deviceUID, receipt.bridgeInstanceGeneration};
}
