#include <QMColorProcessing/PreviewHDRLayerRetryAdmission.h>

bool PreviewHDRLayerRetryAdmission::canRenderSDRFallback(bool wantsHDR, bool requestPending, bool appliedHDR,
                                                         VideoColorSpace appliedColorSpace, bool exactLayer) {
    return wantsHDR && !requestPending && !appliedHDR && appliedColorSpace == VideoColorSpace::rec709 &&
           exactLayer;
}
