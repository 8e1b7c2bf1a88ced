#include "QMMovieWriterTestAccess.h"

#include <QMDeviceDeckLink/Input/QMSignalPixelBufferAttachments.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <QMMedia/QMPixelFormat.h>
#include <cstring>
#include <gtest/gtest.h>

namespace {

QMFrameSignalReceipt rec709Receipt() {
    return QMPreservedSignalReceipt(
        {QMSignalTransfer::bt709, QMSignalColorimetry::rec709, QMSignalRange::narrow},
        QMSignalProvenance::frameMetadata, true);
}

void tagRec709(QMPixelBuffer& buffer) {
    buffer.setAttachment(kQMImageBufferColorPrimariesKey,
                         std::string(kQMImageBufferColorPrimaries_ITU_R_709_2),
                         QMAttachmentMode::shouldPropagate);
    buffer.setAttachment(kQMImageBufferTransferFunctionKey,
                         std::string(kQMImageBufferTransferFunction_ITU_R_709_2),
                         QMAttachmentMode::shouldPropagate);
    buffer.setAttachment(kQMImageBufferYCbCrMatrixKey, std::string(kQMImageBufferYCbCrMatrix_ITU_R_709_2),
                         QMAttachmentMode::shouldPropagate);
}

// A uniform '2vuy' frame: Cb Y Cr Y bytes.
QMPixelBufferRef uniform2vuy(std::int32_t width, std::int32_t height, std::uint8_t y, std::uint8_t cb,
                             std::uint8_t cr) {
    QMPixelBufferRef frame = QMPixelBuffer::create(width, height, kQMPixelFormat2vuy);
    for (std::int32_t row = 0; row < height; ++row) {
        std::byte* bytes = frame->bytes().data() + static_cast<std::size_t>(row) * frame->bytesPerRow();
        for (std::int32_t pair = 0; pair < width / 2; ++pair) {
            const std::uint8_t quad[4] = {cb, y, cr, y};
            std::memcpy(bytes + pair * 4, quad, 4);
        }
    }
    return frame;
}

TEST(QMMovieWriterPixelEffects, EachSettingCountsAsAnEffectOnlyPastItsThreshold) {
    struct Case {
        const char* name;
        std::function<void(QMMovieWriterState&)> set;
        bool expected;
    };
    const Case cases[] = {
        {"nothing", [](QMMovieWriterState&) {}, false},
        {"scale 1.001", [](QMMovieWriterState& s) { s.preview.scale = 1.001; }, false},
        {"scale 1.002", [](QMMovieWriterState& s) { s.preview.scale = 1.002; }, true},
        {"flip", [](QMMovieWriterState& s) { s.preview.flipV = true; }, true},
        {"grid", [](QMMovieWriterState& s) { s.preview.gridMode = 1; }, true},
        {"letterbox 0.001", [](QMMovieWriterState& s) { s.preview.letterboxAspect = 0.001; }, false},
        {"letterbox 2.39", [](QMMovieWriterState& s) { s.preview.letterboxAspect = 2.39; }, true},
        {"centre cross", [](QMMovieWriterState& s) { s.preview.centerCross = true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMMovieWriter writer;
        QMMovieWriterTestAccess::edit(writer, [&](QMMovieWriterState& state) { c.set(state); });
        EXPECT_FALSE(writer.hasPixelEffects());
        QMMovieWriterTestAccess::edit(writer,
                                      [](QMMovieWriterState& state) { state.preview.enabled = true; });
        EXPECT_EQ(writer.hasPixelEffects(), c.expected);
    }
    QMMovieWriter burnIn;
    QMMovieWriterTestAccess::edit(burnIn, [](QMMovieWriterState& state) { state.burnInSourceName = true; });
    EXPECT_TRUE(burnIn.hasPixelEffects());
    QMMovieWriter matte;
    QMMovieWriterTestAccess::installObjectMatteProcessor(matte);
    EXPECT_TRUE(matte.hasPixelEffects());
}

TEST(QMMovieWriterPixelEffects, EffectsDrawIntoTheFrameAndAMissingRendererFails) {
    QMMovieWriter writer;
    EXPECT_FALSE(QMMovieWriterTestAccess::applyPixelEffects(writer, nullptr, ""));
    EXPECT_TRUE(QMMovieWriterTestAccess::applyPixelEffects(
        writer, QMPixelBuffer::create(64, 36, kQMPixelFormatBGRA), ""));

    QMMovieWriterTestAccess::edit(writer, [](QMMovieWriterState& state) {
        state.burnInTimecode = true;
        state.preview.enabled = true;
        state.preview.flipH = true;
    });
    // A frame whose left half is white: the flip moves it right.
    const QMPixelBufferRef frame = QMPixelBuffer::create(64, 36, kQMPixelFormatBGRA);
    for (std::int32_t row = 0; row < 36; ++row) {
        std::memset(frame->bytes().data() + static_cast<std::size_t>(row) * frame->bytesPerRow(), 0xFF,
                    32 * 4);
    }
    EXPECT_FALSE(QMMovieWriterTestAccess::applyPixelEffects(writer, frame, "01:00:00:00"));
    EXPECT_EQ(frame->bytes()[0], std::byte{0});
    EXPECT_EQ(frame->bytes()[63 * 4], std::byte{0xFF});

    QMMovieWriterTestAccess::installBurnInRenderer(writer);
    const QMPixelBufferRef black = QMPixelBuffer::create(320, 180, kQMPixelFormatBGRA);
    ASSERT_TRUE(QMMovieWriterTestAccess::applyPixelEffects(writer, black, "01:00:00:00"));
    EXPECT_TRUE(std::any_of(black->bytes().begin(), black->bytes().end(),
                            [](std::byte b) { return b != std::byte{0}; }));
}

TEST(QMMovieWriterCompositePlate, TheObjectMatteTakesOnlyRec709BGRAPlates) {
    QMMovieWriter writer;
    EXPECT_TRUE(writer.setCompositePlate(QMPixelBuffer::create(64, 36, kQMPixelFormat2vuy)));
    EXPECT_FALSE(writer.stateSnapshot().writerFailed);

    QMMovieWriterTestAccess::installObjectMatteProcessor(writer);
    const QMPixelBufferRef plate = QMPixelBuffer::create(64, 36, kQMPixelFormatBGRA);
    tagRec709(*plate);
    ASSERT_TRUE(writer.setCompositePlate(plate));
    EXPECT_EQ(QMMovieWriterTestAccess::compositePlate(writer), plate);
    EXPECT_FALSE(writer.stateSnapshot().writerFailed);

    const QMPixelBufferRef packed = QMPixelBuffer::create(64, 36, kQMPixelFormat2vuy);
    tagRec709(*packed);
    EXPECT_FALSE(writer.setCompositePlate(packed));
    EXPECT_TRUE(writer.stateSnapshot().writerFailed);
    EXPECT_EQ(QMMovieWriterTestAccess::compositePlate(writer), plate);

    QMMovieWriter delegated;
    QMMovieWriterTestAccess::installObjectMatteProcessor(delegated);
    QMMovieWriterTestAccess::setDelegates(delegated, true, false);
    EXPECT_TRUE(delegated.setCompositePlate(packed));
    EXPECT_FALSE(delegated.stateSnapshot().writerFailed);
    EXPECT_EQ(QMMovieWriterTestAccess::compositePlate(delegated), nullptr);
}

TEST(QMObjectMatteRecordingBuffers, ConfigureOnceForSupportedFramesOnly) {
    struct Case {
        const char* name;
        std::int64_t width, height;
        std::uint32_t format;
        bool expected;
    };
    const Case cases[] = {
        {"2vuy of odd width", 1919, 1080, kQMPixelFormat2vuy, false},
        {"v210 of odd width", 1919, 1080, kQMPixelFormatV210, false},
        {"zero height", 64, 0, kQMPixelFormatBGRA, false},
        {"unsupported format", 64, 36, kQMPixelFormatR10k, false},
        {"BGRA of odd width", 63, 36, kQMPixelFormatBGRA, true},
        {"2vuy", 64, 36, kQMPixelFormat2vuy, true},
        {"v210", 96, 54, kQMPixelFormatV210, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMObjectMatteRecordingBuffers buffers;
        EXPECT_EQ(buffers.configure(c.width, c.height, c.format), c.expected);
        EXPECT_EQ(buffers.isConfigured(), c.expected);
        if (c.expected) {
            EXPECT_FALSE(buffers.configure(c.width, c.height, c.format));
        }
    }
    EXPECT_FALSE(QMObjectMatteRecordingBuffers::createPool(0, 36, kQMPixelFormatBGRA));
    EXPECT_TRUE(QMObjectMatteRecordingBuffers::createPool(64, 36, kQMPixelFormatV210));
}

TEST(QMObjectMatteRecordingBuffers, PackedBakeNeedsProvenRec709VideoRangeOrNoEvidenceAtAll) {
    EXPECT_TRUE(QMObjectMatteRecordingBuffers::signalPermitsPackedBake(QMFrameSignalReceipt{}));
    const QMFrameSignalReceipt rec709 = rec709Receipt();
    EXPECT_EQ(QMObjectMatteRecordingBuffers::signalPermitsPackedBake(rec709),
              QMSignalReceiptPermitsRec709Processing(rec709));
    EXPECT_TRUE(QMObjectMatteRecordingBuffers::signalPermitsPackedBake(rec709));

    QMFrameSignalReceipt full = rec709;
    full.observed.range = QMSignalRange::full;
    EXPECT_FALSE(QMObjectMatteRecordingBuffers::signalPermitsPackedBake(full));
    EXPECT_FALSE(QMObjectMatteRecordingBuffers::signalPermitsPackedBake(QMObservedInvalidSignalReceipt(
        QMSignalProvenance::frameMetadata, QMObservedInvalidFrameAuthorityReason::frameInvalid)));
    QMFrameSignalReceipt evidenceWithoutValidity{};
    evidenceWithoutValidity.observed.colorimetry = QMSignalColorimetry::rec709;
    EXPECT_FALSE(QMObjectMatteRecordingBuffers::signalPermitsPackedBake(evidenceWithoutValidity));
    QMFrameSignalReceipt hlg = rec709Receipt();
    hlg.presented.transfer = QMSignalTransfer::hlg;
    hlg.observed.transfer = QMSignalTransfer::hlg;
    EXPECT_FALSE(QMObjectMatteRecordingBuffers::signalPermitsPackedBake(hlg));
}

TEST(QMObjectMatteRecordingBuffers, ColourAuthorityIsAnyColourAttachment) {
    const QMPixelBufferRef plain = QMPixelBuffer::create(8, 8, kQMPixelFormat2vuy);
    EXPECT_FALSE(QMObjectMatteRecordingBuffers::hasFrameColorAuthority(*plain));
    plain->setAttachment("unrelated", std::string("x"), QMAttachmentMode::shouldPropagate);
    EXPECT_FALSE(QMObjectMatteRecordingBuffers::hasFrameColorAuthority(*plain));
    for (std::string_view key : {kQMImageBufferYCbCrMatrixKey, kQMImageBufferICCProfileKey,
                                 kQMImageBufferContentLightLevelInfoKey}) {
        const QMPixelBufferRef tagged = QMPixelBuffer::create(8, 8, kQMPixelFormat2vuy);
        tagged->setAttachment(key, std::string("x"), QMAttachmentMode::shouldPropagate);
        EXPECT_TRUE(QMObjectMatteRecordingBuffers::hasFrameColorAuthority(*tagged)) << key;
    }
    const QMPixelBufferRef receipted = QMPixelBuffer::create(8, 8, kQMPixelFormat2vuy);
    QMApplyExactSignalReceiptAttachment(receipted.get(), rec709Receipt());
    EXPECT_TRUE(QMObjectMatteRecordingBuffers::hasFrameColorAuthority(*receipted));
}

TEST(QMObjectMatteRecordingBuffers, PackedFramesRoundTripThroughTheBGRAWorkingCopy) {
    QMObjectMatteRecordingBuffers buffers;
    ASSERT_TRUE(buffers.configure(64, 36, kQMPixelFormat2vuy));
    QMObjectMatteProcessor disabled;
    const QMPixelBufferRef frame = uniform2vuy(64, 36, 126, 128, 128);
    frame->setAttachment("carried", std::string("yes"), QMAttachmentMode::shouldPropagate);

    const QMPixelBufferRef output = buffers.process(disabled, frame, nullptr, rec709Receipt());
    ASSERT_NE(output, nullptr);
    ASSERT_NE(output, frame);
    EXPECT_EQ(output->pixelFormat(), kQMPixelFormat2vuy);
    for (std::int32_t row = 0; row < 36; ++row) {
        const std::byte* bytes =
            output->bytes().data() + static_cast<std::size_t>(row) * output->bytesPerRow();
        for (std::int32_t index = 0; index < 64 * 2; ++index) {
            const int expected = index % 2 == 1 ? 126 : 128;
            ASSERT_NEAR(static_cast<int>(bytes[index]), expected, 1) << "row " << row << " byte " << index;
        }
    }
    // The source had no colour of its own: the receipt used travels with the output.
    EXPECT_TRUE(QMReadExactSignalReceiptAttachment(output.get()).has_value());
    EXPECT_TRUE(output->attachment("carried").has_value());

    // Refusals: another size, a full-range receipt, no configuration.
    EXPECT_EQ(buffers.process(disabled, uniform2vuy(62, 36, 126, 128, 128), nullptr, rec709Receipt()),
              nullptr);
    QMFrameSignalReceipt full = rec709Receipt();
    full.presented.range = QMSignalRange::full;
    EXPECT_EQ(buffers.process(disabled, frame, nullptr, full), nullptr);
    QMObjectMatteRecordingBuffers unconfigured;
    EXPECT_EQ(unconfigured.process(disabled, frame, nullptr, rec709Receipt()), nullptr);
}

TEST(QMObjectMatteRecordingBuffers, BGRAFramesGoStraightToTheMatte) {
    QMObjectMatteRecordingBuffers buffers;
    ASSERT_TRUE(buffers.configure(64, 36, kQMPixelFormatBGRA));
    QMObjectMatteProcessor disabled;
    const QMPixelBufferRef frame = QMPixelBuffer::create(64, 36, kQMPixelFormatBGRA);
    // A disabled matte answers the frame itself.
    EXPECT_EQ(buffers.process(disabled, frame, nullptr, QMFrameSignalReceipt{}), frame);
}

} // namespace
