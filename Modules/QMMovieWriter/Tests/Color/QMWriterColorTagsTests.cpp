#include <QMMedia/QMImageBufferKeys.h>
#include <QMMovieWriter/Color/QMWriterColorTags.h>
#include <gtest/gtest.h>

namespace {

TEST(QMWriterColorTags, ProcessingGateAllowsRec709AlwaysAndOtherResolvedSpacesOnlyWithoutProcessing) {
    EXPECT_TRUE(QMWriterPixelProcessingAllowedForResolvedColorSpace(0, true));
    EXPECT_TRUE(QMWriterPixelProcessingAllowedForResolvedColorSpace(0, false));
    for (std::int32_t space : {1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(space);
        EXPECT_FALSE(QMWriterPixelProcessingAllowedForResolvedColorSpace(space, true));
        EXPECT_TRUE(QMWriterPixelProcessingAllowedForResolvedColorSpace(space, false));
    }
    for (std::int32_t space : {6, 8, -1}) {
        SCOPED_TRACE(space);
        EXPECT_FALSE(QMWriterPixelProcessingAllowedForResolvedColorSpace(space, false));
    }
}

TEST(QMWriterColorTags, EachResolvedSpaceHasItsTags) {
    struct Row {
        std::int32_t space;
        std::string_view primaries, transfer, matrix;
    };
    const Row rows[] = {
        {0, kQMImageBufferColorPrimaries_ITU_R_709_2, kQMImageBufferTransferFunction_ITU_R_709_2,
         kQMImageBufferYCbCrMatrix_ITU_R_709_2},
        {1, kQMImageBufferColorPrimaries_SMPTE_C, kQMImageBufferTransferFunction_ITU_R_709_2,
         kQMImageBufferYCbCrMatrix_ITU_R_601_4},
        {2, kQMImageBufferColorPrimaries_ITU_R_2020, kQMImageBufferTransferFunction_ITU_R_709_2,
         kQMImageBufferYCbCrMatrix_ITU_R_2020},
        {3, kQMImageBufferColorPrimaries_ITU_R_2020, kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ,
         kQMImageBufferYCbCrMatrix_ITU_R_2020},
        {4, kQMImageBufferColorPrimaries_ITU_R_2020, kQMImageBufferTransferFunction_ITU_R_2100_HLG,
         kQMImageBufferYCbCrMatrix_ITU_R_2020},
        {5, kQMImageBufferColorPrimaries_P3_D65, kQMImageBufferTransferFunction_ITU_R_709_2,
         kQMImageBufferYCbCrMatrix_ITU_R_709_2},
        {7, kQMImageBufferColorPrimaries_EBU_3213, kQMImageBufferTransferFunction_ITU_R_709_2,
         kQMImageBufferYCbCrMatrix_ITU_R_601_4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.space);
        QMVideoColorExtensions tags;
        tags.fullRange = false;
        ASSERT_TRUE(QMWriterApplyColorTags(&tags, row.space));
        EXPECT_EQ(tags.colorPrimaries, row.primaries);
        EXPECT_EQ(tags.transferFunction, row.transfer);
        EXPECT_EQ(tags.yCbCrMatrix, row.matrix);
        EXPECT_EQ(tags.fullRange, false);
        QMWriterRemoveColorTags(&tags);
        EXPECT_TRUE(tags.colorPrimaries.empty() && tags.transferFunction.empty() && tags.yCbCrMatrix.empty());
    }
}

TEST(QMWriterColorTags, FollowInputAndUnknownSpacesSetNothing) {
    QMVideoColorExtensions tags;
    tags.colorPrimaries = "kept";
    EXPECT_FALSE(QMWriterApplyColorTags(&tags, 6));
    EXPECT_FALSE(QMWriterApplyColorTags(&tags, 9));
    EXPECT_EQ(tags.colorPrimaries, "kept");
    EXPECT_FALSE(QMWriterApplyColorTags(nullptr, 0));
}

TEST(QMWriterColorTags, SignalDescriptionsMapToColorSpaces) {
    struct Row {
        QMCoreSignalDescription description;
        std::optional<QMEngineColorSpace> expected;
    };
    const Row rows[] = {
        {{1, 1, 1}, QMEngineColorSpace::rec709},
        {{1, 1, 0}, QMEngineColorSpace::rec709},
        {{1, 2, 1}, QMEngineColorSpace::rec2020},
        {{1, 4, 1}, QMEngineColorSpace::rec601SD525},
        {{1, 5, 1}, QMEngineColorSpace::rec601SD625},
        {{2, 2, 1}, QMEngineColorSpace::rec2020HLG},
        {{3, 2, 1}, QMEngineColorSpace::rec2020PQ},
        {{1, 1, 2}, std::nullopt},
        {{1, 3, 1}, std::nullopt},
        {{2, 1, 1}, std::nullopt},
        {{3, 1, 1}, std::nullopt},
        {{0, 1, 1}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.description.transfer << "/" << row.description.colorimetry
                                        << "/" << row.description.range);
        EXPECT_EQ(QMWriterMapSignalDescriptionToColorSpace(row.description), row.expected);
    }
}

} // namespace
