// Feeds fuzzer bytes to the observed-format readers: as a format label and a pixel-format label for
// the label split and the pre-record budget (a split must put the label back together; an estimate
// must never exceed the request), and as source sizes for the record resolution rules (never scale
// up, never write an odd scaled width).
#include <QMSettings/Capture/ObservedFormatLabel.h>
#include <QMSettings/Recording/PreRecord.h>
#include <QMSettings/Recording/RecordResolutionPolicy.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto parts = ObservedFormatLabel::parts(text)) {
        if (parts->raster + parts->scan + parts->rate != text || parts->scan.empty() || parts->rate.empty()) {
            std::abort();
        }
    }
    for (std::string_view pixels : {"10-bit YCbCr 4:2:2", "8-bit YCbCr 4:2:2", "8-bit BGRA"}) {
        if (const auto seconds = PreRecordBufferBudget::effectiveSeconds(text, pixels, 10.0)) {
            if (!(*seconds >= 0 && *seconds <= 10.0)) {
                std::abort();
            }
        }
    }

    if (size >= 16) {
        std::int64_t width = 0;
        std::int64_t height = 0;
        std::memcpy(&width, data, sizeof width);
        std::memcpy(&height, data + 8, sizeof height);
        for (RecordResolution target : RecordResolution::allCases()) {
            const auto output = RecordResolutionPolicy::effectiveOutput(width, height, target);
            if (output.width < 0 || output.height < 0) {
                std::abort();
            }
            if (!output.isPassthrough && (output.width % 2 != 0 || output.width >= width ||
                                          output.height >= height || output.width < 64)) {
                std::abort();
            }
            (void)RecordResolutionPolicy::bridgeRecordTargetHeight(width, height, target);
            (void)RecordResolutionPolicy::effectiveDisplayLabel(width, height, target);
            (void)PreRecordBufferBudget::estimatedBytesPerFrame(width, height, "10-bit YCbCr 4:2:2");
        }
        const std::int64_t even = RecordResolutionPolicy::nearestEven(width, height);
        if (even < 0 || even % 2 != 0) {
            std::abort();
        }
    }
    return 0;
}
