#pragma once
// A DeckLink input frame's picture as a pixel buffer without a copy: the frame's own pixel-buffer
// face when the runtime offers one, otherwise the frame's memory wrapped under read access. The
// buffer holds one reference to the frame (and its read access) until its last holder lets go.
// Called on the DeckLink callback thread; the buffer may then travel to any thread.

#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <QMMedia/QMPixelBuffer.h>

// Null for a null frame, a frame without pixels, or a size or format the buffer cannot describe.
QMPixelBufferRef QMWrapDeckLinkInputFrame(IDeckLinkVideoInputFrame* frame);
