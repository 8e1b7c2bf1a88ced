#pragma once
// A colour space object as image buffers carry it: identified by a system name, or unnamed (one
// that came from profile data the system has no name for). Made only from names this platform
// knows, so a name read back from a buffer is always one of the constants below.
// A plain value: copy it freely; any thread.

#include <optional>
#include <string>
#include <string_view>

// System colour space names. Compare names with these constants, never with literals.
inline constexpr std::string_view kQMColorSpaceITUR_709 = "ITUR_709";
inline constexpr std::string_view kQMColorSpaceITUR_709_PQ = "ITUR_709_PQ";
inline constexpr std::string_view kQMColorSpaceITUR_709_HLG = "ITUR_709_HLG";
inline constexpr std::string_view kQMColorSpaceCoreMedia709 = "CoreMedia709";
inline constexpr std::string_view kQMColorSpaceITUR_2020 = "ITUR_2020";
inline constexpr std::string_view kQMColorSpaceITUR_2020_sRGBGamma = "ITUR_2020_sRGBGamma";
inline constexpr std::string_view kQMColorSpaceLinearITUR_2020 = "LinearITUR_2020";
inline constexpr std::string_view kQMColorSpaceITUR_2100_PQ = "ITUR_2100_PQ";
inline constexpr std::string_view kQMColorSpaceITUR_2100_HLG = "ITUR_2100_HLG";
inline constexpr std::string_view kQMColorSpaceDisplayP3 = "DisplayP3";
inline constexpr std::string_view kQMColorSpaceDisplayP3_PQ = "DisplayP3_PQ";
inline constexpr std::string_view kQMColorSpaceDisplayP3_HLG = "DisplayP3_HLG";
inline constexpr std::string_view kQMColorSpaceLinearDisplayP3 = "LinearDisplayP3";
inline constexpr std::string_view kQMColorSpaceSRGB = "sRGB";
inline constexpr std::string_view kQMColorSpaceLinearSRGB = "LinearSRGB";
inline constexpr std::string_view kQMColorSpaceExtendedLinearSRGB = "ExtendedLinearSRGB";

class QMColorSpace {
public:
    // The colour space of a system name; none for a name this platform does not know.
    static std::optional<QMColorSpace> withName(std::string_view name);
    // A colour space without a system name.
    static QMColorSpace unnamed() { return QMColorSpace(std::nullopt); }

    // Whether the platform knows the name.
    static bool isKnownName(std::string_view name);

    const std::optional<std::string>& name() const { return name_; }

    friend bool operator==(const QMColorSpace&, const QMColorSpace&) = default;

private:
    explicit QMColorSpace(std::optional<std::string> name) : name_(std::move(name)) {}

    std::optional<std::string> name_;
};
