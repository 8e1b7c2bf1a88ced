#include <QMColorProcessing/GPU/QMMetalPackedBufferLayout.h>
#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    std::uint64_t width;
    std::uint64_t height;
    std::uint64_t bytesPerRow;
    bool isV210;
    bool resolves;
    QMMetalPackedBufferLayout expected;
};

class QMMetalPackedBufferLayoutTests : public testing::TestWithParam<LayoutCase> {};

TEST_P(QMMetalPackedBufferLayoutTests, ResolvesOrRefusesWithAZeroLayout) {
    const LayoutCase& c = GetParam();
    QMMetalPackedBufferLayout layout{7, 7, 7};
    EXPECT_EQ(QMMetalResolvePackedBufferLayout(c.width, c.height, c.bytesPerRow, c.isV210, layout),
              c.resolves);
    EXPECT_EQ(layout, c.resolves ? c.expected : QMMetalPackedBufferLayout{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QMMetalPackedBufferLayoutTests,
    testing::Values(LayoutCase{"v210_1080p", 1920, 1080, 5120, true, true, {320, 5120 * 1080, 1280}},
                    LayoutCase{"v210_rowNotWords", 1920, 1080, 5122, true, false, {}},
                    LayoutCase{"v210_rowTooShort", 1920, 1080, 5116, true, false, {}},
                    LayoutCase{"v210_partialGroup", 1280, 2, 3456, true, true, {214, 6912, 864}},
                    LayoutCase{"uyvy_1080p", 1920, 1080, 3840, false, true, {960, 3840 * 1080, 3840}},
                    LayoutCase{"uyvy_oddRowBytes", 1920, 2, 3841, false, true, {960, 7682, 3841}},
                    LayoutCase{"uyvy_rowTooShort", 1920, 2, 3838, false, false, {}},
                    LayoutCase{"oddWidth", 1919, 2, 8192, false, false, {}},
                    LayoutCase{"zeroWidth", 0, 2, 8192, false, false, {}},
                    LayoutCase{"zeroHeight", 2, 0, 8192, false, false, {}},
                    LayoutCase{"zeroRowBytes", 2, 2, 0, false, false, {}},
                    LayoutCase{"hugeWidth", 4294967296ull, 1, 4294967295ull, false, false, {}},
                    LayoutCase{"hugeHeight", 2, 4294967296ull, 4, false, false, {}},
                    LayoutCase{"rowBytesAt2To32", 2, 1, 4294967296ull, false, false, {}},
                    LayoutCase{
                        "totalJustFits", 2, 1, 4294967295ull, false, true, {1, 4294967295u, 4294967295u}},
                    LayoutCase{"totalTooLarge", 2, 2, 2147483648ull, false, false, {}}),
    [](const testing::TestParamInfo<LayoutCase>& test) { return std::string(test.param.name); });

} // namespace
