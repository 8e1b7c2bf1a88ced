#include <QMSettings/Destination/VideoColorSpaceDisplayLabel.h>

namespace VideoColorSpaceDisplayLabel {

std::string displayLabel(VideoColorSpace space, const LocalizationLookup& localize) {
    switch (space.value()) {
    case VideoColorSpace::followInput:
        return localize(followInputLabelKey);
    case VideoColorSpace::rec709:
        return "Rec.709 (HD)";
    case VideoColorSpace::rec601SD:
        return "Rec.601 525 (SMPTE-C)";
    case VideoColorSpace::rec601SD625:
        return "Rec.601 625 (EBU Tech. 3213)";
    case VideoColorSpace::rec2020:
        return "Rec.2020 (UHD)";
    case VideoColorSpace::rec2020PQ:
        return "Rec.2020 PQ (HDR10)";
    case VideoColorSpace::rec2020HLG:
        return "Rec.2020 HLG";
    case VideoColorSpace::p3D65:
        return "P3 D65 (Cinema)";
    }
    return "Rec.709 (HD)";
}

} // namespace VideoColorSpaceDisplayLabel
