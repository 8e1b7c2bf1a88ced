#pragma once
// The video encoders this machine's codec library can run, read from FFmpeg's encoder registry.
// Settings ask it whether a codec family can be recorded at all (a DNx encoder, an AVC-Intra
// capable H.264 encoder) before offering or starting a recording with it.
// Nothing here is cached: every call reads the registry again (the registry itself is fixed for the
// life of the process), so callers that want one answer per process cache it themselves.
// Free functions without state; any thread.

#include <string>
#include <string_view>
#include <vector>

// One registered video encoder.
struct QMCodecVideoEncoder {
    // The registry name that selects the encoder ("dnxhd", "libx264").
    std::string name;
    // The encoder's descriptive name ("VC3/DNxHD"); its registry name when it has none.
    std::string displayName;

    friend bool operator==(const QMCodecVideoEncoder&, const QMCodecVideoEncoder&) = default;
};

// Registry names of the encoders that the recording settings ask about.
namespace QMCodecEncoderName {
inline constexpr std::string_view dnxhd = "dnxhd";
inline constexpr std::string_view proResKostya = "prores_ks";
inline constexpr std::string_view proResAnatoliy = "prores_aw";
inline constexpr std::string_view x264 = "libx264";
inline constexpr std::string_view x265 = "libx265";
inline constexpr std::string_view v210 = "v210";
} // namespace QMCodecEncoderName

// Every video encoder of the registry, in registry order.
std::vector<QMCodecVideoEncoder> QMCodecVideoEncoders();

// Whether an encoder of any media type is registered under exactly this name.
bool QMCodecEncoderIsAvailable(std::string_view name);

// Whether an H.264 encoder that can write the AVC-Intra classes (50, 100 and 200) is registered:
// libx264 built with its AVC-Intra class option.
bool QMCodecAVCIntraEncoderAvailable();
