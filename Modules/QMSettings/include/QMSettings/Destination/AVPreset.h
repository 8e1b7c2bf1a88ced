#pragma once
// The codec a recording destination records with: its codec family, codec code, container, the
// approximate data rate the disk guard estimates from, and the answers to "can this machine encode
// DNx / AVC-Intra at all". The saved destination stores the raw value text; the raw value is also
// the preset's id and its (unlocalised) display name.
// A plain value: copy it freely; every member may be called from any thread. dnxEncoderAvailable()
// probes the codec library once per process under a once-only initialisation.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct AVPresetCases {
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
};

class AVPreset : public QMRawValueEnum<AVPreset, AVPresetCases> {
public:
    // Implicit so that `AVPreset preset = AVPreset::proRes422;` reads like the enumeration.
    using QMRawValueEnum::QMRawValueEnum;

    // One row per case: the raw value ("ProRes 422 HQ" and so on, matched exactly), codec family,
    // codec code, container, megabytes per second of a 1080p recording, nominal DNx Mbit/s.
    struct Row {
        Value value;
        std::string_view rawValue;
        std::string_view codecFamily;
        std::string_view avCodecString;
        std::string_view fileExtension;
        double approxMBps1080p;
        std::int32_t dnxReferenceMbps;
    };
    static constexpr Row rawValues[] = {
        {proResProxy, "ProRes 422 Proxy", "ProRes", "apco", "mov", 6, 0},
        {proResLT, "ProRes 422 LT", "ProRes", "apcs", "mov", 13, 0},
        {proRes422, "ProRes 422", "ProRes", "apcn", "mov", 18, 0},
        {proRes422HQ, "ProRes 422 HQ", "ProRes", "apch", "mov", 28, 0},
        {proRes4444, "ProRes 4444", "ProRes", "ap4h", "mov", 42, 0},
        {h264High, "H.264 High", "H.264", "avc1", "mp4", 2.5, 0},
        {h264Medium, "H.264 Medium", "H.264", "avc1", "mp4", 1.5, 0},
        {hevcHigh, "HEVC (H.265)", "HEVC", "hvc1", "mp4", 1.8, 0},
        {dnxHR_LB, "DNxHR LB", "DNxHR", "AVdn", "mov", 4.5, 36},
        {dnxHR_SQ, "DNxHR SQ", "DNxHR", "AVdn", "mov", 9.4, 75},
        {dnxHR_HQ, "DNxHR HQ", "DNxHR", "AVdn", "mov", 14.4, 115},
        {dnxHR_HQX, "DNxHR HQX", "DNxHR", "AVdn", "mov", 21.9, 175},
        {dnxHR_444, "DNxHR 444", "DNxHR", "AVdn", "mov", 43.8, 350},
        {dnxHD_36, "DNxHD 36", "DNxHD", "AVdn", "mov", 4.5, 36},
        {dnxHD_145, "DNxHD 145", "DNxHD", "AVdn", "mov", 15, 120},
        {dnxHD_220, "DNxHD 220", "DNxHD", "AVdn", "mov", 23.1, 185},
        {proRes4444XQ, "ProRes 4444 XQ", "ProRes", "ap4x", "mov", 60, 0},
        {uncompressed10Bit422, "Uncompressed 10-bit 4:2:2", "Uncompressed", "v210", "mov", 158, 0},
        {uncompressed8Bit422, "Uncompressed 8-bit 4:2:2", "Uncompressed", "2vuy", "mov", 118.5, 0},
        {avcIntra50, "AVC-Intra Class 50", "AVC-Intra 50", "AVCI", "mov", 6.25, 0},
        {avcIntra100, "AVC-Intra Class 100", "AVC-Intra 100", "AVCI", "mov", 12.5, 0},
        {avcIntra200, "AVC-Intra Class 200", "AVC-Intra 200", "AVCI", "mov", 25, 0},
    };

    std::string_view id() const { return rawValue(); }
    // Shown unchanged, not localised.
    std::string_view displayName() const { return rawValue(); }

    // "ProRes", "H.264", "HEVC", "DNxHR", "DNxHD", "Uncompressed", "AVC-Intra 50" / "100" / "200".
    std::string_view codecFamily() const { return row().codecFamily; }
    // The codec code: a ProRes, H.264 or HEVC codec type, "AVdn" for every DNx preset, "v210" and
    // "2vuy" for the uncompressed presets, "AVCI" for the AVC-Intra presets (resolved per signal by
    // resolvedCodecFourCC).
    std::string_view avCodecString() const { return row().avCodecString; }
    // The preset's own container: "mp4" for the H.264 and HEVC presets, "mov" for the others.
    std::string_view fileExtension() const { return row().fileExtension; }
    // Approximate megabytes per second of a 1080p recording.
    double approxMBps1080p() const { return row().approxMBps1080p; }
    // Nominal DNx data rate in Mbit/s; 0 for every preset that is not DNx.
    std::int32_t dnxReferenceMbps() const { return row().dnxReferenceMbps; }

    bool isDNx() const { return avCodecString() == "AVdn"; }
    bool isUncompressed422() const {
        return value() == uncompressed10Bit422 || value() == uncompressed8Bit422;
    }
    bool isAVCIntra() const {
        return value() == avcIntra50 || value() == avcIntra100 || value() == avcIntra200;
    }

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
};
static_assert(AVPreset::hasDistinctRows());
