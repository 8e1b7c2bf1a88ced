#include <QMColorProcessing/Preview/PreviewStaticPlateLayout.h>

std::optional<PreviewStaticPlateLayout>
PreviewStaticPlateLayout::resolve(std::int64_t width, std::int64_t height, std::int64_t maximumDimension,
                                  std::optional<std::uint64_t> maximumAllocationBytes) {
    if (width < 1 || height < 1 || maximumDimension < 1 || width > maximumDimension ||
        height > maximumDimension) {
        return std::nullopt;
    }
    PreviewStaticPlateLayout layout;
    if (__builtin_mul_overflow(width, std::int64_t{4}, &layout.rowBytes) ||
        __builtin_mul_overflow(layout.rowBytes, height, &layout.totalBytes)) {
        return std::nullopt;
    }
    if (maximumAllocationBytes && static_cast<std::uint64_t>(layout.totalBytes) > *maximumAllocationBytes) {
        return std::nullopt;
    }
    return layout;
}
