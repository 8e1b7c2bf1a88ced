// The token that explains why a host frame was refused on an AJA output.

#include "Signal/ReceiptFacts.h"

#include <RulesCore/qm_core_aja_signal.h>

using namespace qm_core_detail;

namespace {

enum class Next { defaultCheck, byAdmission, token };

struct Step {
    Next next = Next::defaultCheck;
    std::uint32_t token = 0;
};

// Register colour: refuse the declaration when it is turned off or unauthorised, else go on.
Step refuseRegisterDeclaration(const QMCoreSignalReceipt& r) {
    if (r.registerDeclaration == kRegisterDeclarationOff) {
        return {Next::token, QM_CORE_SIGNAL_TOKEN_REGISTER_DECLARATION_DISABLED};
    }
    if (carriesConfirmedRegisterColour(r)) {
        return {Next::token, QM_CORE_SIGNAL_TOKEN_REGISTER_DECLARATION_UNAUTHORIZED};
    }
    return {Next::defaultCheck, 0};
}

Step judgeRegisterColour(const QMCoreSignalReceipt& r) {
    const std::uint32_t e = r.effectiveProvenance;
    const std::uint32_t d = r.declarationProvenance;
    const bool off = r.registerDeclaration == kRegisterDeclarationOff;
    if (isProcessedOutput(r) && isSound(r) && effectiveIsRec709Sdr(r) &&
        (r.frameExact != 0 || d == kProvenanceOperatorDefault)) {
        return {Next::defaultCheck, 0};
    }
    if (!isSound(r)) {
        return refuseRegisterDeclaration(r);
    }
    if (d == kProvenanceOperatorDefault) {
        if (e == kProvenanceOperatorDefault) {
            return off ? Step{Next::token, QM_CORE_SIGNAL_TOKEN_REGISTER_DECLARATION_DISABLED}
                       : Step{Next::defaultCheck, 0};
        }
        if (e == kProvenanceProcessedRec709) {
            if (off) {
                return {Next::token, QM_CORE_SIGNAL_TOKEN_REGISTER_DECLARATION_DISABLED};
            }
            return r.pixelDisposition == kDispositionProcessed ? Step{Next::defaultCheck, 0}
                                                               : refuseRegisterDeclaration(r);
        }
        return refuseRegisterDeclaration(r);
    }
    if (d == kProvenanceOperatorInterpretation) {
        if (e == kProvenanceOperatorInterpretation || isProcessedOutput(r)) {
            return {Next::byAdmission, 0};
        }
        return refuseRegisterDeclaration(r);
    }
    return refuseRegisterDeclaration(r);
}

std::uint32_t tokenByAdmission(const QMCoreSignalReceipt& r, std::uint32_t admission, bool defaultDeclared,
                               std::int64_t width, std::int64_t height) {
    if (admission == QM_CORE_AJA_HOST_SOURCE_NOT_REC709_SDR ||
        admission == QM_CORE_AJA_HOST_EFFECTIVE_NOT_REC709_SDR) {
        if (defaultDeclared && width > 0 && height > 0 && isSd601Colorimetry(r.effectiveColorimetry) &&
            !isSdRaster(width, height)) {
            return isSd601Colorimetry(r.sourceColorimetry)
                       ? QM_CORE_SIGNAL_TOKEN_COLORSPACE_RASTER_MISMATCH
                       : QM_CORE_SIGNAL_TOKEN_DEFAULT_COLORSPACE_RASTER_MISMATCH;
        }
        return QM_CORE_AJA_TOKEN_COLORSPACE_UNSUPPORTED;
    }
    return r.valid != 0 && isHdrTransfer(r.effectiveTransfer) ? QM_CORE_AJA_TOKEN_HDR_UNSUPPORTED
                                                              : QM_CORE_AJA_TOKEN_SIGNAL_PROOF_FAILED;
}

} // namespace

extern "C" uint32_t qm_core_aja_host_failure_token(const QMCoreSignalReceipt* receipt,
                                                   qm_core_bool applicable, uint32_t admission, int64_t width,
                                                   int64_t height) {
    if (applicable == 0) {
        return admission == QM_CORE_AJA_HOST_SOURCE_NOT_REC709_SDR ||
                       admission == QM_CORE_AJA_HOST_EFFECTIVE_NOT_REC709_SDR
                   ? QM_CORE_AJA_TOKEN_COLORSPACE_UNSUPPORTED
                   : QM_CORE_AJA_TOKEN_SIGNAL_PROOF_FAILED;
    }
    const QMCoreSignalReceipt r = normalisedOrEmpty(receipt);
    Step step;
    if (carriesRegisterColour(r)) {
        step = judgeRegisterColour(r);
    }
    if (step.next == Next::token) {
        return step.token;
    }
    bool defaultDeclared = false;
    if (step.next == Next::defaultCheck) {
        const bool byDefault = r.declarationProvenance == kProvenanceOperatorDefault;
        if (byDefault && isHdrTransfer(r.effectiveTransfer) &&
            r.effectiveColorimetry != kColorimetryRec2020) {
            return QM_CORE_AJA_TOKEN_COLORSPACE_CONFLICT;
        }
        defaultDeclared = byDefault;
    }
    return tokenByAdmission(r, admission, defaultDeclared, width, height);
}
