// The baker's grade and composite records are filled from the preview's records byte for byte, so
// their layouts must agree field by field.

#include <QMColorProcessing/LUT/Baker/QMLUTBakerRecords.h>
#include <QMColorProcessing/Preview/PreviewParams.h>
#include <bit>
#include <gtest/gtest.h>

namespace {

static_assert(sizeof(QMCDLParams) == sizeof(PreviewCDLParams));
static_assert(alignof(QMCDLParams) == alignof(PreviewCDLParams));
static_assert(offsetof(QMCDLParams, slope) == offsetof(PreviewCDLParams, slope));
static_assert(offsetof(QMCDLParams, offset) == offsetof(PreviewCDLParams, offset));
static_assert(offsetof(QMCDLParams, power) == offsetof(PreviewCDLParams, power));
static_assert(offsetof(QMCDLParams, saturation) == offsetof(PreviewCDLParams, saturation));
static_assert(offsetof(QMCDLParams, enabled) == offsetof(PreviewCDLParams, enabled));
static_assert(offsetof(QMCDLParams, strengthInv) == offsetof(PreviewCDLParams, strengthInv));
static_assert(offsetof(QMCDLParams, processingStyle) == offsetof(PreviewCDLParams, processingStyle));

static_assert(sizeof(QMCompositeUniforms) == sizeof(PreviewCompositeParams));
#define QM_SAME_OFFSET(field)                                                                                \
    static_assert(offsetof(QMCompositeUniforms, field) == offsetof(PreviewCompositeParams, field))
QM_SAME_OFFSET(mode);
QM_SAME_OFFSET(opacity);
QM_SAME_OFFSET(wipe);
QM_SAME_OFFSET(hasPlate);
QM_SAME_OFFSET(keyR);
QM_SAME_OFFSET(keyG);
QM_SAME_OFFSET(keyB);
QM_SAME_OFFSET(keySimilarity);
QM_SAME_OFFSET(keySmoothness);
QM_SAME_OFFSET(keySpill);
QM_SAME_OFFSET(keyEnabled);
QM_SAME_OFFSET(wipeAngle);
QM_SAME_OFFSET(wipeFeather);
QM_SAME_OFFSET(diffGain);
QM_SAME_OFFSET(keyInvert);
QM_SAME_OFFSET(keyChoke);
QM_SAME_OFFSET(showMatte);
QM_SAME_OFFSET(blendMode);
QM_SAME_OFFSET(plateOffsetX);
QM_SAME_OFFSET(plateOffsetY);
QM_SAME_OFFSET(plateScale);
QM_SAME_OFFSET(keyType);
QM_SAME_OFFSET(matteBlack);
QM_SAME_OFFSET(matteWhiteInv);
QM_SAME_OFFSET(plateFG);
QM_SAME_OFFSET(keyTargetPlate);
QM_SAME_OFFSET(monitorSplit);
QM_SAME_OFFSET(_pad6);
#undef QM_SAME_OFFSET

TEST(QMLUTBakerRecordsTests, PreviewRecordsCopyIntoTheBakersRecords) {
    const PreviewCDLParams preview{};
    const auto grade = std::bit_cast<QMCDLParams>(preview);
    EXPECT_EQ(grade.slope, (std::array<float, 4>{1, 1, 1, 0}));
    EXPECT_EQ(grade.power, (std::array<float, 4>{1, 1, 1, 0}));
    EXPECT_EQ(grade.saturation, 1.0f);
    EXPECT_EQ(grade.enabled, 0.0f);

    const PreviewCompositeParams previewComposite{};
    const auto composite = std::bit_cast<QMCompositeUniforms>(previewComposite);
    EXPECT_EQ(composite.opacity, 0.5f);
    EXPECT_EQ(composite.keyG, 0.8f);
    EXPECT_EQ(composite.plateScale, 1.0f);
    EXPECT_EQ(composite.mode, 0u);
}

TEST(QMLUTBakerRecordsTests, ContractIsRec709NarrowRange) {
    constexpr auto contract = QMProcessingColorContract::rec709Narrow();
    EXPECT_EQ(contract.lumaRed + contract.lumaGreen + contract.lumaBlue, 1.0f);
    EXPECT_EQ(contract.lumaOffset8 + contract.lumaRange8, 235.0f);
    EXPECT_EQ(contract.lumaOffset10 + contract.lumaRange10, 940.0f);
    EXPECT_EQ(contract.chromaOffset10 + contract.chromaRange10 / 2, 960.0f);
}

} // namespace
