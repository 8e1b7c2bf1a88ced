#pragma once
// What will happen to a source's overlay geometry on program output, as the program-out tab tells
// the operator. A plain value: copy it freely; any thread (text runs the lookups on the caller's
// thread).

#include <QMSettings/Viewer/OverlayOutputTransform.h>
#include <QMSettings/Viewer/ProgramOutNoticeLocalization.h>
#include <optional>
#include <string>
#include <string_view>

class ProgramOutGeometryNotice {
public:
    // Declaration order.
    enum class Kind {
        // The geometry is applied to program output.
        applied,
        // Processed program output is off: the geometry shows in the viewer only.
        viewerOnly,
        // The source's backend is not processed for program output.
        sourceNotProcessed,
        // The program-out signal is HDR and passes unprocessed.
        hdrNotApplied,
        // The signal is interlaced and the rotation or scale cannot be applied to it.
        interlacedLimited,
    };

    static ProgramOutGeometryNotice applied(OverlayOutputTransform transform) {
        return ProgramOutGeometryNotice(Kind::applied, transform);
    }
    static ProgramOutGeometryNotice viewerOnly() { return ProgramOutGeometryNotice(Kind::viewerOnly); }
    static ProgramOutGeometryNotice sourceNotProcessed() {
        return ProgramOutGeometryNotice(Kind::sourceNotProcessed);
    }
    static ProgramOutGeometryNotice hdrNotApplied() { return ProgramOutGeometryNotice(Kind::hdrNotApplied); }
    static ProgramOutGeometryNotice interlacedLimited() {
        return ProgramOutGeometryNotice(Kind::interlacedLimited);
    }

    Kind kind() const { return kind_; }
    // Set for applied only.
    const std::optional<OverlayOutputTransform>& transform() const { return transform_; }

    // "sdiout.geometry.applied", ".viewer_only", ".source_not_processed", ".hdr", ".interlaced".
    std::string_view textKey() const;
    // applied: the transform's parts joined with " · " as the single argument of its format.
    std::string text(const ProgramOutNoticeLocalization& localization) const;
    // Every case but applied limits the output.
    bool limitsOutput() const { return kind_ != Kind::applied; }

    friend bool operator==(const ProgramOutGeometryNotice&, const ProgramOutGeometryNotice&) = default;

private:
    explicit ProgramOutGeometryNotice(Kind kind,
                                      std::optional<OverlayOutputTransform> transform = std::nullopt)
        : kind_(kind), transform_(transform) {}

    Kind kind_;
    std::optional<OverlayOutputTransform> transform_;
};
