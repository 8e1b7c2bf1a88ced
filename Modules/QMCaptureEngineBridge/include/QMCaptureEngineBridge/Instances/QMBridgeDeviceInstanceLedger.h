#pragma once
// The ledger of admitted device instances. Each admission gets a generation that never repeats in
// the process and is never 0; a device ID has at most one current instance, and an instance that
// lost its ID to a newer admission stays held (not current) until it is retired. Refusals are empty
// answers, never errors; callers log their own.
//
// Ownership: the engine bridge owns its ledger; the ledger shares each storage with the receipts.
// Threads: every member from any thread; each holds the ledger's mutex for its whole work and takes
// only a storage's owner lock inside it.

#include <QMCaptureEngineBridge/Instances/QMBridgeDeviceInstanceStorage.h>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

struct QMBridgeDeviceInstanceAdmission {
    std::int64_t deviceID = 0;
    QMVideoBackend backend = QMVideoBackend::deckLink;
    std::string deviceUID;
    const void* identity = nullptr;
    std::uint64_t runEpoch = 0;
    com_ptr<QMCaptureDevice> deckLinkOwner;
    std::shared_ptr<QMBridgeCaptureOwner> captureOwner;
};

class QMBridgeDeviceInstanceLedger {
public:
    using Storage = std::shared_ptr<QMBridgeDeviceInstanceStorage>;

    // The instance's storage: new, or the same one when this identity is admitted again unchanged in
    // the same run. Nothing for a null identity, run epoch 0, or the identity admitted with other data.
    Storage admit(QMBridgeDeviceInstanceAdmission admission);
    // The retired storage when the identity is held with that device ID, backend and run epoch.
    Storage retire(std::int64_t deviceID, QMVideoBackend backend, const void* identity,
                   std::uint64_t runEpoch);
    bool isCurrent(const Storage& storage) const;
    Storage current(std::int64_t deviceID) const;
    // Retires every held instance; the generation sequence goes on.
    std::vector<Storage> retireAll();

    // Starts the counter elsewhere, so that tests can reach its wrap.
    void setLastGenerationForTesting(std::uint64_t generation);

private:
    mutable std::mutex mutex_;
    std::uint64_t nextGeneration_ = 0;
    std::unordered_map<const void*, Storage> byIdentity_;
    std::unordered_map<std::int64_t, Storage> currentByID_;
};
