// Reading a capture device's profile from the runtime: the profile snapshot a transition or refresh
// publishes, and the reference (genlock) status.
#include "Device/QMDeckLinkConsole.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMDeviceDeckLink/Runtime/QMDeckLinkInterfaceAcquisition.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <RulesCore/qm_core_output_rules.h>
#include <cstdlib>
#include <cstring>

namespace {

QMDeckLinkCapabilityState capabilityState(IDeckLinkProfileAttributes& attributes, BMDDeckLinkAttributeID id) {
    bool value = false;
    const HRESULT result = attributes.GetFlag(id, &value);
    if (result == S_OK) {
        return value ? QMDeckLinkCapabilityState::supported : QMDeckLinkCapabilityState::unsupported;
    }
    return result == E_NOTIMPL ? QMDeckLinkCapabilityState::notImplemented
                               : QMDeckLinkCapabilityState::failed;
}

bool readFlag(IDeckLinkProfileAttributes& attributes, BMDDeckLinkAttributeID id, bool* known = nullptr) {
    bool value = false;
    const bool ok = attributes.GetFlag(id, &value) == S_OK;
    if (known != nullptr) {
        *known = ok;
    }
    return ok && value;
}

std::int64_t readInt(IDeckLinkProfileAttributes& attributes, BMDDeckLinkAttributeID id,
                     bool* known = nullptr) {
    std::int64_t value = 0;
    const bool ok = attributes.GetInt(id, &value) == S_OK;
    if (known != nullptr) {
        *known = ok;
    }
    return ok ? value : 0;
}

// The HANC user-data-word limit: a count; -1 unlimited (the runtime does not limit it), -2 unknown,
// -3 not supported (no HANC input).
std::int64_t normalizedInputUserDataWordsLimit(bool hancSupported, HRESULT result, std::int64_t value) {
    if (!hancSupported) {
        return -3;
    }
    if (result == S_OK) {
        return value >= 0 ? value : -2;
    }
    return result == E_NOTIMPL ? -1 : -2;
}

std::string limitText(std::int64_t limit) {
    if (limit == -1) {
        return "unlimited(E_NOTIMPL)";
    }
    if (limit == -3) {
        return "not-supported";
    }
    if (limit < 0) {
        return "unknown";
    }
    return std::to_string(limit);
}

} // namespace

bool QMCaptureDevice::updateIfProfileTransitionCurrent(
    const QMDeckLinkProfileStateStore::MutationToken& token,
    const std::optional<QMDeckLinkProfileStateStore::InputConfigurationRefreshClaim>& claim) {
    const SDKOperationAdmission admission = admitConfigurationSDKOperation();
    if (!admission) {
        return false;
    }
    QMDeckLinkProfileSnapshot snapshot = profileStore_.snapshot();
    const bool current = claim ? profileStore_.isInputConfigurationRefreshCurrent(*claim)
                               : profileStore_.isProfileTransitionCurrent(token);
    if (!current) {
        return false;
    }
    com_ptr<IDeckLink> deckLink;
    com_ptr<IDeckLinkConfiguration> configuration;
    com_ptr<IDeckLinkProfileManager> profileManager;
    bool hasOutput = false;
    bool hasInput = false;
    {
        std::lock_guard lock(captureLifecycleMutex_);
        deckLink = deckLink_;
        configuration = configuration_;
        profileManager = profileManager_;
        hasOutput = static_cast<bool>(output_);
        hasInput = static_cast<bool>(input_);
    }
    com_ptr<IDeckLinkProfileAttributes> attributes;
    if (!deckLink || deckLink.query(IID_IDeckLinkProfileAttributes, attributes) != S_OK) {
        return false;
    }
    HRESULT queryResult = S_OK;
    try {
        snapshot.colorspaceMetadata = capabilityState(*attributes, BMDDeckLinkSupportsColorspaceMetadata);
        snapshot.hdrMetadata = capabilityState(*attributes, BMDDeckLinkSupportsHDRMetadata);
        snapshot.psfDetection = capabilityState(*attributes, BMDDeckLinkSupportsPsFDetection);

        snapshot.capture1080pAsPsF = 2;
        if (configuration) {
            bool psf = false;
            const HRESULT result = configuration->GetFlag(bmdDeckLinkConfigCapture1080pAsPsF, &psf);
            if (result == S_OK) {
                snapshot.capture1080pAsPsF = psf ? 1 : 0;
            } else if (result != E_INVALIDARG && result != E_NOTIMPL && result != E_NOINTERFACE) {
                snapshot.capture1080pAsPsF = 3;
            }
        }
        snapshot.supportsInputFormatDetection =
            readFlag(*attributes, BMDDeckLinkSupportsInputFormatDetection);
        snapshot.supportedInputConnections = readInt(*attributes, BMDDeckLinkVideoInputConnections);
        snapshot.activeInputConnection = 0;
        if (configuration) {
            std::int64_t active = 0;
            if (configuration->GetInt(bmdDeckLinkConfigVideoInputConnection, &active) == S_OK) {
                snapshot.activeInputConnection = active;
            }
        }
        snapshot.hancInputSupported =
            readFlag(*attributes, BMDDeckLinkSupportsHANCInput, &snapshot.hancInputSupportKnown);
        snapshot.hancFilterFlag = false;
        snapshot.hancFilterFlagKnown = false;
        if (snapshot.hancInputSupported) {
            snapshot.hancFilterFlag =
                readFlag(*attributes, BMDDeckLinkSupportsRawHANCInput, &snapshot.hancFilterFlagKnown);
        }
        std::int64_t rawLimit = 0;
        queryResult = snapshot.hancInputSupported
                          ? attributes->GetInt(BMDDeckLinkMaximumHANCInputWords, &rawLimit)
                          : E_NOTIMPL;
        snapshot.hancInputUserDataWordsLimit =
            normalizedInputUserDataWordsLimit(snapshot.hancInputSupported, queryResult, rawLimit);
        snapshot.hancFilterRequired =
            snapshot.hancInputUserDataWordsLimit == -1 || snapshot.hancInputUserDataWordsLimit > 10;
        snapshot.arri524DCapacity = readFlag(*attributes, BMDDeckLinkVANCRequires10BitYUVVideoFrames);
        snapshot.videoIOSupport = readInt(*attributes, BMDDeckLinkVideoIOSupport);
        snapshot.videoOutputConnections = readInt(*attributes, BMDDeckLinkVideoOutputConnections);
        snapshot.hasReferenceInput = readFlag(*attributes, BMDDeckLinkHasReferenceInput);
        const std::int64_t channels = readInt(*attributes, BMDDeckLinkMaximumAudioChannels);
        snapshot.maximumAudioChannels = channels >= 1 ? channels : 0;
        snapshot.audioInputConnections =
            readInt(*attributes, BMDDeckLinkAudioInputConnections, &snapshot.audioInputConnectionsKnown);
        snapshot.duplexMode = readInt(*attributes, BMDDeckLinkDuplex, &snapshot.duplexKnown);
        snapshot.available = !(snapshot.duplexKnown && snapshot.duplexMode == bmdDuplexInactive);

        if (!claim) {
            // The card's identity is read whatever its output: identifiers of an input-only card matter.
            snapshot.subDeviceIndex = readInt(*attributes, BMDDeckLinkSubDeviceIndex);
            snapshot.persistentID = readInt(*attributes, BMDDeckLinkPersistentID);
            snapshot.topologicalID = readInt(*attributes, BMDDeckLinkTopologicalID);
            snapshot.deviceGroupID = readInt(*attributes, BMDDeckLinkDeviceGroupID);
            snapshot.fullDuplexProfile = false;
            snapshot.idleOutput = false;
            snapshot.highFrameRateTimecode = false;
            if (hasOutput) {
                if (profileManager) {
                    for (BMDProfileID id :
                         {bmdProfileOneSubDeviceFullDuplex, bmdProfileTwoSubDevicesFullDuplex}) {
                        com_ptr<IDeckLinkProfile> profile;
                        if (profileManager->GetProfile(id, profile.put()) == S_OK && profile) {
                            snapshot.fullDuplexProfile = true;
                        }
                    }
                } else {
                    snapshot.fullDuplexProfile = snapshot.duplexKnown && snapshot.duplexMode == bmdDuplexFull;
                }
                snapshot.idleOutput = readFlag(*attributes, BMDDeckLinkSupportsIdleOutput);
                snapshot.highFrameRateTimecode =
                    readFlag(*attributes, BMDDeckLinkSupportsHighFrameRateTimecode);
            }
        }
    } catch (const std::exception& exception) {
        QMSDKLogException("DeckLink.updateIfProfileTransitionCurrent", exception.what());
        return false;
    } catch (...) {
        QMSDKLogException("DeckLink.updateIfProfileTransitionCurrent", "unknown C++ exception");
        return false;
    }
    const bool published =
        claim ? profileStore_.publishProfileForInputConfigurationRefreshIfCurrent(snapshot, *claim)
              : profileStore_.publishProfileIfCurrent(snapshot, token);
    if (!published) {
        return false;
    }
    const QMDeckLinkProfileSnapshot now = profileStore_.snapshot();
    qmDeckLinkLog(
        QMDeckLinkLogLevel::standard,
        "[QMDeckLink] dev id=%lld uid=%s name=%s \xE2\x80\x94 hasInput=%d IOSupport=0x%llx(cap=%d play=%d) "
        "duplex=0x%llx inConn=0x%llx supportsCapture=%d isAvailable=%d HANC=%d filterRequired=%d "
        "hancInputUDWLimit=%s queryHR=0x%x ARRI0x524DCapacity=%s",
        static_cast<long long>(getDeviceID()), getDeviceUID().c_str(),
        displayName_.empty() ? "(null)" : displayName_.c_str(), hasInput ? 1 : 0,
        static_cast<unsigned long long>(now.videoIOSupport),
        (now.videoIOSupport & bmdDeviceSupportsCapture) != 0 ? 1 : 0,
        (now.videoIOSupport & bmdDeviceSupportsPlayback) != 0 ? 1 : 0,
        static_cast<unsigned long long>(now.duplexMode),
        static_cast<unsigned long long>(now.activeInputConnection),
        (now.videoIOSupport & bmdDeviceSupportsCapture) != 0 ? 1 : 0, now.available ? 1 : 0,
        now.hancInputSupported ? 1 : 0, now.hancFilterRequired ? 1 : 0,
        limitText(now.hancInputUserDataWordsLimit).c_str(), static_cast<unsigned>(queryResult),
        now.arri524DCapacity ? "available" : "unavailable");
    // Hooks: the program-out target runtime gate is refreshed and device status 3 (profile changed) is
    // posted here once the device has them.
    return true;
}

bool QMCaptureDevice::acquireOutputInterface(com_ptr<IDeckLinkOutput>& output) {
    output = {};
    com_ptr<IDeckLink> deckLink;
    {
        std::lock_guard lock(captureLifecycleMutex_);
        deckLink = deckLink_;
    }
    QMDeckLinkSDKCompatibility::OutputInterfaceGeneration generation =
        QMDeckLinkSDKCompatibility::OutputInterfaceGeneration::none;
    if (!deckLink ||
        QMDeckLinkAcquireOutput(deckLink.get(), runtimeAPIVersion_, output, &generation) != S_OK ||
        generation == QMDeckLinkSDKCompatibility::OutputInterfaceGeneration::none) {
        output = {};
        return false;
    }
    return true;
}

void QMCaptureDevice::setReferenceStatusHandler(ReferenceStatusHandler handler) {
    const bool installed = static_cast<bool>(handler);
    {
        std::lock_guard lock(referenceStatusMutex_);
        referenceStatusHandler_ = std::move(handler);
        referenceStatusPublished_ = false; // the next read publishes even an unchanged status
    }
    if (installed) {
        scheduleReferenceStatusRead();
    }
}

void QMCaptureDevice::scheduleReferenceStatusRead() {
    if (hasReferenceInput_.load() != 1 || !referenceStatusQueue_ || runtimeCallbacksClosed()) {
        return;
    }
    if (referenceReadScheduled_.exchange(true)) {
        return; // reads coalesce
    }
    AddRef();
    referenceStatusQueue_->async([this] {
        referenceReadScheduled_.store(false);
        readAndPublishReferenceStatus();
        Release();
    });
}

void QMCaptureDevice::readAndPublishReferenceStatus() {
    if (runtimeCallbacksClosed()) {
        return;
    }
    QMCoreReferenceObservation facts{};
    facts.referenceInput = hasReferenceInput_.load();
    facts.source = 0;
    facts.lock = 2;
    facts.signal = 2;
    std::string label;
    try {
        com_ptr<IDeckLink> deckLink;
        {
            std::lock_guard lock(captureLifecycleMutex_);
            deckLink = deckLink_;
        }
        com_ptr<IDeckLinkStatus> status;
        if (deckLink && deckLink.query(IID_IDeckLinkStatus, status) == S_OK && status) {
            facts.readSucceeded = 1;
            bool locked = false;
            facts.lock = status->GetFlag(bmdDeckLinkStatusReferenceSignalLocked, &locked) == S_OK
                             ? (locked ? 1 : 0)
                             : 2;
            std::int64_t mode = 0;
            if (status->GetInt(bmdDeckLinkStatusReferenceSignalMode, &mode) != S_OK) {
                facts.signal = 2;
            } else if (mode == 0 || mode == static_cast<std::int64_t>(bmdModeUnknown)) {
                facts.signal = 0;
            } else {
                facts.signal = 1;
                com_ptr<IDeckLinkOutput> output;
                com_ptr<IDeckLinkDisplayMode> displayMode;
                BMDString name = nullptr;
                if (acquireOutputInterface(output) &&
                    output->GetDisplayMode(static_cast<BMDDisplayMode>(mode), displayMode.put()) == S_OK &&
                    displayMode && displayMode->GetName(&name) == S_OK && name != nullptr) {
                    label.assign(name, std::min<std::size_t>(std::strlen(name), 127));
                }
                std::free(const_cast<char*>(name));
            }
        }
    } catch (const std::exception& exception) {
        QMSDKLogException("DeckLink.readAndPublishReferenceStatus", exception.what());
        return;
    } catch (...) {
        QMSDKLogException("DeckLink.readAndPublishReferenceStatus", "unknown C++ exception");
        return;
    }
    const std::uint32_t code = qm_core_reference_status_classify(&facts);
    ReferenceStatusHandler handler;
    {
        std::lock_guard lock(referenceStatusMutex_);
        if (referenceStatusPublished_ && code == publishedReferenceCode_ &&
            label == publishedReferenceLabel_) {
            return;
        }
        if (!referenceStatusHandler_) {
            return;
        }
        referenceStatusPublished_ = true;
        publishedReferenceCode_ = code;
        publishedReferenceLabel_ = label;
        handler = referenceStatusHandler_;
    }
    handler(code, label);
}
