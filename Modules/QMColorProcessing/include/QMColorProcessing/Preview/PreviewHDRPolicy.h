#pragma once
// The rules of HDR preview: whether the user wants it, whether an HDR-encoded frame may skip the
// SDR effect path, and when the SDR fallback may draw while the display layer catches up.

#include <QMColorProcessing/Preview/PreviewParams.h>
#include <QMFoundation/QMUserDefaults.h>
#include <QMMediaTypes/VideoColorSpace.h>
#include <string_view>

// The user's wish for HDR (EDR) preview of exact PQ/HLG sources: a Boolean under "QMHDREDRPreview"
// in user defaults, on when nothing is stored. The monitor-assist tab's toggle binds to the same
// key and default. Reads only; any thread (the store is safe for concurrent use).
struct PreviewHDRPreference {
    static constexpr std::string_view key = "QMHDREDRPreview";
    static constexpr bool defaultEnabled = true;

    PreviewHDRPreference() = delete;

    // The store's Boolean reading of the key when it holds any value there (a stored number or
    // text is read as user defaults read it), otherwise defaultEnabled.
    static bool enabled(const QMUserDefaults& defaults);
};

// Whether an HDR-encoded frame may go to the display without the SDR effect path: true exactly
// when every preview effect is inert (LUT, CDL, composite and key, monitor assist, mask). Reads
// only lutEnabled, lutStrength, cdl.enabled, cdl.strengthInv, composite.mode,
// composite.keyEnabled, monitorAssist.mode and mask.enabled. Pure; any thread.
struct PreviewHDREncodedPathAdmission {
    PreviewHDREncodedPathAdmission() = delete;

    static bool admits(bool lutEnabled, float lutStrength, const PreviewCDLParams& cdl,
                       const PreviewCompositeParams& composite,
                       const PreviewMonitorAssistParams& monitorAssist, const PreviewMaskParams& mask);
};

// Whether the preview may draw a frame through its SDR fallback while it wants HDR but its display
// layer is still in the SDR state: only when no HDR layer request is outstanding, the layer is
// applied as exact Rec.709 SDR, and HDR is wanted. Pure; any thread.
struct PreviewHDRLayerRetryAdmission {
    PreviewHDRLayerRetryAdmission() = delete;

    static bool canRenderSDRFallback(bool wantsHDR, bool requestPending, bool appliedHDR,
                                     VideoColorSpace appliedColorSpace, bool exactLayer);
};
