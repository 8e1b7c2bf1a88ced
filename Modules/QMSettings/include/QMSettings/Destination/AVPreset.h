#pragma once
// The codec a recording destination records with: its codec family, codec code, container, the
// approximate data rate the disk guard estimates from, and the answers to "can this machine encode
// DNx / AVC-Intra at all". The saved destination stores the raw value text; the raw value is also
// the preset's id and its (unlocalised) display name.
// A plain value: copy it freely; every member may be called from any thread. dnxEncoderAvailable()
// probes the codec library once per process under a once-only initialisation.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class AVPreset {
public:
    // Declaration order is the order of allCases() and of the destination editor's list.
    enum Value : std::int32_t {
        proResProxy,
        proResLT,
        proRes422,
        proRes422HQ,
        proRes4444,
        h264High,
        h264Medium,
        hevcHigh,
        dnxHR_LB,
        dnxHR_SQ,
        dnxHR_HQ,
        dnxHR_HQX,
        dnxHR_444,
        dnxHD_36,
        dnxHD_145,
        dnxHD_220,
        proRes4444XQ,
        uncompressed10Bit422,
        uncompressed8Bit422,
        avcIntra50,
        avcIntra100,
        avcIntra200,
    };

    // Implicit so that `AVPreset preset = AVPreset::proRes422;` reads like the enumeration.
    constexpr AVPreset(Value value) : value_(value) {}

    // Exact, case-sensitive match of the 22 raw values; anything else gives none.
    static std::optional<AVPreset> fromRawValue(std::string_view rawValue);

    static constexpr std::array<AVPreset, 22> allCases() {
        return {proResProxy,         proResLT,   proRes422,   proRes422HQ, proRes4444,   h264High,
                h264Medium,          hevcHigh,   dnxHR_LB,    dnxHR_SQ,    dnxHR_HQ,     dnxHR_HQX,
                dnxHR_444,           dnxHD_36,   dnxHD_145,   dnxHD_220,   proRes4444XQ, uncompressed10Bit422,
                uncompressed8Bit422, avcIntra50, avcIntra100, avcIntra200};
    }

    constexpr Value value() const { return value_; }
    // "ProRes 422 HQ" and so on.
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // Shown unchanged, not localised.
    std::string_view displayName() const { return rawValue(); }

    // "ProRes", "H.264", "HEVC", "DNxHR", "DNxHD", "Uncompressed", "AVC-Intra 50" / "100" / "200".
    std::string_view codecFamily() const;
    // The codec code: a ProRes, H.264 or HEVC codec type, "AVdn" for every DNx preset, "v210" and
    // "2vuy" for the uncompressed presets, "AVCI" for the AVC-Intra presets (resolved per signal by
    // resolvedCodecFourCC).
    std::string_view avCodecString() const;
    // The preset's own container: "mp4" for the H.264 and HEVC presets, "mov" for the others.
    std::string_view fileExtension() const;
    // Approximate megabytes per second of a 1080p recording.
    double approxMBps1080p() const;
    // Nominal DNx data rate in Mbit/s; 0 for every preset that is not DNx.
    std::int32_t dnxReferenceMbps() const;

    bool isDNx() const { return avCodecString() == "AVdn"; }
    bool isUncompressed422() const { return value_ == uncompressed10Bit422 || value_ == uncompressed8Bit422; }
    bool isAVCIntra() const { return value_ == avcIntra50 || value_ == avcIntra100 || value_ == avcIntra200; }

    // The four-character code a take records with. Presets other than AVC-Intra give their
    // avCodecString whatever the signal; AVC-Intra resolves to "ai5", "ai1" or "ai2" plus a raster,
    // scan and rate character, or none when the class cannot record the signal. framesPerSecond is
    // the frame rate (25 for 1080i50).
    std::optional<std::string> resolvedCodecFourCC(std::int64_t width, std::int64_t height,
                                                   double framesPerSecond, bool interlaced) const;

    // Whether this machine can encode DNx: probed on first read, then the cached answer for the life
    // of the process (an encoder installed later is seen at the next launch).
    static bool dnxEncoderAvailable();
    // Whether this machine can encode the AVC-Intra classes; asked again on every read.
    static bool avcIntraEncoderAvailable();

    friend constexpr bool operator==(AVPreset, AVPreset) = default;

private:
    Value value_;
};

template <> struct std::hash<AVPreset> {
    std::size_t operator()(AVPreset preset) const noexcept {
        return std::hash<std::string_view>{}(preset.rawValue());
    }
};
