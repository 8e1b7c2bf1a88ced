#include "BurnIn/BurnInTestFrames.h"

#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <gtest/gtest.h>

using namespace burn_in_test;

namespace {

class CopyFormatTest : public testing::TestWithParam<std::uint32_t> {};

TEST_P(CopyFormatTest, CopiesPixelsAndPropagatableAttachments) {
    auto frame = makeGreyFrame(GetParam(), 64, 16);
    pixelBytes(*frame)[5] = 77;
    frame->setAttachment("kept", std::string("yes"), QMAttachmentMode::shouldPropagate);
    frame->setAttachment("private", std::int64_t{3}, QMAttachmentMode::shouldNotPropagate);
    std::optional<QMBurnInPixelBufferPool> pool;
    QMPixelBufferRef copy = QMBurnInRenderer::copyPixelBuffer(frame.get(), &pool);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), frame.get());
    EXPECT_EQ(copy->pixelFormat(), GetParam());
    EXPECT_EQ(copy->width(), 64);
    EXPECT_EQ(snapshot(*copy), snapshot(*frame));
    ASSERT_TRUE(copy->attachment("kept"));
    EXPECT_EQ(copy->attachment("kept")->value, QMAttachmentValue(std::string("yes")));
    EXPECT_FALSE(copy->attachment("private"));
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->pixelFormat(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Formats, CopyFormatTest,
                         testing::Values(kQMPixelFormatBGRA, kQMPixelFormat2vuy, kQMPixelFormatV210),
                         [](const testing::TestParamInfo<std::uint32_t>& paramInfo) {
                             return formatName(paramInfo.param);
                         });

TEST(QMBurnInCopyTest, BuffersComeBackToThePoolWhenLetGo) {
    auto frame = makeGreyFrame(kQMPixelFormat2vuy, 32, 8);
    std::optional<QMBurnInPixelBufferPool> pool;
    QMPixelBufferRef first = QMBurnInRenderer::copyPixelBuffer(frame.get(), &pool);
    QMPixelBufferRef second = QMBurnInRenderer::copyPixelBuffer(frame.get(), &pool);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    const QMPixelBuffer* firstAddress = first.get();
    first.reset();
    QMPixelBufferRef third = QMBurnInRenderer::copyPixelBuffer(frame.get(), &pool);
    EXPECT_EQ(third.get(), firstAddress);
    EXPECT_EQ(pool->retainedBufferCount(), 2u);
}

TEST(QMBurnInCopyTest, ReusedBuffersDropTheAttachmentsOfTheirLastFrame) {
    auto tagged = makeGreyFrame(kQMPixelFormatBGRA, 8, 8);
    tagged->setAttachment("old", std::string("x"), QMAttachmentMode::shouldPropagate);
    auto plain = makeGreyFrame(kQMPixelFormatBGRA, 8, 8);
    std::optional<QMBurnInPixelBufferPool> pool;
    QMBurnInRenderer::copyPixelBuffer(tagged.get(), &pool).reset();
    QMPixelBufferRef copy = QMBurnInRenderer::copyPixelBuffer(plain.get(), &pool);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->attachment("old"));
}

TEST(QMBurnInCopyTest, APoolOfAnotherSizeOrFormatIsReplaced) {
    auto large = makeGreyFrame(kQMPixelFormatV210, 1920, 1080);
    auto small = makeGreyFrame(kQMPixelFormatV210, 1280, 720);
    auto other = makeGreyFrame(kQMPixelFormat2vuy, 1280, 720);
    std::optional<QMBurnInPixelBufferPool> pool;
    ASSERT_TRUE(QMBurnInRenderer::copyPixelBuffer(large.get(), &pool));
    EXPECT_EQ(pool->width(), 1920);
    QMPixelBufferRef copy = QMBurnInRenderer::copyPixelBuffer(small.get(), &pool);
    ASSERT_TRUE(copy);
    EXPECT_EQ(pool->width(), 1280);
    EXPECT_EQ(pool->height(), 720);
    EXPECT_EQ(snapshot(*copy), snapshot(*small));
    ASSERT_TRUE(QMBurnInRenderer::copyPixelBuffer(other.get(), &pool));
    EXPECT_EQ(pool->pixelFormat(), kQMPixelFormat2vuy);
}

TEST(QMBurnInCopyTest, RefusesMissingArgumentsAndOtherFormats) {
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 8, 8);
    std::optional<QMBurnInPixelBufferPool> pool;
    EXPECT_FALSE(QMBurnInRenderer::copyPixelBuffer(nullptr, &pool));
    EXPECT_FALSE(QMBurnInRenderer::copyPixelBuffer(frame.get(), nullptr));
    auto planar = QMPixelBuffer::create(8, 8, kQMPixelFormatX420);
    EXPECT_FALSE(QMBurnInRenderer::copyPixelBuffer(planar.get(), &pool));
    auto wide = QMPixelBuffer::create(8, 8, kQMPixelFormatV216);
    EXPECT_FALSE(QMBurnInRenderer::copyPixelBuffer(wide.get(), &pool));
    auto oddUyvy = QMPixelBuffer::create(7, 8, kQMPixelFormat2vuy);
    EXPECT_FALSE(QMBurnInRenderer::copyPixelBuffer(oddUyvy.get(), &pool));
    EXPECT_FALSE(pool);
}

TEST(QMBurnInCopyTest, PoolsRefuseSizesAndFormatsThatCannotBeAllocated) {
    EXPECT_FALSE(QMBurnInPixelBufferPool::make(0, 8, kQMPixelFormatBGRA));
    EXPECT_FALSE(QMBurnInPixelBufferPool::make(8, QMPixelBuffer::maximumDimension + 1, kQMPixelFormatBGRA));
    EXPECT_FALSE(QMBurnInPixelBufferPool::make(8, 8, QMFourCC('n', 'o', 'n', 'e')));
    EXPECT_TRUE(QMBurnInPixelBufferPool::make(8, 8, kQMPixelFormatV210));
}

} // namespace
