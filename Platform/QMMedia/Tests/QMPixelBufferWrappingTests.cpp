#include <QMMedia/QMPixelBuffer.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Memory owned outside the buffer, with a count of how often the buffer gave it back.
struct OwnedMemory {
    std::vector<std::byte> bytes;
    int releases = 0;
    std::function<void()> releaser() {
        return [this] { ++releases; };
    }
};

} // namespace

TEST(QMPixelBufferWrapping, SharesTheOwnersBytesAndReleasesThemOnceWithTheLastReference) {
    OwnedMemory memory{std::vector<std::byte>(100 * 3)};
    memory.bytes[100 + 5] = std::byte{0x7F};
    auto buffer =
        QMPixelBuffer::createWrapping(20, 3, kQMPixelFormatBGRA, 100, memory.bytes.data(), memory.releaser());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->width(), 20);
    EXPECT_EQ(buffer->height(), 3);
    EXPECT_EQ(buffer->bytesPerRow(), 100u) << "rows follow the owner's stride, not 64-byte alignment";
    EXPECT_EQ(buffer->bytes().data(), memory.bytes.data()) << "no copy";
    EXPECT_EQ(buffer->bytes().size(), 300u);
    EXPECT_EQ(buffer->bytes()[105], std::byte{0x7F});
    buffer->bytes()[0] = std::byte{1};
    EXPECT_EQ(memory.bytes[0], std::byte{1}) << "writes land in the owner's memory";

    QMPixelBufferRef second = buffer;
    buffer.reset();
    EXPECT_EQ(memory.releases, 0) << "still referenced";
    second.reset();
    EXPECT_EQ(memory.releases, 1);
}

TEST(QMPixelBufferWrapping, RefusalsLeaveTheMemoryWithItsOwner) {
    struct Case {
        const char* what;
        std::int32_t width;
        std::int32_t height;
        std::uint32_t format;
        std::size_t bytesPerRow;
        bool nullBytes;
    };
    for (const Case& c :
         {Case{"null bytes", 16, 2, kQMPixelFormat2vuy, 64, true},
          Case{"planar format", 16, 2, kQMPixelFormat420v, 64, false},
          Case{"unknown format", 16, 2, QMFourCC('n', 'o', 'p', 'e'), 64, false},
          Case{"zero width", 0, 2, kQMPixelFormat2vuy, 64, false},
          Case{"stride below one row", 16, 2, kQMPixelFormat2vuy, 31, false},
          Case{"v210 stride below a whole group", 7, 1, kQMPixelFormatV210, 64, false},
          Case{"too high", 16, QMPixelBuffer::maximumDimension + 1, kQMPixelFormat2vuy, 64, false}}) {
        OwnedMemory memory{std::vector<std::byte>(256)};
        const auto buffer =
            QMPixelBuffer::createWrapping(c.width, c.height, c.format, c.bytesPerRow,
                                          c.nullBytes ? nullptr : memory.bytes.data(), memory.releaser());
        EXPECT_EQ(buffer, nullptr) << c.what;
        EXPECT_EQ(memory.releases, 0) << c.what;
    }
    // The smallest stride that holds a row is accepted (v210 rows are whole 48-pixel groups of 128 bytes).
    OwnedMemory memory{std::vector<std::byte>(128)};
    EXPECT_NE(
        QMPixelBuffer::createWrapping(7, 1, kQMPixelFormatV210, 128, memory.bytes.data(), memory.releaser()),
        nullptr);
    EXPECT_EQ(memory.releases, 1);
}
