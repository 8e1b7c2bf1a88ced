#include <QMMedia/QMColorSpace.h>

namespace {

constexpr std::string_view kKnownNames[] = {
    kQMColorSpaceITUR_709,           kQMColorSpaceITUR_709_PQ,  kQMColorSpaceITUR_709_HLG,
    kQMColorSpaceCoreMedia709,       kQMColorSpaceITUR_2020,    kQMColorSpaceITUR_2020_sRGBGamma,
    kQMColorSpaceLinearITUR_2020,    kQMColorSpaceITUR_2100_PQ, kQMColorSpaceITUR_2100_HLG,
    kQMColorSpaceDisplayP3,          kQMColorSpaceDisplayP3_PQ, kQMColorSpaceDisplayP3_HLG,
    kQMColorSpaceLinearDisplayP3,    kQMColorSpaceSRGB,         kQMColorSpaceLinearSRGB,
    kQMColorSpaceExtendedLinearSRGB,
};

} // namespace

bool QMColorSpace::isKnownName(std::string_view name) {
    for (std::string_view known : kKnownNames) {
        if (known == name) {
            return true;
        }
    }
    return false;
}

std::optional<QMColorSpace> QMColorSpace::withName(std::string_view name) {
    if (!isKnownName(name)) {
        return std::nullopt;
    }
    return QMColorSpace(std::string(name));
}
