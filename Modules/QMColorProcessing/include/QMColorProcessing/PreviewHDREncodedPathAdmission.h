#pragma once
// Whether an HDR-encoded frame may go to the display without the SDR effect path: true exactly
// when every preview effect is inert (LUT, CDL, composite and key, monitor assist, mask). Reads
// only lutEnabled, lutStrength, cdl.enabled, cdl.strengthInv, composite.mode,
// composite.keyEnabled, monitorAssist.mode and mask.enabled. Pure; any thread.

#include <QMColorProcessing/PreviewParams.h>

struct PreviewHDREncodedPathAdmission {
    PreviewHDREncodedPathAdmission() = delete;

    static bool admits(bool lutEnabled, float lutStrength, const PreviewCDLParams& cdl,
                       const PreviewCompositeParams& composite,
                       const PreviewMonitorAssistParams& monitorAssist, const PreviewMaskParams& mask);
};
