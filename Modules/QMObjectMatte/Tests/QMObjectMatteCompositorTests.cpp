#include "QMObjectMatteTestSupport.h"

#include <QMMediaTypes/QMCoreVideoFrameSignalContract.h>
#include <QMObjectMatte/QMObjectMatteAdmission.h>
#include <QMObjectMatte/QMObjectMatteProcessor.h>
#include <QMObjectMatte/QMObjectMatteTransfer.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace qm_object_matte_test;

namespace {

QMObjectMattePlane uniformMask(int width, int height, float value) {
    auto mask = *QMObjectMattePlane::create(width, height, kQMPixelFormatOneComponent32Float);
    for (int y = 0; y < height; ++y) {
        for (auto& v : mask.floatRow(y)) {
            v = value;
        }
    }
    return mask;
}

const BGRA kFrameColour{30, 120, 210, 7};
const BGRA kPlateColour{200, 90, 10, 255};

TEST(QMObjectMatteCompositor, FullMatteKeepsTheFramePixelExactly) {
    const auto frame = solidFrame(8, 4, kFrameColour);
    const auto plate = solidFrame(8, 4, kPlateColour);
    const auto mask = uniformMask(8, 4, 1.0f);
    const auto out = QMObjectMatteProcessor::compositeKnownMask(frame, &mask, plate, false);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(pixel(*out, 3, 2), (BGRA{30, 120, 210, 255}));
}

TEST(QMObjectMatteCompositor, EmptyMatteGivesThePlatePixelExactlyOrBlack) {
    const auto frame = solidFrame(8, 4, kFrameColour);
    const auto plate = solidFrame(8, 4, kPlateColour);
    const auto mask = uniformMask(8, 4, 0.0f);
    const auto overPlate = QMObjectMatteProcessor::compositeKnownMask(frame, &mask, plate, false);
    ASSERT_NE(overPlate, nullptr);
    EXPECT_EQ(pixel(*overPlate, 5, 1), kPlateColour);
    const auto overBlack = QMObjectMatteProcessor::compositeKnownMask(frame, &mask, nullptr, false);
    ASSERT_NE(overBlack, nullptr);
    EXPECT_EQ(pixel(*overBlack, 5, 1), (BGRA{0, 0, 0, 255}));
}

TEST(QMObjectMatteCompositor, InvertedSwapsSubjectAndBackground) {
    const auto frame = solidFrame(8, 4, kFrameColour);
    const auto plate = solidFrame(8, 4, kPlateColour);
    const auto mask = uniformMask(8, 4, 1.0f);
    const auto out = QMObjectMatteProcessor::compositeKnownMask(frame, &mask, plate, true);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(pixel(*out, 0, 0), kPlateColour);
}

TEST(QMObjectMatteCompositor, PartialMatteBlendsInLinearLight) {
    const auto frame = solidFrame(4, 2, kFrameColour);
    const auto plate = solidFrame(4, 2, kPlateColour);
    const float a = 0.25f;
    const auto mask = uniformMask(4, 2, a);
    const auto overPlate = QMObjectMatteProcessor::compositeKnownMask(frame, &mask, plate, false);
    const auto overBlack = QMObjectMatteProcessor::compositeKnownMask(frame, &mask, nullptr, false);
    ASSERT_NE(overPlate, nullptr);
    ASSERT_NE(overBlack, nullptr);
    const std::uint8_t frameBytes[3] = {kFrameColour.b, kFrameColour.g, kFrameColour.r};
    const std::uint8_t plateBytes[3] = {kPlateColour.b, kPlateColour.g, kPlateColour.r};
    const BGRA blended = pixel(*overPlate, 1, 1);
    const BGRA darkened = pixel(*overBlack, 1, 1);
    const std::uint8_t blendedBytes[3] = {blended.b, blended.g, blended.r};
    const std::uint8_t darkenedBytes[3] = {darkened.b, darkened.g, darkened.r};
    for (int c = 0; c < 3; ++c) {
        const float expectedBlend =
            QMObjectMatteDecode709(frameBytes[c]) * a + (1 - a) * QMObjectMatteDecode709(plateBytes[c]);
        EXPECT_EQ(blendedBytes[c], QMObjectMatteEncode709(expectedBlend)) << c;
        EXPECT_EQ(darkenedBytes[c], QMObjectMatteEncode709(a * QMObjectMatteDecode709(frameBytes[c]))) << c;
    }
    EXPECT_EQ(blended.a, 255);
    EXPECT_EQ(darkened.a, 255);
}

TEST(QMObjectMatteCompositor, PlateOfAnotherSizeIsScaledBilinearlyWithClampedEdges) {
    const auto frame = solidFrame(4, 1, kFrameColour);
    auto plate = solidFrame(2, 1, BGRA{0, 0, 0, 255});
    fill(*plate, 1, 0, 1, 1, BGRA{255, 255, 255, 255});
    const auto mask = uniformMask(4, 1, 0.0f);
    const auto out = QMObjectMatteProcessor::compositeKnownMask(frame, &mask, plate, false);
    ASSERT_NE(out, nullptr);
    // Source columns -0.25 (clamped to 0), 0.25, 0.75 and 1.25 (clamped to 1).
    EXPECT_EQ(pixel(*out, 0, 0).g, 0);
    EXPECT_EQ(pixel(*out, 1, 0).g, 64);
    EXPECT_EQ(pixel(*out, 2, 0).g, 191);
    EXPECT_EQ(pixel(*out, 3, 0).g, 255);
}

TEST(QMObjectMatteCompositor, StampsTheResultAsProcessedRec709FullRange) {
    const auto frame = solidFrame(8, 4, kFrameColour);
    const auto mask = uniformMask(8, 4, 0.5f);
    const auto out = QMObjectMatteProcessor::compositeKnownMask(frame, &mask, nullptr, false);
    ASSERT_NE(out, nullptr);
    const auto receipt = out->attachment(QMCoreVideoFrameSignalContract::exactReceiptAttachmentKey());
    ASSERT_TRUE(receipt.has_value());
    EXPECT_EQ(std::get<std::string>(receipt->value), "v1:1:1:2:2");
    EXPECT_TRUE(QMProgramOutPixelBufferPermitsRec709Processing(out));
    EXPECT_TRUE(QMCoreVideoFrameSignalContract::resolveProcessedRec709SDRFullRangeBGRA(*out).has_value());
}

TEST(QMObjectMatteCompositor, NonFiniteMatteValueFailsTheComposite) {
    const auto frame = solidFrame(8, 4, kFrameColour);
    auto mask = uniformMask(8, 4, 1.0f);
    mask.floatRow(3)[7] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(QMObjectMatteProcessor::compositeKnownMask(frame, &mask, nullptr, false), nullptr);
    mask.floatRow(3)[7] = std::numeric_limits<float>::infinity();
    EXPECT_EQ(QMObjectMatteProcessor::compositeKnownMask(frame, &mask, nullptr, false), nullptr);
}

TEST(QMObjectMatteCompositor, RefusesUnusableInputs) {
    const auto frame = solidFrame(8, 4, kFrameColour);
    const auto mask = uniformMask(8, 4, 1.0f);
    EXPECT_EQ(QMObjectMatteProcessor::compositeKnownMask(nullptr, &mask, nullptr, false), nullptr);
    EXPECT_EQ(QMObjectMatteProcessor::compositeKnownMask(frame, nullptr, nullptr, false), nullptr);

    const auto smallMask = uniformMask(4, 4, 1.0f);
    EXPECT_EQ(QMObjectMatteProcessor::compositeKnownMask(frame, &smallMask, nullptr, false), nullptr);
    const auto labelMask = *QMObjectMattePlane::create(8, 4, kQMPixelFormatOneComponent8);
    EXPECT_EQ(QMObjectMatteProcessor::compositeKnownMask(frame, &labelMask, nullptr, false), nullptr);

    const auto untagged = solidFrame(8, 4, kFrameColour, false);
    EXPECT_EQ(QMObjectMatteProcessor::compositeKnownMask(untagged, &mask, nullptr, false), nullptr);
    auto yuv = QMPixelBuffer::create(8, 4, kQMPixelFormat2vuy);
    tagRec709(*yuv);
    EXPECT_EQ(QMObjectMatteProcessor::compositeKnownMask(yuv, &mask, nullptr, false), nullptr);

    auto iccPlate = solidFrame(8, 4, kPlateColour);
    iccPlate->setAttachment(kQMImageBufferICCProfileKey, QMAttachmentData{{1}},
                            QMAttachmentMode::shouldPropagate);
    EXPECT_EQ(QMObjectMatteProcessor::compositeKnownMask(frame, &mask, iccPlate, false), nullptr);
    EXPECT_EQ(QMObjectMatteProcessor::compositeKnownMask(frame, &mask, yuv, false), nullptr);
}

} // namespace
