#include <QMSettings/Capture/ObservedFormatLabel.h>
#include <QMSettings/Viewer/OverlayOutputPolicy.h>
#include <RulesCore/qm_core_output_rules.h>
#include <cstdint>

namespace OverlayOutputPolicy {

namespace {

bool isProcessedBackend(SourceBackend backend) {
    return backend == SourceBackend::deckLink || backend == SourceBackend::aja;
}

// The output processor applies the same admission, so the notice must agree with it.
bool interlacedRefuses(const OverlayOutputTransform& transform, std::string_view observedFormatLabel) {
    const auto parts = ObservedFormatLabel::parts(observedFormatLabel);
    if (!parts || parts->scan != "i") {
        return false;
    }
    constexpr std::int32_t interlacedScan = 2;
    const auto quarterTurns = static_cast<std::uint32_t>(transform.rotation.rawValue() / 90);
    const QMCoreOutputGeometryAdmission admission =
        qm_core_output_geometry_admission(quarterTurns, interlacedScan, transform.scale);
    return admission.rotationAdmitted == 0 || admission.scaleAdmitted == 0;
}

} // namespace

std::optional<ProgramOutGeometryNotice> notice(const OverlayOutputTransform& transform, SourceBackend backend,
                                               bool processedOutput, bool signalIsHDR,
                                               std::string_view observedFormatLabel) {
    if (transform.isIdentity()) {
        return std::nullopt;
    }
    if (!isProcessedBackend(backend)) {
        return ProgramOutGeometryNotice::sourceNotProcessed();
    }
    if (signalIsHDR) {
        return ProgramOutGeometryNotice::hdrNotApplied();
    }
    if (interlacedRefuses(transform, observedFormatLabel)) {
        return ProgramOutGeometryNotice::interlacedLimited();
    }
    if (processedOutput) {
        return ProgramOutGeometryNotice::applied(transform);
    }
    return ProgramOutGeometryNotice::viewerOnly();
}

std::optional<ProgramOutTallyNotice> tallyNotice(bool enabled, SourceBackend backend, bool processedOutput,
                                                 bool signalIsHDR) {
    if (!enabled) {
        return std::nullopt;
    }
    if (!isProcessedBackend(backend)) {
        return ProgramOutTallyNotice::sourceNotProcessed;
    }
    if (signalIsHDR) {
        return ProgramOutTallyNotice::hdrNotProcessed;
    }
    if (processedOutput) {
        return std::nullopt;
    }
    return ProgramOutTallyNotice::processedOutputOff;
}

} // namespace OverlayOutputPolicy
