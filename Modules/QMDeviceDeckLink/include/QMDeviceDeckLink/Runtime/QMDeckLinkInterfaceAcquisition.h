#pragma once
// How the engine obtains a DeckLink input, output or a frame's ancillary packets whatever revision
// the installed runtime speaks: the current (pinned) interface when the object answers it, else the
// older revision behind an adapter, where the runtime's band allows it. Callers use what they get
// through the current interfaces only. Also a probe that names the older revision a runtime speaks.
//
// Ownership: objects passed in are borrowed; what is acquired is handed out through com_ptr (one
// reference). Results are HRESULTs; nothing throws. Threads: any thread.

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <QMDeviceDeckLink/Runtime/QMDeckLinkSDKCompatibility.h>

class QMDeckLinkRuntime;

// What a probe found. Zeroed by default; the probe functions fill every field.
struct QMDeckLinkCompatProbeResult {
    HRESULT currentResult = 0;             // the query for the current interface
    bool currentAvailable = false;         // the current interface was obtained
    bool legacyProbed = false;             // refused with E_NOINTERFACE, so the older revisions were asked
    const char* legacyInterface = nullptr; // the older interface that answered (a static text)
    HRESULT legacyResult = 0;              // the deciding older query; E_NOINTERFACE when none answered
    const char* legacyABI = nullptr;       // the runtime that speaks that interface (a static text)
};

// Asks the object for currentIID and, only when it is refused with E_NOINTERFACE, asks for the older
// revisions in a fixed order (ancillary packets 15.2, input and output 14.2.1, then the 11.x and 10.11
// revisions) to name the runtime; an older object is never handed out. out (cleared first) receives
// the current interface; out and result may be null.
HRESULT QMDeckLinkCompatQueryCurrentFirst(IUnknown* object, REFIID currentIID, void** out,
                                          QMDeckLinkCompatProbeResult* result);

// Runs the query-current-first for the input of the first device of the process's runtime
// (QMDeckLinkRuntime::shared()); true when a device was found and probed. False when factories are
// suppressed, the runtime is unavailable or has no device.
bool QMDeckLinkCompatProbeInstalledRuntime(QMDeckLinkCompatProbeResult* result);
// The same on a given runtime.
bool QMDeckLinkCompatProbeInstalledRuntime(const QMDeckLinkRuntime& runtime,
                                           QMDeckLinkCompatProbeResult* result);

// The device's input: the current interface, or on a 12.0 to 14.2.x runtime (band 2) the 14.2.1
// input behind an adapter. input is cleared first; generation (may be null) says which was obtained.
HRESULT QMDeckLinkAcquireInput(IDeckLink* deckLink, std::int64_t runtimeAPIVersion,
                               com_ptr<IDeckLinkInput>& input,
                               QMDeckLinkSDKCompatibility::InputInterfaceGeneration* generation);
// The same for the output.
HRESULT QMDeckLinkAcquireOutput(IDeckLink* deckLink, std::int64_t runtimeAPIVersion,
                                com_ptr<IDeckLinkOutput>& output,
                                QMDeckLinkSDKCompatibility::OutputInterfaceGeneration* generation);
// A frame's ancillary packets: the current interface, else (whatever the band) the 15.2 packets behind
// an adapter. legacy (may be null) is false only when the current interface was obtained.
HRESULT QMDeckLinkAcquireAncillaryPackets(IDeckLinkVideoFrame* frame,
                                          com_ptr<IDeckLinkVideoFrameAncillaryPackets>& packets,
                                          bool* legacy);
