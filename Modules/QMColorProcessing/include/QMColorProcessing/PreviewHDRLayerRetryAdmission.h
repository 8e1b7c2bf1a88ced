#pragma once
// Whether the preview may draw a frame through its SDR fallback while it wants HDR but its display
// layer is still in the SDR state: only when no HDR layer request is outstanding, the layer is
// applied as exact Rec.709 SDR, and HDR is wanted. Pure; any thread.

#include <QMMediaTypes/VideoColorSpace.h>

struct PreviewHDRLayerRetryAdmission {
    PreviewHDRLayerRetryAdmission() = delete;

    static bool canRenderSDRFallback(bool wantsHDR, bool requestPending, bool appliedHDR,
                                     VideoColorSpace appliedColorSpace, bool exactLayer);
};
