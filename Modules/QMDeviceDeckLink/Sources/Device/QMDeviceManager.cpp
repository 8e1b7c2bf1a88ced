#include "Device/QMDeckLinkConsole.h"

#include <QMDeviceDeckLink/Device/QMDeckLinkDeviceID.h>
#include <QMDeviceDeckLink/Device/QMDeviceManager.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

// What an arriving card says about itself, for the arrival line only.
struct ArrivalDiagnostics {
    std::int64_t persistentID = 0;
    std::int64_t topologicalID = 0;
    HRESULT persistentResult = E_NOINTERFACE;
    HRESULT topologicalResult = E_NOINTERFACE;
    HRESULT handleResult = E_NOINTERFACE;
    char displayName[256] = {};
    char modelName[256] = {};
    char handle[256] = {};
    bool handleConverted = false;
};

// Copies a runtime string into the buffer (empty when absent or too long) and frees it.
bool copyString(BMDString text, char (&buffer)[256]) {
    buffer[0] = '\0';
    if (text == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(text);
    const bool fits = length < sizeof buffer;
    if (fits) {
        std::memcpy(buffer, text, length + 1);
    }
    std::free(const_cast<char*>(text));
    return fits;
}

ArrivalDiagnostics readArrivalDiagnostics(const com_ptr<IDeckLink>& deckLink) {
    ArrivalDiagnostics diagnostics;
    com_ptr<IDeckLinkProfileAttributes> attributes;
    if (!deckLink || deckLink.query(IID_IDeckLinkProfileAttributes, attributes) != S_OK) {
        return diagnostics;
    }
    diagnostics.persistentResult = attributes->GetInt(BMDDeckLinkPersistentID, &diagnostics.persistentID);
    diagnostics.topologicalResult = attributes->GetInt(BMDDeckLinkTopologicalID, &diagnostics.topologicalID);
    BMDString text = nullptr;
    if (attributes->GetString(BMDDeckLinkDisplayName, &text) == S_OK) {
        copyString(text, diagnostics.displayName);
    }
    text = nullptr;
    if (attributes->GetString(BMDDeckLinkModelName, &text) == S_OK) {
        copyString(text, diagnostics.modelName);
    }
    text = nullptr;
    diagnostics.handleResult = attributes->GetString(BMDDeckLinkDeviceHandle, &text);
    if (diagnostics.handleResult == S_OK) {
        diagnostics.handleConverted = copyString(text, diagnostics.handle);
    }
    return diagnostics;
}

} // namespace

QMDeviceManager::~QMDeviceManager() {
    std::map<std::int64_t, com_ptr<QMCaptureDevice>> registry;
    com_ptr<QMCaptureDevice> selected;
    {
        std::lock_guard lock(mutex_);
        registry.swap(registry_);
        selected = std::move(selected_);
    }
    // Devices are released outside the lock: a last release runs the device's hardware cleanup.
    registry.clear();
    selected.reset();
    listener_ = nullptr;
}

void QMDeviceManager::deckLinkArrived(com_ptr<IDeckLink>&& deckLink, std::int64_t runtimeAPIVersion) {
    ArrivalDiagnostics diagnostics;
    try {
        diagnostics = readArrivalDiagnostics(deckLink);
    } catch (const std::exception& exception) {
        QMSDKLogException("DeckLink.manager.arrived", exception.what());
    } catch (...) {
        QMSDKLogException("DeckLink.manager.arrived", "unknown C++ exception");
    }
    com_ptr<QMCaptureDevice> device = make_com_ptr<QMCaptureDevice>(deckLink);
    const bool initialised = device && device->init(runtimeAPIVersion);
    std::int64_t deviceID = device ? device->getDeviceID() : 0;
    qmDeckLinkLog(
        QMDeckLinkLogLevel::standard,
        "[QMDeckLink] deckLinkArrived: hasInput=%d IDeckLink=%p persistent=0x%llx topological=0x%llx "
        "display='%s' model='%s' handle='%s' persistentReadHR=0x%08x topologicalReadHR=0x%08x "
        "handleReadHR=0x%08x handleUTF8OK=%d",
        initialised && device->canCapture() ? 1 : 0, static_cast<void*>(deckLink.get()),
        static_cast<unsigned long long>(diagnostics.persistentID),
        static_cast<unsigned long long>(diagnostics.topologicalID), diagnostics.displayName,
        diagnostics.modelName, diagnostics.handle, static_cast<unsigned>(diagnostics.persistentResult),
        static_cast<unsigned>(diagnostics.topologicalResult), static_cast<unsigned>(diagnostics.handleResult),
        diagnostics.handleConverted ? 1 : 0);
    qmDeckLinkLog(QMDeckLinkLogLevel::standard, "[QMDeckLink] device->init() -> %d id=0x%llx",
                  initialised ? 1 : 0, static_cast<unsigned long long>(deviceID));
    if (!initialised) {
        return;
    }

    StatusListener listener;
    {
        std::lock_guard lock(mutex_);
        if (registry_.count(deviceID) != 0) {
            const std::int64_t base = deviceID;
            const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(deckLink.get()));
            std::int64_t candidate =
                static_cast<std::int64_t>(static_cast<std::uint64_t>(base) ^ (address << 32));
            for (;;) {
                candidate &= kQMDeckLinkDeviceIDMask;
                if (candidate != 0 && registry_.count(candidate) == 0) {
                    break;
                }
                ++candidate;
            }
            qmDeckLinkLog(
                QMDeckLinkLogLevel::standard,
                "[QMDeckLink] \xE2\x9A\xA0\xEF\xB8\x8F deviceID 0x%llx collision \xE2\x80\x94 remapping to "
                "0x%llx (base=0x%llx ptr-low32=0x%llx). Another device with same PersistentID already "
                "registered.",
                static_cast<unsigned long long>(base), static_cast<unsigned long long>(candidate),
                static_cast<unsigned long long>(base),
                static_cast<unsigned long long>(address & 0xFFFFFFFFull));
            device->setDeviceID(candidate);
            deviceID = candidate;
        }
        registry_[deviceID] = device;
        listener = listener_;
    }
    qmDeckLinkLog(QMDeckLinkLogLevel::standard,
                  "[QMDeckLink] statusListener=%d -> fire kQMDeviceAdded id=0x%llx", listener ? 1 : 0,
                  static_cast<unsigned long long>(deviceID));
    if (listener) {
        listener(device, kQMDeviceAdded);
    }
}

void QMDeviceManager::deckLinkRemoved(com_ptr<IDeckLink>&& deckLink, bool markPhysicalDeviceLost) {
    std::int64_t key = 0;
    com_ptr<QMCaptureDevice> device;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, registered] : registry_) {
            if (registered->backingDeckLink() == deckLink.get()) {
                key = id;
                device = registered;
                break;
            }
        }
        if (!device) {
            qmDeckLinkLog(QMDeckLinkLogLevel::standard,
                          "[QMDeckLink] deckLinkRemoved: exact device not found for ptr=%p",
                          static_cast<void*>(deckLink.get()));
            return;
        }
        if (markPhysicalDeviceLost) {
            device->markPhysicalDeviceLost();
        }
        device->retireCaptureAudioPublication();
    }
    device->publishProgramOutTargetRuntimePermanentRevocation();
    device->closeProgramOutTargetRuntimeGate();

    StatusListener listener;
    bool removed = false;
    {
        std::lock_guard lock(mutex_);
        if (auto found = registry_.find(key); found != registry_.end() && found->second == device) {
            registry_.erase(found);
            if (selected_ == device) {
                selected_.reset();
            }
            listener = listener_;
            removed = true;
        }
    }
    if (!removed) {
        qmDeckLinkLog(QMDeckLinkLogLevel::standard,
                      "[QMDeckLink] deckLinkRemoved: exact object already replaced key=0x%llx",
                      static_cast<unsigned long long>(key));
        return;
    }
    device->disable();
    if (listener) {
        listener(device, kQMDeviceRemoved);
    }
    qmDeckLinkLog(QMDeckLinkLogLevel::standard, "[QMDeckLink] deckLinkRemoved: removed key=0x%llx",
                  static_cast<unsigned long long>(key));
}

bool QMDeviceManager::markDeckLinkPhysicalDeviceLost(IDeckLink* deckLink) {
    if (deckLink == nullptr) {
        return false;
    }
    com_ptr<QMCaptureDevice> device;
    try {
        std::lock_guard lock(mutex_);
        for (const auto& [id, registered] : registry_) {
            if (registered->backingDeckLink() == deckLink) {
                device = registered;
                break;
            }
        }
        if (!device) {
            return false;
        }
        device->markPhysicalDeviceLost();
        return true;
    } catch (const std::exception& exception) {
        QMSDKLogException("DeckLink.manager.markPhysicalDeviceLost", exception.what());
    } catch (...) {
        QMSDKLogException("DeckLink.manager.markPhysicalDeviceLost", "unknown C++ exception");
    }
    return device && device->isPhysicallyLost();
}

com_ptr<QMCaptureDevice> QMDeviceManager::findDevice(std::int64_t deviceID) const {
    std::lock_guard lock(mutex_);
    const auto found = registry_.find(deviceID);
    return found != registry_.end() ? found->second : nullptr;
}

std::vector<com_ptr<QMCaptureDevice>> QMDeviceManager::allDevices() const {
    std::lock_guard lock(mutex_);
    std::vector<com_ptr<QMCaptureDevice>> devices;
    devices.reserve(registry_.size());
    for (const auto& [id, device] : registry_) {
        devices.push_back(device);
    }
    return devices;
}

std::vector<com_ptr<QMCaptureDevice>> QMDeviceManager::takeAllDevices() {
    std::lock_guard lock(mutex_);
    std::vector<com_ptr<QMCaptureDevice>> devices;
    devices.reserve(registry_.size());
    for (auto& [id, device] : registry_) {
        if (device) {
            devices.push_back(std::move(device));
        }
    }
    registry_.clear();
    selected_.reset(); // the taken devices keep their own references, so no last release runs here
    return devices;
}

void QMDeviceManager::setDevice(const com_ptr<QMCaptureDevice>& device) {
    com_ptr<QMCaptureDevice> previous = device;
    std::lock_guard lock(mutex_);
    std::swap(previous, selected_);
    // previous is released after the lock (declared before it): a last release runs hardware cleanup.
}

com_ptr<QMCaptureDevice> QMDeviceManager::device() const {
    std::lock_guard lock(mutex_);
    return selected_;
}

void QMDeviceManager::setStatusListener(StatusListener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void QMDeviceManager::clearListener() {
    std::lock_guard lock(mutex_);
    listener_ = nullptr;
}
