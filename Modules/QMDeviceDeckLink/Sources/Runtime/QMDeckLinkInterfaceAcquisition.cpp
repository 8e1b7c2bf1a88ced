#include "QMLegacyAncillaryAdapters.h"
#include "QMLegacyInputAdapter.h"
#include "QMLegacyOutputAdapter.h"

#include <QMDeckLinkSDK/DeckLinkRuntime.h>
#include <QMDeviceDeckLink/Runtime/QMDeckLinkInterfaceAcquisition.h>
#include <array>

namespace {

struct LegacyProbe {
    CFUUIDBytes iid;
    const char* interfaceName;
    const char* abiLabel;
};

// Asked in this order; the first that answers anything but E_NOINTERFACE decides.
constexpr std::array<LegacyProbe, 8> kLegacyProbes{{
    {IID_IDeckLinkVideoFrameAncillaryPackets_v15_2, "IDeckLinkVideoFrameAncillaryPackets_v15_2",
     "Desktop Video 15.2 (pre-15.3 ancillary-packet ABI)"},
    {IID_IDeckLinkInput_v14_2_1, "IDeckLinkInput_v14_2_1", "Desktop Video 11.6-14.2.x (pre-15.3 input ABI)"},
    {IID_IDeckLinkOutput_v14_2_1, "IDeckLinkOutput_v14_2_1",
     "Desktop Video 11.6-14.2.x (pre-15.3 output ABI)"},
    {IID_IDeckLinkInput_v11_5_1, "IDeckLinkInput_v11_5_1", "Desktop Video <= 11.5.1 (input ABI)"},
    {IID_IDeckLinkOutput_v11_4, "IDeckLinkOutput_v11_4", "Desktop Video 11.4 (output ABI)"},
    {IID_IDeckLinkInput_v11_4, "IDeckLinkInput_v11_4", "Desktop Video 11.4 (input ABI)"},
    {IID_IDeckLinkInput_v10_11, "IDeckLinkInput_v10_11", "Desktop Video 10.11 (input ABI)"},
    {IID_IDeckLinkConfiguration_v10_11, "IDeckLinkConfiguration_v10_11",
     "Desktop Video 10.11 (configuration ABI)"},
}};

// Asks for one interface: S_OK comes with an object (else E_FAIL), any refusal with none.
template <typename T> HRESULT queryObject(IUnknown* object, REFIID iid, com_ptr<T>& out) {
    out.reset();
    void* raw = nullptr;
    const HRESULT result = object->QueryInterface(iid, &raw);
    if (result != S_OK) {
        return result;
    }
    if (raw == nullptr) {
        return E_FAIL;
    }
    out = com_ptr<T>::adopt(static_cast<T*>(raw));
    return S_OK;
}

// The current interface, or on a band 2 runtime the 14.2.1 one behind an adapter.
template <typename Current, typename Legacy, typename Adapter, typename Generation>
HRESULT acquireAdapted(IDeckLink* deckLink, std::int64_t runtimeAPIVersion, REFIID currentIID,
                       REFIID legacyIID, com_ptr<Current>& acquired, Generation* generation) {
    acquired.reset();
    if (generation != nullptr) {
        *generation = Generation::none;
    }
    if (deckLink == nullptr) {
        return E_POINTER;
    }
    const HRESULT current = queryObject(deckLink, currentIID, acquired);
    if (current == S_OK) {
        if (generation != nullptr) {
            *generation = Generation::current;
        }
        return S_OK;
    }
    if (current != E_NOINTERFACE || QMDeckLinkSDKCompatibility::classifyRuntime(runtimeAPIVersion) !=
                                        QMDeckLinkRuntimeBandLegacyAdapter) {
        return current;
    }
    com_ptr<Legacy> legacy;
    if (const HRESULT result = queryObject(deckLink, legacyIID, legacy); result != S_OK) {
        return result;
    }
    auto adapter = make_com_ptr<Adapter>(std::move(legacy));
    if (!adapter) {
        return E_OUTOFMEMORY;
    }
    acquired = com_ptr<Current>::adopt(static_cast<Current*>(adapter.detach()));
    if (generation != nullptr) {
        *generation = Generation::legacy14_2_1;
    }
    return S_OK;
}

} // namespace

HRESULT QMDeckLinkCompatQueryCurrentFirst(IUnknown* object, REFIID currentIID, void** out,
                                          QMDeckLinkCompatProbeResult* result) {
    if (out != nullptr) {
        *out = nullptr;
    }
    QMDeckLinkCompatProbeResult record;
    record.legacyResult = E_NOINTERFACE;
    const auto answer = [&](HRESULT answered) {
        if (result != nullptr) {
            *result = record;
        }
        return answered;
    };
    if (object == nullptr) {
        record.currentResult = E_POINTER;
        return answer(E_POINTER);
    }
    com_ptr<IUnknown> current;
    const HRESULT currentResult = queryObject(object, currentIID, current);
    if (currentResult == S_OK) {
        record.currentResult = S_OK;
        record.currentAvailable = true;
        if (out != nullptr) {
            *out = current.detach();
        }
        return answer(S_OK);
    }
    if (currentResult != E_NOINTERFACE) {
        record.currentResult = currentResult;
        return answer(currentResult);
    }
    for (const LegacyProbe& probe : kLegacyProbes) {
        com_ptr<IUnknown> legacy; // released at once: the probe never hands a legacy object out
        const HRESULT legacyResult = queryObject(object, probe.iid, legacy);
        if (legacyResult == E_NOINTERFACE) {
            continue;
        }
        record.legacyResult = legacyResult;
        if (legacyResult == S_OK) {
            record.legacyInterface = probe.interfaceName;
            record.legacyABI = probe.abiLabel;
        }
        break;
    }
    record.currentResult = E_NOINTERFACE;
    record.legacyProbed = true;
    return answer(E_NOINTERFACE);
}

bool QMDeckLinkCompatProbeInstalledRuntime(QMDeckLinkCompatProbeResult* result) {
    if (QMShouldSuppressDeckLinkFactories()) {
        if (result != nullptr) {
            *result = QMDeckLinkCompatProbeResult{E_FAIL, false, false, nullptr, E_NOINTERFACE, nullptr};
        }
        return false;
    }
    return QMDeckLinkCompatProbeInstalledRuntime(QMDeckLinkRuntime::shared(), result);
}

bool QMDeckLinkCompatProbeInstalledRuntime(const QMDeckLinkRuntime& runtime,
                                           QMDeckLinkCompatProbeResult* result) {
    if (result != nullptr) {
        *result = QMDeckLinkCompatProbeResult{E_FAIL, false, false, nullptr, E_NOINTERFACE, nullptr};
    }
    if (QMShouldSuppressDeckLinkFactories()) {
        return false;
    }
    const com_ptr<IDeckLinkIterator> iterator = runtime.createIterator();
    if (!iterator) {
        return false;
    }
    com_ptr<IDeckLink> device;
    if (iterator->Next(device.put()) != S_OK || !device) {
        return false;
    }
    QMDeckLinkCompatProbeResult probed;
    void* input = nullptr;
    QMDeckLinkCompatQueryCurrentFirst(device.get(), IID_IDeckLinkInput, &input, &probed);
    com_ptr<IDeckLinkInput>::adopt(static_cast<IDeckLinkInput*>(input)).reset();
    if (result != nullptr) {
        *result = probed;
    }
    return true;
}

HRESULT QMDeckLinkAcquireInput(IDeckLink* deckLink, std::int64_t runtimeAPIVersion,
                               com_ptr<IDeckLinkInput>& input,
                               QMDeckLinkSDKCompatibility::InputInterfaceGeneration* generation) {
    return acquireAdapted<IDeckLinkInput, IDeckLinkInput_v14_2_1, QMLegacyInputAdapter>(
        deckLink, runtimeAPIVersion, IID_IDeckLinkInput, IID_IDeckLinkInput_v14_2_1, input, generation);
}

HRESULT QMDeckLinkAcquireOutput(IDeckLink* deckLink, std::int64_t runtimeAPIVersion,
                                com_ptr<IDeckLinkOutput>& output,
                                QMDeckLinkSDKCompatibility::OutputInterfaceGeneration* generation) {
    return acquireAdapted<IDeckLinkOutput, IDeckLinkOutput_v14_2_1, QMLegacyOutputAdapter>(
        deckLink, runtimeAPIVersion, IID_IDeckLinkOutput, IID_IDeckLinkOutput_v14_2_1, output, generation);
}

HRESULT QMDeckLinkAcquireAncillaryPackets(IDeckLinkVideoFrame* frame,
                                          com_ptr<IDeckLinkVideoFrameAncillaryPackets>& packets,
                                          bool* legacy) {
    packets.reset();
    if (legacy != nullptr) {
        *legacy = true;
    }
    if (frame == nullptr) {
        return E_POINTER;
    }
    const HRESULT current = queryObject(frame, IID_IDeckLinkVideoFrameAncillaryPackets, packets);
    if (current == S_OK) {
        if (legacy != nullptr) {
            *legacy = false;
        }
        return S_OK;
    }
    if (current != E_NOINTERFACE) {
        return current;
    }
    com_ptr<IDeckLinkVideoFrameAncillaryPackets_v15_2> older;
    if (const HRESULT result = queryObject(frame, IID_IDeckLinkVideoFrameAncillaryPackets_v15_2, older);
        result != S_OK) {
        return result;
    }
    auto adapter = make_com_ptr<QMLegacyAncillaryPacketsAdapter>(std::move(older));
    if (!adapter) {
        return E_OUTOFMEMORY;
    }
    packets = com_ptr<IDeckLinkVideoFrameAncillaryPackets>::adopt(adapter.detach());
    return S_OK;
}
