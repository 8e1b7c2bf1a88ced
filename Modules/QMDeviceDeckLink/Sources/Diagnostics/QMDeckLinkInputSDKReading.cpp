#include "Diagnostics/QMDeckLinkInputSDKReading.h"

#include <QMDeckLinkSDK/DeckLinkItemIDs.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <exception>
#include <string>

namespace {

// Runs one runtime read; an exception is logged and counts as a failure.
template <typename Read> HRESULT containedRead(Read&& read) noexcept {
    try {
        return read();
    } catch (const std::exception& exception) {
        QMSDKLogException("DeckLink.inputSDKDiagnostic", exception.what());
    } catch (...) {
        QMSDKLogException("DeckLink.inputSDKDiagnostic", "unknown C++ exception");
    }
    return E_FAIL;
}

void store(QMDiagnosticDictionary& dictionary, const char* key, HRESULT result,
           const QMPropertyListValue& value) {
    if (result == S_OK) {
        dictionary.insert_or_assign(key, value);
    }
    dictionary.insert_or_assign(std::string(key) + "HR", static_cast<std::int64_t>(result));
}

} // namespace

QMDiagnosticDictionary QMDeckLinkInputSDKDiagnosticRefusal(const char* reason) {
    return {{"error", reason}};
}

QMDiagnosticDictionary QMDeckLinkReadInputSDKDiagnostic(IDeckLinkConfiguration* configuration,
                                                        IDeckLinkStatus* status,
                                                        const std::function<bool()>& stillCurrent) {
    const QMDiagnosticDictionary superseded = QMDeckLinkInputSDKDiagnosticRefusal("superseded_configuration");
    QMDiagnosticDictionary dictionary;
    struct ConfigurationRead {
        const char* key;
        BMDDeckLinkConfigurationID id;
    };
    for (const ConfigurationRead read :
         {ConfigurationRead{"inputConnection", bmdDeckLinkConfigVideoInputConnection},
          ConfigurationRead{"audioInputConnection", bmdDeckLinkConfigAudioInputConnection}}) {
        if (!stillCurrent()) {
            return superseded;
        }
        std::int64_t value = 0;
        const HRESULT result = configuration != nullptr
                                   ? containedRead([&] { return configuration->GetInt(read.id, &value); })
                                   : E_NOINTERFACE;
        store(dictionary, read.key, result, value);
    }
    if (status != nullptr) {
        struct StatusRead {
            const char* key;
            BMDDeckLinkStatusID id;
        };
        for (const StatusRead read :
             {StatusRead{"detectedMode", bmdDeckLinkStatusDetectedVideoInputMode},
              StatusRead{"detectedFlags", bmdDeckLinkStatusDetectedVideoInputFormatFlags},
              StatusRead{"currentMode", bmdDeckLinkStatusCurrentVideoInputMode},
              StatusRead{"currentPixelFormat", bmdDeckLinkStatusCurrentVideoInputPixelFormat},
              StatusRead{"currentFlags", bmdDeckLinkStatusCurrentVideoInputFlags},
              StatusRead{"busy", bmdDeckLinkStatusBusy}}) {
            if (!stillCurrent()) {
                return superseded;
            }
            std::int64_t value = 0;
            const HRESULT result = containedRead([&] { return status->GetInt(read.id, &value); });
            store(dictionary, read.key, result, value);
        }
        if (!stillCurrent()) {
            return superseded;
        }
        bool locked = false;
        const HRESULT result =
            containedRead([&] { return status->GetFlag(bmdDeckLinkStatusVideoInputSignalLocked, &locked); });
        store(dictionary, "signalLocked", result, locked);
    }
    return stillCurrent() ? dictionary : superseded;
}
