#pragma once
// Receipts that bind a source's runtime ID to one device identifier at one lifecycle generation, and
// optionally to one device instance of the engine. Callers compare what they learn about a source
// with its current receipt before they act on it, so results from a device that was unplugged,
// re-admitted or changed role in between are dropped.
//
// A plain value, copied on assignment and mutated in place by its owner (the view model, on the main
// thread). Not synchronised. Runtime IDs are opaque keys here; nothing decodes their backend bits.
//
// Generations come from one counter for all runtime IDs, start at 1, are never reused short of wrapping
// at 2^64, and survive reset(): a receipt that stopped being current never becomes current again.

#include <QMDeviceKit/QMDeviceKitHashing.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class DeviceIdentityRegistry {
public:
    struct Receipt {
        std::int64_t sourceID = 0;
        std::uint64_t generation = 0;
        std::string deviceUID;
        // Absent when the binding was made without an engine device instance.
        std::optional<std::uint64_t> bridgeInstanceGeneration;

        friend bool operator==(const Receipt&, const Receipt&) = default;
    };

    DeviceIdentityRegistry() = default;

    // The runtime ID's receipt when it is bound to this identifier already (whatever its instance
    // generation); otherwise a new generation bound to the identifier without an instance.
    Receipt issue(std::int64_t runtimeID, std::string_view deviceUID);
    // The runtime ID's receipt when it is bound to this identifier and this instance already; otherwise
    // a new generation with both. The instance generation must be at least 1: the process stops otherwise.
    Receipt issue(std::int64_t runtimeID, std::string_view deviceUID, std::uint64_t bridgeInstanceGeneration);

    // The runtime ID is bound at this generation to the live identifier.
    bool isCurrent(std::uint64_t generation, std::int64_t runtimeID, std::string_view liveDeviceUID) const;
    // As above for the receipt's generation and source, and the receipt's own identifier is the live one.
    // The instance generation is not compared.
    bool isCurrent(const Receipt& receipt, std::string_view liveDeviceUID) const;

    // The receipt of an existing binding to this identifier and instance; none for instance 0 or
    // any other binding. Changes nothing.
    std::optional<Receipt> currentReceipt(std::int64_t runtimeID, std::string_view deviceUID,
                                          std::uint64_t bridgeInstanceGeneration) const;

    // Unbinds the receipt's runtime ID only when the receipt is exactly current (every field agrees).
    bool retire(const Receipt& receipt);
    // When the receipt is exactly current: binds its runtime ID, identifier and instance to a new
    // generation and returns the new receipt, so receipts of the old lifecycle stop being current.
    std::optional<Receipt> rotateLifecyclePreservingBridgeInstance(const Receipt& receipt);
    // Unbinds the runtime ID whatever it holds.
    void retire(std::int64_t runtimeID);
    // Unbinds everything; the generation counter keeps its value.
    void reset();

    std::int64_t trackedDeviceCount() const { return static_cast<std::int64_t>(entries_.size()); }

private:
    struct Entry {
        std::uint64_t generation = 0;
        std::string deviceUID;
        std::optional<std::uint64_t> bridgeInstanceGeneration;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    Receipt replace(std::int64_t runtimeID, std::string_view deviceUID,
                    std::optional<std::uint64_t> bridgeInstanceGeneration);
    static Receipt receipt(std::int64_t runtimeID, const Entry& entry);
    bool isExactlyCurrent(const Receipt& receipt) const;

    // The last generation handed out.
    std::uint64_t nextGeneration_ = 0;
    std::unordered_map<std::int64_t, Entry> entries_;
};

template <> struct std::hash<DeviceIdentityRegistry::Receipt> {
    std::size_t operator()(const DeviceIdentityRegistry::Receipt& receipt) const noexcept {
        std::size_t seed = std::hash<std::int64_t>{}(receipt.sourceID);
        seed = QMDeviceKitHashing::combine(seed, std::hash<std::uint64_t>{}(receipt.generation));
        seed = QMDeviceKitHashing::combine(seed, std::hash<std::string>{}(receipt.deviceUID));
        return QMDeviceKitHashing::combine(
            seed, std::hash<std::optional<std::uint64_t>>{}(receipt.bridgeInstanceGeneration));
    }
};
