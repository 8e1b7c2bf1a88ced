#include "SimDisplayModes.h"

#include <array>

namespace {

constexpr BMDDisplayModeFlags kSD = bmdDisplayModeColorspaceRec601;
constexpr BMDDisplayModeFlags kHD = bmdDisplayModeColorspaceRec709;
constexpr BMDDisplayModeFlags kUHD = bmdDisplayModeColorspaceRec709 | bmdDisplayModeColorspaceRec2020;

constexpr std::array<SimModeInfo, 19> kModes{{
    {bmdModeNTSC, "NTSC", 720, 486, 1001, 30000, bmdLowerFieldFirst, kSD},
    {bmdModeNTSC2398, "NTSC 23.98", 720, 486, 1001, 24000, bmdLowerFieldFirst, kSD},
    {bmdModePAL, "PAL", 720, 576, 1000, 25000, bmdUpperFieldFirst, kSD},
    {bmdModeHD720p50, "720p50", 1280, 720, 1000, 50000, bmdProgressiveFrame, kHD},
    {bmdModeHD720p5994, "720p59.94", 1280, 720, 1001, 60000, bmdProgressiveFrame, kHD},
    {bmdModeHD720p60, "720p60", 1280, 720, 1000, 60000, bmdProgressiveFrame, kHD},
    {bmdModeHD1080p2398, "1080p23.98", 1920, 1080, 1001, 24000, bmdProgressiveFrame, kHD},
    {bmdModeHD1080p24, "1080p24", 1920, 1080, 1000, 24000, bmdProgressiveFrame, kHD},
    {bmdModeHD1080p25, "1080p25", 1920, 1080, 1000, 25000, bmdProgressiveFrame, kHD},
    {bmdModeHD1080p2997, "1080p29.97", 1920, 1080, 1001, 30000, bmdProgressiveFrame, kHD},
    {bmdModeHD1080p30, "1080p30", 1920, 1080, 1000, 30000, bmdProgressiveFrame, kHD},
    {bmdModeHD1080p50, "1080p50", 1920, 1080, 1000, 50000, bmdProgressiveFrame, kHD},
    {bmdModeHD1080p5994, "1080p59.94", 1920, 1080, 1001, 60000, bmdProgressiveFrame, kHD},
    {bmdModeHD1080p6000, "1080p60", 1920, 1080, 1000, 60000, bmdProgressiveFrame, kHD},
    {bmdModeHD1080i50, "1080i50", 1920, 1080, 1000, 25000, bmdUpperFieldFirst, kHD},
    {bmdModeHD1080i5994, "1080i59.94", 1920, 1080, 1001, 30000, bmdUpperFieldFirst, kHD},
    {bmdMode4K2160p2398, "2160p23.98", 3840, 2160, 1001, 24000, bmdProgressiveFrame, kUHD},
    {bmdMode4K2160p25, "2160p25", 3840, 2160, 1000, 25000, bmdProgressiveFrame, kUHD},
    {bmdMode4K2160p5994, "2160p59.94", 3840, 2160, 1001, 60000, bmdProgressiveFrame, kUHD},
}};

} // namespace

std::span<const SimModeInfo> simDisplayModes() { return kModes; }

std::optional<SimModeInfo> simFindDisplayMode(BMDDisplayMode mode) {
    for (const auto& info : simDisplayModes()) {
        if (info.mode == mode) {
            return info;
        }
    }
    return std::nullopt;
}

std::optional<BMDDisplayMode> simDisplayModeFromText(std::string_view text) {
    for (const auto& info : simDisplayModes()) {
        if (info.name == text) {
            return info.mode;
        }
    }
    if (text.size() == 4) {
        const BMDDisplayMode code = (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
                                    (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
                                    (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
                                    static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
        if (simFindDisplayMode(code)) {
            return code;
        }
    }
    return std::nullopt;
}

long simRowBytes(BMDPixelFormat format, long width) {
    switch (format) {
    case bmdFormat10BitYUV:
        return (width + 47) / 48 * 128;
    case bmdFormat8BitYUV:
        return width * 2;
    case bmdFormat8BitBGRA:
    case bmdFormat8BitARGB:
    case bmdFormat10BitRGB:
        return width * 4;
    default:
        return 0;
    }
}
