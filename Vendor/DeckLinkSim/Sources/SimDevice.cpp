#include "SimDevice.h"

#include "SimCallLog.h"
#include "SimInputOutput.h"

#include <algorithm>
#include <chrono>
#include <thread>

bool simCardPresent(const SimCard& card) {
    std::lock_guard lock(SimWorld::instance().mutex);
    return card.present;
}

namespace {

std::string cardArgument(const SimCard& card) { return "card=" + std::to_string(card.index); }

} // namespace

// Attributes.

class SimDevice::Attributes final : public SimFacet<IDeckLinkProfileAttributes> {
public:
    Attributes(IUnknown& owner, SimCard& card, std::uint64_t generation)
        : SimFacet(owner), card_(card), generation_(generation) {}

    HRESULT GetFlag(BMDDeckLinkAttributeID id, bool* value) override {
        SimCallLog::instance().enter("IDeckLinkProfileAttributes::GetFlag", cardArgument(card_) + " id=" + simFourCC(id));
        if (value == nullptr) {
            return E_POINTER;
        }
        std::lock_guard lock(SimWorld::instance().mutex);
        const SimCardScenario& s = card_.settings;
        if (!card_.attached(generation_)) {
            return E_FAIL;
        }
        if (s.notImplementedAttributes.count(id) != 0) {
            return E_NOTIMPL;
        }
        switch (id) {
        case BMDDeckLinkSupportsInputFormatDetection:
            *value = s.formatDetection;
            return S_OK;
        case BMDDeckLinkHasReferenceInput:
            *value = s.hasReferenceInput;
            return S_OK;
        case BMDDeckLinkSupportsHDRMetadata:
            *value = s.hdrMetadata;
            return S_OK;
        case BMDDeckLinkSupportsColorspaceMetadata:
            *value = s.colorspaceMetadata;
            return S_OK;
        case BMDDeckLinkSupportsHighFrameRateTimecode:
            *value = s.highFrameRateTimecode;
            return S_OK;
        case BMDDeckLinkSupportsHANCInput:
            *value = s.hancInput;
            return S_OK;
        case BMDDeckLinkSupportsRawHANCInput:
            *value = false;
            return S_OK;
        case BMDDeckLinkSupportsPsFDetection:
            *value = true;
            return S_OK;
        case BMDDeckLinkSupportsIdleOutput:
            *value = true;
            return S_OK;
        case BMDDeckLinkVANCRequires10BitYUVVideoFrames:
            *value = s.vanc10BitOnly;
            return S_OK;
        default:
            return E_INVALIDARG;
        }
    }

    HRESULT GetInt(BMDDeckLinkAttributeID id, std::int64_t* value) override {
        SimCallLog::instance().enter("IDeckLinkProfileAttributes::GetInt", cardArgument(card_) + " id=" + simFourCC(id));
        if (value == nullptr) {
            return E_POINTER;
        }
        std::lock_guard lock(SimWorld::instance().mutex);
        const SimCardScenario& s = card_.settings;
        if (!card_.attached(generation_)) {
            return E_FAIL;
        }
        if (s.notImplementedAttributes.count(id) != 0) {
            return E_NOTIMPL;
        }
        switch (id) {
        case BMDDeckLinkMaximumAudioChannels:
            *value = s.maximumAudioChannels;
            return S_OK;
        case BMDDeckLinkMaximumHANCInputWords:
            *value = s.hancInput ? 4096 : 0;
            return S_OK;
        case BMDDeckLinkNumberOfSubDevices:
            *value = 1;
            return S_OK;
        case BMDDeckLinkSubDeviceIndex:
            *value = s.subDeviceIndex;
            return S_OK;
        case BMDDeckLinkPersistentID:
            *value = s.persistentID;
            return S_OK;
        case BMDDeckLinkDeviceGroupID:
            *value = s.deviceGroupID;
            return S_OK;
        case BMDDeckLinkTopologicalID:
            *value = s.topologicalID;
            return S_OK;
        case BMDDeckLinkVideoOutputConnections:
            *value = s.videoOutputConnections;
            return S_OK;
        case BMDDeckLinkVideoInputConnections:
            *value = s.videoInputConnections;
            return S_OK;
        case BMDDeckLinkAudioInputConnections:
            *value = s.audioInputConnections;
            return S_OK;
        case BMDDeckLinkVideoIOSupport:
            *value = s.videoIOSupport;
            return S_OK;
        case BMDDeckLinkDuplex:
            *value = s.duplex;
            return S_OK;
        default:
            return E_INVALIDARG;
        }
    }

    HRESULT GetFloat(BMDDeckLinkAttributeID id, double* value) override {
        SimCallLog::instance().enter("IDeckLinkProfileAttributes::GetFloat", cardArgument(card_) + " id=" + simFourCC(id));
        return value == nullptr ? E_POINTER : E_INVALIDARG;
    }

    HRESULT GetString(BMDDeckLinkAttributeID id, BMDString* value) override {
        SimCallLog::instance().enter("IDeckLinkProfileAttributes::GetString", cardArgument(card_) + " id=" + simFourCC(id));
        if (value == nullptr) {
            return E_POINTER;
        }
        *value = nullptr;
        std::lock_guard lock(SimWorld::instance().mutex);
        const SimCardScenario& s = card_.settings;
        switch (id) {
        case BMDDeckLinkDisplayName:
            *value = simCopyString(s.displayName);
            break;
        case BMDDeckLinkModelName:
            *value = simCopyString(s.modelName);
            break;
        case BMDDeckLinkDeviceHandle:
            *value = simCopyString("sim:" + std::to_string(card_.index) + ":" + std::to_string(s.persistentID));
            break;
        default:
            return E_INVALIDARG;
        }
        return *value != nullptr ? S_OK : E_OUTOFMEMORY;
    }

private:
    SimCard& card_;
    const std::uint64_t generation_;
};

// Configuration.

class SimDevice::Configuration final : public SimFacet<IDeckLinkConfiguration> {
public:
    Configuration(IUnknown& owner, SimCard& card, std::uint64_t generation)
        : SimFacet(owner), card_(card), generation_(generation) {}

    HRESULT SetFlag(BMDDeckLinkConfigurationID id, bool value) override {
        return call("SetFlag", id, std::to_string(value), [&] {
            card_.configurationFlags[id] = value;
            return S_OK;
        });
    }
    HRESULT GetFlag(BMDDeckLinkConfigurationID id, bool* value) override {
        if (value == nullptr) {
            return E_POINTER;
        }
        return call("GetFlag", id, {}, [&] {
            auto found = card_.configurationFlags.find(id);
            *value = found != card_.configurationFlags.end() && found->second;
            return known(id) || found != card_.configurationFlags.end() ? S_OK : E_INVALIDARG;
        });
    }
    HRESULT SetInt(BMDDeckLinkConfigurationID id, std::int64_t value) override {
        return call("SetInt", id, simHex(static_cast<std::uint64_t>(value)), [&] {
            if (id == bmdDeckLinkConfigVideoInputConnection &&
                (value == 0 || (value & ~card_.settings.videoInputConnections) != 0)) {
                return E_INVALIDARG;
            }
            if (id == bmdDeckLinkConfigVideoOutputConnection && (value & ~card_.settings.videoOutputConnections) != 0) {
                return E_INVALIDARG;
            }
            card_.configurationIntegers[id] = value;
            return S_OK;
        });
    }
    HRESULT GetInt(BMDDeckLinkConfigurationID id, std::int64_t* value) override {
        if (value == nullptr) {
            return E_POINTER;
        }
        return call("GetInt", id, {}, [&] {
            auto found = card_.configurationIntegers.find(id);
            if (found != card_.configurationIntegers.end()) {
                *value = found->second;
                return S_OK;
            }
            switch (id) {
            case bmdDeckLinkConfigVideoInputConnection:
                *value = card_.settings.videoInputConnections & -card_.settings.videoInputConnections;
                return S_OK;
            case bmdDeckLinkConfigAudioInputConnection:
                *value = bmdAudioConnectionEmbedded;
                return S_OK;
            case bmdDeckLinkConfigVideoOutputConnection:
                *value = card_.settings.videoOutputConnections;
                return S_OK;
            case bmdDeckLinkConfigSDIOutputLinkConfiguration:
                *value = bmdLinkConfigurationSingleLink;
                return S_OK;
            default:
                *value = 0;
                return E_INVALIDARG;
            }
        });
    }
    HRESULT SetFloat(BMDDeckLinkConfigurationID id, double) override {
        return call("SetFloat", id, {}, [] { return E_INVALIDARG; });
    }
    HRESULT GetFloat(BMDDeckLinkConfigurationID id, double* value) override {
        return value == nullptr ? E_POINTER : call("GetFloat", id, {}, [] { return E_INVALIDARG; });
    }
    HRESULT SetString(BMDDeckLinkConfigurationID id, const char*) override {
        return call("SetString", id, {}, [] { return E_INVALIDARG; });
    }
    HRESULT GetString(BMDDeckLinkConfigurationID id, BMDString* value) override {
        if (value == nullptr) {
            return E_POINTER;
        }
        *value = nullptr;
        return call("GetString", id, {}, [] { return E_INVALIDARG; });
    }
    HRESULT WriteConfigurationToPreferences() override {
        return call("WriteConfigurationToPreferences", 0, {}, [] { return S_OK; });
    }

private:
    static bool known(BMDDeckLinkConfigurationID id) {
        switch (id) {
        case bmdDeckLinkConfigOutput1080pAsPsF:
        case bmdDeckLinkConfigCapture1080pAsPsF:
        case bmdDeckLinkConfig444SDIVideoOutput:
        case bmdDeckLinkConfigSMPTELevelAOutput:
        case bmdDeckLinkConfigRec2020Output:
        case bmdDeckLinkConfigOutputShowsLastFrame:
            return true;
        default:
            return false;
        }
    }

    // Logs, applies the card's configuration fault for the method (delay, then its result), and runs
    // body under the world mutex.
    template <typename Body>
    HRESULT call(const char* method, BMDDeckLinkConfigurationID id, const std::string& value, Body body) {
        SimCallLog::instance().enter(std::string("IDeckLinkConfiguration::") + method,
                                     cardArgument(card_) + " id=" + simFourCC(id) + (value.empty() ? "" : " value=" + value));
        SimConfigurationFault fault;
        {
            std::lock_guard lock(SimWorld::instance().mutex);
            if (!card_.attached(generation_)) {
                return E_FAIL;
            }
            if (auto found = card_.settings.configurationFaults.find(method);
                found != card_.settings.configurationFaults.end()) {
                fault = found->second;
            }
        }
        if (fault.delayMicroseconds > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(fault.delayMicroseconds));
        }
        if (fault.result != S_OK) {
            return fault.result;
        }
        std::lock_guard lock(SimWorld::instance().mutex);
        return body();
    }

    SimCard& card_;
    const std::uint64_t generation_;
};

// Status.

class SimDevice::Status final : public SimFacet<IDeckLinkStatus> {
public:
    Status(IUnknown& owner, SimCard& card, std::uint64_t generation)
        : SimFacet(owner), card_(card), generation_(generation) {}

    HRESULT GetFlag(BMDDeckLinkStatusID id, bool* value) override {
        SimCallLog::instance().enter("IDeckLinkStatus::GetFlag", cardArgument(card_) + " id=" + simFourCC(id));
        if (value == nullptr) {
            return E_POINTER;
        }
        std::lock_guard lock(SimWorld::instance().mutex);
        if (!card_.attached(generation_)) {
            return E_FAIL;
        }
        switch (id) {
        case bmdDeckLinkStatusVideoInputSignalLocked:
            *value = card_.settings.signalPresent;
            return S_OK;
        case bmdDeckLinkStatusReferenceSignalLocked:
            *value = card_.settings.referenceLocked;
            return S_OK;
        default:
            return E_INVALIDARG;
        }
    }

    HRESULT GetInt(BMDDeckLinkStatusID id, std::int64_t* value) override {
        SimCallLog::instance().enter("IDeckLinkStatus::GetInt", cardArgument(card_) + " id=" + simFourCC(id));
        if (value == nullptr) {
            return E_POINTER;
        }
        auto& world = SimWorld::instance();
        std::lock_guard lock(world.mutex);
        if (!card_.attached(generation_)) {
            return E_FAIL;
        }
        const SimCardScenario& s = card_.settings;
        const SimStreamState* input = nullptr;
        for (const auto& stream : world.streams) {
            if (stream->card.get() == &card_ && !stream->output && stream->videoEnabled) {
                input = stream.get();
            }
        }
        switch (id) {
        case bmdDeckLinkStatusDetectedVideoInputMode:
            *value = s.signalPresent ? s.signalMode : bmdModeUnknown;
            return S_OK;
        case bmdDeckLinkStatusDetectedVideoInputFormatFlags:
            *value = s.signalFlags;
            return S_OK;
        case bmdDeckLinkStatusDetectedVideoInputColorspace:
            *value = s.colorimetry == "rec2020" ? bmdColorspaceRec2020
                     : s.colorimetry == "rec601" ? bmdColorspaceRec601
                                                 : bmdColorspaceRec709;
            return S_OK;
        case bmdDeckLinkStatusDetectedSDRHDR:
            *value = s.transfer == "pq" ? 2 : s.transfer == "hlg" ? 3 : 0;
            return S_OK;
        case bmdDeckLinkStatusCurrentVideoInputMode:
            *value = input != nullptr ? input->mode : bmdModeUnknown;
            return S_OK;
        case bmdDeckLinkStatusCurrentVideoInputPixelFormat:
            *value = input != nullptr ? input->pixelFormat : 0;
            return S_OK;
        case bmdDeckLinkStatusCurrentVideoInputFlags:
            *value = input != nullptr ? input->inputFlags : 0;
            return S_OK;
        case bmdDeckLinkStatusBusy:
            *value = input != nullptr && input->running ? 1 : 0;
            return S_OK;
        case bmdDeckLinkStatusReferenceSignalMode:
            *value = s.referenceLocked ? s.signalMode : 0;
            return S_OK;
        default:
            return E_INVALIDARG;
        }
    }

    HRESULT GetFloat(BMDDeckLinkStatusID id, double* value) override {
        SimCallLog::instance().enter("IDeckLinkStatus::GetFloat", cardArgument(card_) + " id=" + simFourCC(id));
        return value == nullptr ? E_POINTER : E_INVALIDARG;
    }
    HRESULT GetString(BMDDeckLinkStatusID id, BMDString* value) override {
        SimCallLog::instance().enter("IDeckLinkStatus::GetString", cardArgument(card_) + " id=" + simFourCC(id));
        return value == nullptr ? E_POINTER : E_INVALIDARG;
    }
    HRESULT GetBytes(BMDDeckLinkStatusID id, void*, std::uint32_t* size) override {
        SimCallLog::instance().enter("IDeckLinkStatus::GetBytes", cardArgument(card_) + " id=" + simFourCC(id));
        return size == nullptr ? E_POINTER : E_INVALIDARG;
    }

private:
    SimCard& card_;
    const std::uint64_t generation_;
};

// Notifications.

class SimDevice::Notification final : public SimFacet<IDeckLinkNotification> {
public:
    Notification(IUnknown& owner, SimCard& card, std::uint64_t generation)
        : SimFacet(owner), card_(card), generation_(generation) {}

    HRESULT Subscribe(BMDNotifications topic, IDeckLinkNotificationCallback* callback) override {
        SimCallLog::instance().enter("IDeckLinkNotification::Subscribe", cardArgument(card_) + " topic=" + simFourCC(topic));
        if (callback == nullptr) {
            return E_INVALIDARG;
        }
        std::lock_guard lock(SimWorld::instance().mutex);
        if (!card_.attached(generation_)) {
            return E_FAIL;
        }
        for (const auto& [subscribed, existing] : card_.subscriptions) {
            if (subscribed == topic && existing.get() == callback) {
                return E_INVALIDARG;
            }
        }
        card_.subscriptions.emplace_back(topic, com_ptr<IDeckLinkNotificationCallback>::retain(callback));
        return S_OK;
    }

    HRESULT Unsubscribe(BMDNotifications topic, IDeckLinkNotificationCallback* callback) override {
        SimCallLog::instance().enter("IDeckLinkNotification::Unsubscribe", cardArgument(card_) + " topic=" + simFourCC(topic));
        com_ptr<IDeckLinkNotificationCallback> removed;
        {
            std::lock_guard lock(SimWorld::instance().mutex);
            for (auto it = card_.subscriptions.begin(); it != card_.subscriptions.end(); ++it) {
                if (it->first == topic && it->second.get() == callback) {
                    removed = std::move(it->second);
                    card_.subscriptions.erase(it);
                    break;
                }
            }
        }
        if (!removed) {
            return E_INVALIDARG;
        }
        SimWorld::instance().notifications.waitForOwner(0); // no Notify of it is still running
        return S_OK;
    }

private:
    SimCard& card_;
    const std::uint64_t generation_;
};

// Profiles.

class SimProfileIterator final : public SimObject<IDeckLinkProfileIterator> {
public:
    SimProfileIterator(std::shared_ptr<SimCard> card, std::vector<BMDProfileID> profiles)
        : card_(std::move(card)), profiles_(std::move(profiles)) {}
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDeckLinkProfileIterator) {
            return answer(static_cast<IDeckLinkProfileIterator*>(this), object);
        }
        return E_NOINTERFACE;
    }
    HRESULT Next(IDeckLinkProfile** profile) override {
        if (profile == nullptr) {
            return E_POINTER;
        }
        std::lock_guard lock(mutex_);
        if (next_ >= profiles_.size()) {
            *profile = nullptr;
            return S_FALSE;
        }
        *profile = new (std::nothrow) SimProfile(card_, profiles_[next_++]);
        return *profile != nullptr ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::shared_ptr<SimCard> card_;
    std::vector<BMDProfileID> profiles_;
    std::mutex mutex_;
    std::size_t next_ = 0;
};

class SimDevice::ProfileManager final : public SimFacet<IDeckLinkProfileManager> {
public:
    ProfileManager(IUnknown& owner, std::shared_ptr<SimCard> card) : SimFacet(owner), card_(std::move(card)) {}

    HRESULT GetProfiles(IDeckLinkProfileIterator** iterator) override {
        SimCallLog::instance().enter("IDeckLinkProfileManager::GetProfiles", cardArgument(*card_));
        if (iterator == nullptr) {
            return E_POINTER;
        }
        std::vector<BMDProfileID> profiles;
        {
            std::lock_guard lock(SimWorld::instance().mutex);
            profiles = card_->settings.profiles;
        }
        *iterator = new (std::nothrow) SimProfileIterator(card_, std::move(profiles));
        return *iterator != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT GetProfile(BMDProfileID id, IDeckLinkProfile** profile) override {
        SimCallLog::instance().enter("IDeckLinkProfileManager::GetProfile", cardArgument(*card_) + " id=" + simFourCC(id));
        if (profile == nullptr) {
            return E_POINTER;
        }
        *profile = nullptr;
        {
            std::lock_guard lock(SimWorld::instance().mutex);
            const auto& profiles = card_->settings.profiles;
            if (std::find(profiles.begin(), profiles.end(), id) == profiles.end()) {
                return E_INVALIDARG;
            }
        }
        *profile = new (std::nothrow) SimProfile(card_, id);
        return *profile != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT SetCallback(IDeckLinkProfileCallback* callback) override {
        SimCallLog::instance().enter("IDeckLinkProfileManager::SetCallback",
                                     cardArgument(*card_) + (callback != nullptr ? " callback" : " null"));
        com_ptr<IDeckLinkProfileCallback> previous;
        {
            std::lock_guard lock(SimWorld::instance().mutex);
            if (callback != nullptr && !card_->present) {
                return E_FAIL;
            }
            previous = std::exchange(card_->profileCallback, com_ptr<IDeckLinkProfileCallback>::retain(callback));
        }
        if (callback == nullptr) {
            SimWorld::instance().notifications.waitForOwner(0); // no profile callback is still running
        }
        return S_OK;
    }

private:
    std::shared_ptr<SimCard> card_;
};

HRESULT SimProfile::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDeckLinkProfile) {
        return answer(static_cast<IDeckLinkProfile*>(this), object);
    }
    if (iid == IID_IDeckLinkProfileAttributes) {
        // A profile's attributes are its card's.
        com_ptr<SimDevice> device;
        {
            std::lock_guard lock(SimWorld::instance().mutex);
            device = card_->device;
        }
        return device ? device->QueryInterface(iid, object) : E_FAIL;
    }
    return E_NOINTERFACE;
}

HRESULT SimProfile::GetDevice(IDeckLink** device) {
    SimCallLog::instance().enter("IDeckLinkProfile::GetDevice", cardArgument(*card_));
    if (device == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(SimWorld::instance().mutex);
    *device = card_->device ? com_ptr<SimDevice>(card_->device).detach() : nullptr;
    return *device != nullptr ? S_OK : E_FAIL;
}

HRESULT SimProfile::IsActive(bool* isActive) {
    SimCallLog::instance().enter("IDeckLinkProfile::IsActive", cardArgument(*card_) + " id=" + simFourCC(id_));
    if (isActive == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(SimWorld::instance().mutex);
    *isActive = card_->activeProfile == id_;
    return S_OK;
}

HRESULT SimProfile::SetActive() {
    SimCallLog::instance().enter("IDeckLinkProfile::SetActive", cardArgument(*card_) + " id=" + simFourCC(id_));
    if (!simCardPresent(*card_)) {
        return E_FAIL;
    }
    SimWorld::instance().postProfileChange(card_->index, id_, 1);
    return S_OK;
}

// The device.

SimDevice::SimDevice(std::shared_ptr<SimCard> card)
    : card_(std::move(card)), plugGeneration_(card_->plugGeneration),
      attributes_(std::make_unique<Attributes>(*this, *card_, plugGeneration_)),
      configuration_(std::make_unique<Configuration>(*this, *card_, plugGeneration_)),
      status_(std::make_unique<Status>(*this, *card_, plugGeneration_)),
      notification_(std::make_unique<Notification>(*this, *card_, plugGeneration_)),
      profileManager_(std::make_unique<ProfileManager>(*this, card_)) {}

SimDevice::~SimDevice() = default;

HRESULT SimDevice::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    auto& world = SimWorld::instance();
    SimInterfaceSet set;
    bool capture = false;
    bool playback = false;
    bool profiles = false;
    {
        std::lock_guard lock(world.mutex);
        set = world.interfaceSet;
        capture = (card_->settings.videoIOSupport & bmdDeviceSupportsCapture) != 0;
        playback = (card_->settings.videoIOSupport & bmdDeviceSupportsPlayback) != 0;
        profiles = card_->settings.profiles.size() > 1;
    }
    const bool legacy = set == SimInterfaceSet::v14_2_1;
    if (iid == IID_IUnknown || iid == IID_IDeckLink) {
        return answer(static_cast<IDeckLink*>(this), object);
    }
    if (iid == IID_IDeckLinkProfileAttributes) {
        return answer(static_cast<IDeckLinkProfileAttributes*>(attributes_.get()), object);
    }
    if (iid == IID_IDeckLinkConfiguration) {
        return answer(static_cast<IDeckLinkConfiguration*>(configuration_.get()), object);
    }
    if (iid == IID_IDeckLinkStatus) {
        return answer(static_cast<IDeckLinkStatus*>(status_.get()), object);
    }
    if (iid == IID_IDeckLinkNotification) {
        return answer(static_cast<IDeckLinkNotification*>(notification_.get()), object);
    }
    if (iid == IID_IDeckLinkProfileManager && profiles) {
        return answer(static_cast<IDeckLinkProfileManager*>(profileManager_.get()), object);
    }
    const bool wantsInput = capture && (legacy ? iid == IID_IDeckLinkInput_v14_2_1 : iid == IID_IDeckLinkInput);
    const bool wantsOutput = playback && (legacy ? iid == IID_IDeckLinkOutput_v14_2_1 : iid == IID_IDeckLinkOutput);
    if (wantsInput || wantsOutput) {
        SimCallLog::instance().enter("IDeckLink::QueryInterface", cardArgument(*card_) + (wantsInput ? " input" : " output"));
        std::lock_guard lock(mutex_);
        if (wantsInput) {
            if (!input_) {
                input_ = make_com_ptr<SimInput>(card_, plugGeneration_);
            }
            if (!input_) {
                return E_OUTOFMEMORY;
            }
            *object = legacy ? static_cast<void*>(static_cast<IDeckLinkInput_v14_2_1*>(com_ptr<SimInput>(input_).detach()))
                             : static_cast<void*>(static_cast<IDeckLinkInput*>(com_ptr<SimInput>(input_).detach()));
            return S_OK;
        }
        if (!output_) {
            output_ = make_com_ptr<SimOutput>(card_, plugGeneration_);
        }
        if (!output_) {
            return E_OUTOFMEMORY;
        }
        *object = legacy ? static_cast<void*>(static_cast<IDeckLinkOutput_v14_2_1*>(com_ptr<SimOutput>(output_).detach()))
                         : static_cast<void*>(static_cast<IDeckLinkOutput*>(com_ptr<SimOutput>(output_).detach()));
        return S_OK;
    }
    return E_NOINTERFACE;
}

HRESULT SimDevice::GetModelName(BMDString* name) {
    SimCallLog::instance().enter("IDeckLink::GetModelName", cardArgument(*card_));
    if (name == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(SimWorld::instance().mutex);
    *name = simCopyString(card_->settings.modelName);
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT SimDevice::GetDisplayName(BMDString* name) {
    SimCallLog::instance().enter("IDeckLink::GetDisplayName", cardArgument(*card_));
    if (name == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(SimWorld::instance().mutex);
    *name = simCopyString(card_->settings.displayName);
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}
