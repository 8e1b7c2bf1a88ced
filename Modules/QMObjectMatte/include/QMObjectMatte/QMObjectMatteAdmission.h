#pragma once
// Whether a frame certainly carries a Rec.709 SDR signal, so Rec.709 processing (cut-outs,
// composites over a plate) may run on it: a '2vuy', 'v210' or BGRA buffer without interpretive
// colour authorities (ICC profile, gamma, HDR metadata, log transfer), whose frame signal receipt
// or colour tags declare Rec.709 SDR. Full-range Y'CbCr is refused.
// Reads attachments only; any thread.

#include <QMMedia/QMPixelBuffer.h>

bool QMProgramOutPixelBufferPermitsRec709Processing(const QMPixelBuffer* buffer);
inline bool QMProgramOutPixelBufferPermitsRec709Processing(const QMPixelBufferRef& buffer) {
    return QMProgramOutPixelBufferPermitsRec709Processing(buffer.get());
}
