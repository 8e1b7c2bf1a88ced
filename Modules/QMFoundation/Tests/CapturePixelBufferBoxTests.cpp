#include <QMFoundation/CapturePixelBufferBox.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

TEST(CapturePixelBufferBox, KeepsItsBufferAliveAcrossThreads) {
    auto buffer = QMPixelBuffer::create(64, 32, kQMPixelFormatBGRA);
    ASSERT_NE(buffer, nullptr);
    std::weak_ptr<QMPixelBuffer> weak = buffer;
    const auto* raw = buffer.get();
    auto box = std::make_shared<const CapturePixelBufferBox>(std::move(buffer));

    std::int32_t widthSeen = 0;
    std::thread([box, &widthSeen] { widthSeen = box->value()->width(); }).join();
    EXPECT_EQ(widthSeen, 64);
    EXPECT_EQ(box->value().get(), raw);
    EXPECT_FALSE(weak.expired());

    box.reset();
    EXPECT_TRUE(weak.expired()) << "the box was the last holder";
}
