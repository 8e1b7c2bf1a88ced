#pragma once
// The colour space a source, a destination or a scope works in. Stored in configurations and user
// defaults by its raw value (the case name, case-sensitive), shown in pickers by its stable label,
// and the source of the scopes' gamut, transfer and reference geometry.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VideoColorSpaceScopeMeasurementSelection;

class VideoColorSpace {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        followInput,
        rec709,
        rec601SD,
        rec601SD625,
        rec2020,
        rec2020PQ,
        rec2020HLG,
        p3D65,
    };

    // CIE 1931 chromaticity of one primary.
    struct ChromaticityXY {
        double x;
        double y;
        friend constexpr bool operator==(const ChromaticityXY&, const ChromaticityXY&) = default;
    };
    struct PrimariesXY {
        ChromaticityXY red;
        ChromaticityXY green;
        ChromaticityXY blue;
        friend constexpr bool operator==(const PrimariesXY&, const PrimariesXY&) = default;
    };
    // Luma weights and the divisors that scale Cr and Cb.
    struct LumaCoeffs {
        double kr;
        double kg;
        double kb;
        double crDiv;
        double cbDiv;
        friend constexpr bool operator==(const LumaCoeffs&, const LumaCoeffs&) = default;
    };

    // The user-defaults key under which the caller records that the scope migration ran.
    static constexpr std::string_view scopeMeasurementFollowInputMigrationKey =
        "QMMonitoringColorSpaceFollowInputMigrated";

    // Implicit so that `VideoColorSpace space = VideoColorSpace::rec709;` reads like the enumeration.
    constexpr VideoColorSpace(Value value) : value_(value) {}

    // The case whose raw value is exactly the text; none otherwise (so "Rec709" is none).
    // This is also the decoding of a stored value; rawValue() is its encoding.
    static std::optional<VideoColorSpace> fromRawValue(std::string_view rawValue);

    static constexpr std::array<VideoColorSpace, 8> allCases() {
        return {followInput, rec709, rec601SD, rec601SD625, rec2020, rec2020PQ, rec2020HLG, p3D65};
    }
    // The scopes' picker: every case but followInput.
    static std::vector<VideoColorSpace> monitoringSelectableCases();
    // The destination editor's picker: every case but rec601SD625.
    static std::vector<VideoColorSpace> recordingSelectableCases();

    constexpr Value value() const { return value_; }
    // The case name, as stored.
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }

    // Fixed English texts, not localisation keys.
    std::string_view stableLabel() const;
    std::string_view gamutLabel() const;
    // Codes for the scope kernels. Gamut: 0 Rec.709, 1 Rec.2020, 2 P3 D65, 3 SMPTE C, 4 EBU 3213.
    // Transfer: 0 SDR, 1 PQ, 2 HLG, 3 P3 D65.
    std::int32_t scopeGamut() const;
    std::int32_t scopeTransfer() const;
    PrimariesXY primariesXY() const;
    LumaCoeffs lumaCoeffs() const;

    // followInput measures as rec709; every other case is itself.
    VideoColorSpace normalizedForMonitoring() const;

    // The stored case, or followInput when nothing or an unrecognised text is stored.
    static VideoColorSpace scopeMeasurementSelection(std::optional<std::string_view> storedRawValue);
    // The once-per-user migration: until it is marked, a stored "rec709" reads as followInput and is
    // to be rewritten as "followInput". Only computes; the caller reads and writes user defaults.
    static VideoColorSpaceScopeMeasurementSelection
    scopeMeasurementSelection(std::optional<std::string_view> storedRawValue, bool migrationMarked);

    friend constexpr bool operator==(VideoColorSpace, VideoColorSpace) = default;

private:
    Value value_;
};

struct VideoColorSpaceScopeMeasurementSelection {
    VideoColorSpace selection;
    // The raw value the caller is to store in place of the stored one; none to leave it alone.
    std::optional<std::string> rewriteStoredRawValue;
    // The caller is to set the migration mark (always the negation of migrationMarked).
    bool markMigration;

    friend bool operator==(const VideoColorSpaceScopeMeasurementSelection&,
                           const VideoColorSpaceScopeMeasurementSelection&) = default;
};

template <> struct std::hash<VideoColorSpace> {
    std::size_t operator()(VideoColorSpace space) const noexcept {
        return std::hash<std::int32_t>{}(space.value());
    }
};
