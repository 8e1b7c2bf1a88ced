#include <QMColorProcessing/Preview/PreviewHDRPolicy.h>
#include <cmath>

bool PreviewHDRPreference::enabled(const QMUserDefaults& defaults) {
    if (!defaults.objectForKey(key)) {
        return defaultEnabled;
    }
    return defaults.boolForKey(key);
}

bool PreviewHDREncodedPathAdmission::admits(bool lutEnabled, float lutStrength, const PreviewCDLParams& cdl,
                                            const PreviewCompositeParams& composite,
                                            const PreviewMonitorAssistParams& monitorAssist,
                                            const PreviewMaskParams& mask) {
    const bool lutInert = !lutEnabled || (std::isfinite(lutStrength) && lutStrength <= 0);
    // A CDL whose switch or amount cannot be read is treated as active.
    const bool cdlInert = std::isfinite(cdl.enabled) &&
                          (cdl.enabled < 0.5f || (std::isfinite(cdl.strengthInv) && cdl.strengthInv >= 1.0f));
    return lutInert && cdlInert && composite.mode == 0 && composite.keyEnabled == 0 &&
           monitorAssist.mode == 0 && mask.enabled == 0;
}

bool PreviewHDRLayerRetryAdmission::canRenderSDRFallback(bool wantsHDR, bool requestPending, bool appliedHDR,
                                                         VideoColorSpace appliedColorSpace, bool exactLayer) {
    return wantsHDR && !requestPending && !appliedHDR && appliedColorSpace == VideoColorSpace::rec709 &&
           exactLayer;
}
