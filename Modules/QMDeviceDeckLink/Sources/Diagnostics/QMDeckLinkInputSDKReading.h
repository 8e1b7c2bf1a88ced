#pragma once
// One guarded reading of a DeckLink input's configuration and status for diagnostics: the video and
// audio input connections, then the detected and current input modes and flags, busy and signal lock,
// each with the result code of its read. Currency is asked before every read and at the end; once it
// fails the answer is {"error": "superseded_configuration"} rather than a partial reading.
//
// Called off the main thread with no lock held (the runtime is called); the interfaces may be null.

#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <QMDeviceDeckLink/Diagnostics/QMDeckLinkInputDiagnostics.h>
#include <functional>

// The refusal dictionary {"error": reason}.
QMDiagnosticDictionary QMDeckLinkInputSDKDiagnosticRefusal(const char* reason);

QMDiagnosticDictionary QMDeckLinkReadInputSDKDiagnostic(IDeckLinkConfiguration* configuration,
                                                        IDeckLinkStatus* status,
                                                        const std::function<bool()>& stillCurrent);
