#include "LUT/Baker/QMLUTBakerTestSupport.h"

#include <QMColorProcessing/V210/QMV210MetalWidening.h>
#include <QMMedia/Packed/V210PackedSamples.h>

namespace {

TEST(QMV210MetalWideningTests, WidensA1080pFrameLikeTheProcessor) {
    QM_GPU_OR_SKIP(QMLUTBakerGPUUnavailableReason());
    const auto source = QMRandomFrame(1920, 1080, kQMPixelFormatV210, 77);
    source->setAttachment("receipt", std::string("v1:1:1:1:0"), QMAttachmentMode::shouldPropagate);
    auto destination = QMPixelBuffer::create(1920, 1080, kQMPixelFormatV216);
    QMV210MetalWidening widening;
    QMGPUError error;
    ASSERT_TRUE(widening.convert(source, destination, &error)) << error.message;
    auto expected = QMPixelBuffer::create(1920, 1080, kQMPixelFormatV216);
    for (std::int32_t row = 0; row < 1080; ++row) {
        ASSERT_TRUE(
            V210WidenRowToV216(source->bytes().subspan(std::size_t(row) * source->bytesPerRow()), 1920,
                               expected->bytes().subspan(std::size_t(row) * expected->bytesPerRow())));
    }
    EXPECT_TRUE(std::equal(expected->bytes().begin(), expected->bytes().end(), destination->bytes().begin()));
    const auto receipt = destination->attachment("receipt");
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->value, QMAttachmentValue(std::string("v1:1:1:1:0")));

    // The same object converts frames of another size (its buffers are made again).
    const auto small = QMRandomFrame(12, 3, kQMPixelFormatV210, 78);
    auto smallDestination = QMPixelBuffer::create(12, 3, kQMPixelFormatV216);
    ASSERT_TRUE(widening.convert(small, smallDestination));
    auto smallExpected = QMPixelBuffer::create(12, 3, kQMPixelFormatV216);
    for (std::int32_t row = 0; row < 3; ++row) {
        ASSERT_TRUE(V210WidenRowToV216(
            small->bytes().subspan(std::size_t(row) * small->bytesPerRow()), 12,
            smallExpected->bytes().subspan(std::size_t(row) * smallExpected->bytesPerRow())));
    }
    EXPECT_TRUE(std::equal(smallExpected->bytes().begin(), smallExpected->bytes().end(),
                           smallDestination->bytes().begin()));
}

TEST(QMV210MetalWideningTests, RefusesMismatchedFramesWithoutTouchingTheDestination) {
    const auto source = QMRandomFrame(1920, 1080, kQMPixelFormatV210, 1);
    struct Case {
        const char* name;
        QMPixelBufferRef source;
        QMPixelBufferRef destination;
    };
    const Case cases[] = {
        {"narrower destination", source, QMRandomFrame(1918, 1080, kQMPixelFormatV216, 2)},
        {"shorter destination", source, QMRandomFrame(1920, 1079, kQMPixelFormatV216, 3)},
        {"destination not v216", source, QMRandomFrame(1920, 1080, kQMPixelFormatV210, 4)},
        {"source not v210", QMRandomFrame(1920, 1080, kQMPixelFormat2vuy, 5),
         QMRandomFrame(1920, 1080, kQMPixelFormatV216, 6)},
        {"odd width", QMRandomFrame(1919, 2, kQMPixelFormatV210, 7),
         QMRandomFrame(1919, 2, kQMPixelFormatV216, 8)},
        {"no destination", source, nullptr},
        {"no source", nullptr, QMRandomFrame(1920, 1080, kQMPixelFormatV216, 9)},
    };
    QMV210MetalWidening widening;
    for (const Case& c : cases) {
        const auto before = c.destination ? QMCopyFrame(*c.destination) : nullptr;
        QMGPUError error{"untouched"};
        EXPECT_FALSE(widening.convert(c.source, c.destination, &error)) << c.name;
        EXPECT_EQ(error.message, "untouched") << c.name;
        if (before) {
            EXPECT_TRUE(
                std::equal(before->bytes().begin(), before->bytes().end(), c.destination->bytes().begin()))
                << c.name;
        }
    }
}

TEST(QMV210MetalWideningTests, WorkIsLabelledWithTheApplication) {
    const std::string label = QMV210MetalWidening::queueLabel();
    const std::string suffix = ".recording-v210-widen";
    ASSERT_GT(label.size(), suffix.size());
    EXPECT_EQ(label.substr(label.size() - suffix.size()), suffix);
}

} // namespace
