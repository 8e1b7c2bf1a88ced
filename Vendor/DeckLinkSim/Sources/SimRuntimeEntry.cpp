// The runtime's entry points: the three factories the engine looks up, and the objects they make
// (discovery, device iterator, API information).

#include "SimCallLog.h"
#include "SimDevice.h"
#include "SimWorld.h"

#define SIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class SimDiscovery final : public SimObject<IDeckLinkDiscovery> {
public:
    ~SimDiscovery() override { UninstallDeviceNotifications(); }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDeckLinkDiscovery) {
            return answer(static_cast<IDeckLinkDiscovery*>(this), object);
        }
        return E_NOINTERFACE;
    }

    HRESULT InstallDeviceNotifications(IDeckLinkDeviceNotificationCallback* callback) override {
        SimCallLog::instance().enter("IDeckLinkDiscovery::InstallDeviceNotifications");
        if (callback == nullptr) {
            return E_INVALIDARG;
        }
        std::lock_guard lock(mutex_);
        if (registration_ != 0) {
            return E_FAIL;
        }
        registration_ = SimWorld::instance().installDiscovery(com_ptr<IDeckLinkDeviceNotificationCallback>::retain(callback));
        return S_OK;
    }

    HRESULT UninstallDeviceNotifications() override {
        SimCallLog::instance().enter("IDeckLinkDiscovery::UninstallDeviceNotifications");
        std::uint64_t registration = 0;
        {
            std::lock_guard lock(mutex_);
            registration = std::exchange(registration_, 0);
        }
        if (registration != 0) {
            SimWorld::instance().uninstallDiscovery(registration);
        }
        return S_OK;
    }

private:
    std::mutex mutex_;
    std::uint64_t registration_ = 0;
};

class SimIterator final : public SimObject<IDeckLinkIterator> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDeckLinkIterator) {
            return answer(static_cast<IDeckLinkIterator*>(this), object);
        }
        return E_NOINTERFACE;
    }

    HRESULT Next(IDeckLink** deckLink) override {
        SimCallLog::instance().enter("IDeckLinkIterator::Next");
        if (deckLink == nullptr) {
            return E_POINTER;
        }
        *deckLink = nullptr;
        auto& world = SimWorld::instance();
        std::lock_guard lock(world.mutex);
        while (next_ < world.cards.size()) {
            const auto& card = world.cards[next_++];
            if (card->present && card->device) {
                *deckLink = com_ptr<SimDevice>(card->device).detach();
                return S_OK;
            }
        }
        return S_FALSE;
    }

private:
    std::size_t next_ = 0; // the iterator is used by one thread at a time, like the vendor's
};

class SimAPIInformation final : public SimObject<IDeckLinkAPIInformation> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDeckLinkAPIInformation) {
            return answer(static_cast<IDeckLinkAPIInformation*>(this), object);
        }
        return E_NOINTERFACE;
    }
    HRESULT GetFlag(BMDDeckLinkAPIInformationID, bool* value) override {
        return value == nullptr ? E_POINTER : E_INVALIDARG;
    }
    HRESULT GetInt(BMDDeckLinkAPIInformationID id, std::int64_t* value) override {
        SimCallLog::instance().enter("IDeckLinkAPIInformation::GetInt", "id=" + simFourCC(id));
        if (value == nullptr) {
            return E_POINTER;
        }
        if (id != BMDDeckLinkAPIVersion) {
            return E_INVALIDARG;
        }
        auto& world = SimWorld::instance();
        std::lock_guard lock(world.mutex);
        *value = world.apiVersion;
        return S_OK;
    }
    HRESULT GetFloat(BMDDeckLinkAPIInformationID, double* value) override {
        return value == nullptr ? E_POINTER : E_INVALIDARG;
    }
    HRESULT GetString(BMDDeckLinkAPIInformationID id, BMDString* value) override {
        if (value == nullptr) {
            return E_POINTER;
        }
        *value = nullptr;
        if (id != BMDDeckLinkAPIVersion) {
            return E_INVALIDARG;
        }
        auto& world = SimWorld::instance();
        std::int64_t version = 0;
        {
            std::lock_guard lock(world.mutex);
            version = world.apiVersion;
        }
        *value = simCopyString(std::to_string((version >> 24) & 0xFF) + "." + std::to_string((version >> 16) & 0xFF) +
                               "." + std::to_string((version >> 8) & 0xFF));
        return *value != nullptr ? S_OK : E_OUTOFMEMORY;
    }
};

} // namespace

SIM_EXPORT IDeckLinkDiscovery* CreateDeckLinkDiscoveryInstance() {
    SimWorld::instance();
    SimCallLog::instance().enter("CreateDeckLinkDiscoveryInstance");
    return new (std::nothrow) SimDiscovery();
}

SIM_EXPORT IDeckLinkIterator* CreateDeckLinkIteratorInstance() {
    SimWorld::instance();
    SimCallLog::instance().enter("CreateDeckLinkIteratorInstance");
    return new (std::nothrow) SimIterator();
}

SIM_EXPORT IDeckLinkAPIInformation* CreateDeckLinkAPIInformationInstance() {
    SimWorld::instance();
    SimCallLog::instance().enter("CreateDeckLinkAPIInformationInstance");
    return new (std::nothrow) SimAPIInformation();
}
