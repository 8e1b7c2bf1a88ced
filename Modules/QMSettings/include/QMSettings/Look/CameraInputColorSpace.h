#pragma once
// The camera encoding a source arrives in: Rec.709 video or one of six camera log encodings with
// their wide gamuts, each linked to its published ACES input transform per ACES version. Coded in
// JSON as its raw value text (the case name); the labels are plain texts, not localisation keys.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Look/ACESSystemVersion.h>
#include <QMSettings/Look/ACESTransformReference.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class CameraInputColorSpace {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        rec709,
        arriLogC3,
        arriLogC4,
        sonySLog3,
        redLog3G10,
        panasonicVLog,
        canonLog3,
    };

    // The raw-file web host in front of the two pinned transform source paths.
    static constexpr std::string_view acesTransformSourceHost = "https://raw.githubusercontent.com";
    // The pinned revisions of the ACES 1.3 CTL sources and the ACES 2.0 CLF sources.
    static constexpr std::string_view aces13TransformSourcePath =
        "/ampas/aces-core/1256fee50ee35548c6eab8eca854ff3349008489/transforms/ctl/csc/";
    static constexpr std::string_view aces20TransformSourcePath =
        "/AcademySoftwareFoundation/OpenColorIO-Config-ACES/97a47181b52a051518163e2a7a8c29f6c7ab8da7/"
        "opencolorio_config_aces/clf/transforms/";

    constexpr CameraInputColorSpace(Value value) : value_(value) {}

    // Exact, case-sensitive match of the seven raw values; anything else gives none.
    static std::optional<CameraInputColorSpace> fromRawValue(std::string_view rawValue);

    static constexpr std::array<CameraInputColorSpace, 7> allCases() {
        return {rec709, arriLogC3, arriLogC4, sonySLog3, redLog3G10, panasonicVLog, canonLog3};
    }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // "Rec.709 (video)", "ARRI LogC3 / AWG3" and so on.
    std::string_view displayLabel() const;
    // Every case but rec709.
    bool isLogOrWideGamut() const { return value_ != rec709; }

    // The published input transform of this encoding for the ACES version: none for ACES 1.0, for
    // rec709, and for an encoding with no transform of that version (arriLogC4 under ACES 1.3).
    std::optional<ACESTransformReference> acesInputTransformReference(ACESSystemVersion version) const;
    // The identifier of the ACES 1.3 transform, else of the ACES 2.0 one, else the empty text.
    std::string acesInputTransformId() const;
    // What an operator must check; becomes the reference's description.
    std::string_view acesInputTransformAssumptions() const;

    enum class DecodeError { notAText, unknownRawValue };

    friend constexpr bool operator==(CameraInputColorSpace, CameraInputColorSpace) = default;

private:
    Value value_;
};

template <> struct std::hash<CameraInputColorSpace> {
    std::size_t operator()(CameraInputColorSpace space) const noexcept {
        return std::hash<std::string_view>{}(space.rawValue());
    }
};
