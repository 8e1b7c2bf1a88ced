// The picture processing a take bakes into its frames, drawn in place into the frame that will be
// encoded: deinterlacing, preview geometry, the LUT (with its composite plate), preview guides and
// burn-in, each timed as its own stage.

#include "Effects/QMPerfScopedTimer.h"

#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <QMColorProcessing/Deinterlace/QMDeinterlacer.h>
#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>
#include <QMMedia/QMPixelFormat.h>
#include <QMMovieWriter/Effects/QMObjectMatteRecordingBuffers.h>
#include <QMMovieWriter/Writer/QMMovieWriter.h>
#include <QMObjectMatte/QMObjectMatteAdmission.h>
#include <QMObjectMatte/QMObjectMatteProcessor.h>

namespace {

bool previewGeometryEffects(const QMMovieWriterState& state) {
    return state.preview.enabled &&
           (state.preview.scale > 1.001 || state.preview.flipH || state.preview.flipV);
}

bool previewGuideEffects(const QMMovieWriterState& state) {
    return state.preview.enabled && (state.preview.gridMode >= 1 || state.preview.letterboxAspect > 0.001 ||
                                     state.preview.centerCross);
}

} // namespace

bool QMMovieWriter::hasPixelEffects() const {
    std::lock_guard lock(mutex_);
    return previewGeometryEffects(state_) || previewGuideEffects(state_) ||
           (lutBaker_ && lutBaker_->isEnabled()) || objectMatteProcessor_ != nullptr ||
           (deinterlacer_ && deinterlacer_->isEnabled()) || state_.burnInTimecode || state_.burnInSourceName;
}

bool QMMovieWriter::applyPixelEffectsLocked(const QMPixelBufferRef& frame, std::string_view timecodeText) {
    if (!frame) {
        return false;
    }
    if (deinterlacer_ && deinterlacer_->isEnabled()) {
        QMPerfScopedTimer timer("deinterlaceUS");
        if (!deinterlacer_->apply(frame.get())) {
            return false;
        }
    }
    if (previewGeometryEffects(state_)) {
        QMPerfScopedTimer timer("previewBakeUS");
        if (!QMBurnInRenderer::applyPreviewGeometry(frame.get(), state_.preview.scale, state_.preview.flipH,
                                                    state_.preview.flipV, state_.preview.metadataPinned,
                                                    state_.preview.metadataStrip)) {
            return false;
        }
    }
    if (lutBaker_ && lutBaker_->isEnabled()) {
        QMPerfScopedTimer timer("lutBakeUS");
        if (!lutBaker_->apply(frame)) {
            return false;
        }
    }
    if (previewGuideEffects(state_)) {
        QMPerfScopedTimer timer("previewGuideUS");
        if (!burnInRenderer_ ||
            !burnInRenderer_->drawPreviewGuides(frame.get(), state_.preview.gridMode,
                                                state_.preview.letterboxAspect, state_.preview.centerCross)) {
            return false;
        }
    }
    if (state_.burnInTimecode || state_.burnInSourceName) {
        QMPerfScopedTimer timer("burnInUS");
        const std::string timecode(timecodeText);
        if (!burnInRenderer_ ||
            !burnInRenderer_->drawBurnIn(frame.get(), timecode, state_.burnInSourceNameText,
                                         state_.burnInTimecode, state_.burnInSourceName)) {
            return false;
        }
    }
    return true;
}

bool QMMovieWriter::setCompositePlate(const QMPixelBufferRef& plate) {
    if (nativeLiveDelegateActive()) {
        return true;
    }
    std::lock_guard lock(mutex_);
    if (objectMatteProcessor_ && plate &&
        (plate->pixelFormat() != kQMPixelFormatBGRA ||
         !QMProgramOutPixelBufferPermitsRec709Processing(plate))) {
        state_.writerFailed = true;
        return false;
    }
    if (lutBaker_ && !lutBaker_->setCompositePlate(plate)) {
        state_.writerFailed = true;
        return false;
    }
    if (objectMatteProcessor_) {
        compositePlate_ = plate;
    }
    return true;
}
