#include <QMSettings/Viewer/ProgramOutGeometryNotice.h>
#include <cstdio>
#include <vector>

std::string_view ProgramOutGeometryNotice::textKey() const {
    switch (kind_) {
    case Kind::applied:
        return "sdiout.geometry.applied";
    case Kind::viewerOnly:
        return "sdiout.geometry.viewer_only";
    case Kind::sourceNotProcessed:
        return "sdiout.geometry.source_not_processed";
    case Kind::hdrNotApplied:
        return "sdiout.geometry.hdr";
    case Kind::interlacedLimited:
        return "sdiout.geometry.interlaced";
    }
    return "sdiout.geometry.viewer_only";
}

namespace {

std::string lookUp(const ProgramOutNoticeLocalization& localization, std::string_view key) {
    return localization.lookup ? localization.lookup(key) : std::string(key);
}

std::string formattedScale(double scale) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", scale);
    return std::string(digits) + "\u00D7";
}

} // namespace

std::string ProgramOutGeometryNotice::text(const ProgramOutNoticeLocalization& localization) const {
    if (kind_ != Kind::applied || !transform_) {
        return lookUp(localization, textKey());
    }
    std::vector<std::string> parts;
    if (transform_->flipH) {
        parts.push_back(lookUp(localization, "overlay.flip_h"));
    }
    if (transform_->flipV) {
        parts.push_back(lookUp(localization, "overlay.flip_v"));
    }
    if (transform_->rotation != OverlayRotation::r0) {
        parts.push_back(transform_->rotation.displayLabel());
    }
    if (transform_->scale != 1.0) {
        parts.push_back(lookUp(localization, "overlay.scale") + " " + formattedScale(transform_->scale));
    }
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty()) {
            joined += " \u00B7 ";
        }
        joined += part;
    }
    if (!localization.format) {
        return std::string(textKey()) + " " + joined;
    }
    return localization.format(textKey(), {joined});
}
