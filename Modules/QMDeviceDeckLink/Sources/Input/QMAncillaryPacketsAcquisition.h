#pragma once
// How the input reaches a frame's ancillary packet set. Until the runtime compatibility layer is
// wired in, only the current interface is asked for; frames of older drivers then read as frames
// without ancillary data.
// Any thread that holds a reference on the frame.

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>

// S_OK with the packet set (legacy cleared); E_POINTER for a null frame; the query's failure
// otherwise (E_FAIL for a successful query without a pointer). legacy may be null.
HRESULT QMDeckLinkAcquireCurrentAncillaryPackets(IDeckLinkVideoFrame* frame,
                                                 com_ptr<IDeckLinkVideoFrameAncillaryPackets>& packets,
                                                 bool* legacy);
