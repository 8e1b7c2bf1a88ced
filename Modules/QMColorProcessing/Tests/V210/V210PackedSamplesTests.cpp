#include "LUT/Baker/QMLUTBakerTestSupport.h"

#include <QMMedia/Packed/V210PackedSamples.h>
#include <vector>

namespace {

TEST(V210PackedSamplesTests, V210FramesRoundTripBitExact) {
    for (const auto& [width, seed] :
         std::vector<std::pair<int, unsigned>>{{1920, 1}, {1280, 2}, {6, 3}, {722, 4}}) {
        const auto frame = QMRandomFrame(width, 9, kQMPixelFormatV210, seed);
        auto rebuilt = QMCopyFrame(*frame);
        for (std::int32_t row = 0; row < frame->height(); ++row) {
            for (std::size_t offset = 0; offset + kV210BytesPerGroup <= frame->bytesPerRow();
                 offset += kV210BytesPerGroup) {
                const std::size_t at = static_cast<std::size_t>(row) * frame->bytesPerRow() + offset;
                const auto pairs = V210UnpackGroup(frame->bytes().subspan(at).first<kV210BytesPerGroup>());
                V210PackGroup(pairs, rebuilt->bytes().subspan(at).first<kV210BytesPerGroup>());
            }
        }
        EXPECT_TRUE(std::equal(frame->bytes().begin(), frame->bytes().end(), rebuilt->bytes().begin()))
            << width;
    }
}

TEST(V210PackedSamplesTests, RandomSamplesRoundTripThroughBothFormats) {
    std::mt19937 generator(99);
    for (int trial = 0; trial < 2000; ++trial) {
        std::array<QMYCbCrPair, 3> pairs;
        for (auto& pair : pairs) {
            pair = {static_cast<std::uint16_t>(generator() & 0x3FF),
                    static_cast<std::uint16_t>(generator() & 0x3FF),
                    static_cast<std::uint16_t>(generator() & 0x3FF),
                    static_cast<std::uint16_t>(generator() & 0x3FF)};
        }
        std::array<std::byte, kV210BytesPerGroup> group{};
        V210PackGroup(pairs, group);
        ASSERT_EQ(V210UnpackGroup(group), pairs);
        // The top two bits of every word stay 0.
        for (std::size_t word = 0; word < 4; ++word) {
            ASSERT_EQ(static_cast<unsigned>(group[word * 4 + 3]) & 0xC0u, 0u);
        }
        const QMYCbCrPair eightBit{
            static_cast<std::uint16_t>(pairs[0].y0 & 0xFF), static_cast<std::uint16_t>(pairs[0].y1 & 0xFF),
            static_cast<std::uint16_t>(pairs[0].cb & 0xFF), static_cast<std::uint16_t>(pairs[0].cr & 0xFF)};
        std::array<std::byte, 4> bytes{};
        V210PackUYVYPair(eightBit, bytes);
        ASSERT_EQ(V210UnpackUYVYPair(bytes), eightBit);
    }
}

TEST(V210PackedSamplesTests, UYVYFramesRoundTripBitExact) {
    const auto frame = QMRandomFrame(1920, 7, kQMPixelFormat2vuy, 5);
    auto rebuilt = QMPixelBuffer::create(1920, 7, kQMPixelFormat2vuy);
    for (std::size_t offset = 0; offset + 4 <= frame->bytes().size(); offset += 4) {
        V210PackUYVYPair(V210UnpackUYVYPair(frame->bytes().subspan(offset).first<4>()),
                         rebuilt->bytes().subspan(offset).first<4>());
    }
    EXPECT_TRUE(std::equal(frame->bytes().begin(), frame->bytes().end(), rebuilt->bytes().begin()));
}

TEST(V210PackedSamplesTests, SampleOrderFollowsTheWordLayout) {
    // Word 0: Cb0 Y0 Cr0, word 1: Y1 Cb2 Y2, word 2: Cr2 Y3 Cb4, word 3: Y4 Cr4 Y5.
    const std::uint32_t words[4] = {1u | (2u << 10) | (3u << 20), 4u | (5u << 10) | (6u << 20),
                                    7u | (8u << 10) | (9u << 20), 10u | (11u << 10) | (12u << 20)};
    std::array<std::byte, 16> group{};
    std::memcpy(group.data(), words, 16);
    const auto pairs = V210UnpackGroup(group);
    EXPECT_EQ(pairs[0], (QMYCbCrPair{2, 4, 1, 3}));
    EXPECT_EQ(pairs[1], (QMYCbCrPair{6, 8, 5, 7}));
    EXPECT_EQ(pairs[2], (QMYCbCrPair{10, 12, 9, 11}));
    const std::byte uyvy[4] = {std::byte{0x80}, std::byte{0x10}, std::byte{0x81}, std::byte{0xEB}};
    EXPECT_EQ(V210UnpackUYVYPair(std::span<const std::byte, 4>(uyvy)), (QMYCbCrPair{0x10, 0xEB, 0x80, 0x81}));
}

TEST(V210PackedSamplesTests, WideningPlacesTenBitsInTheTopOfSixteen) {
    const std::uint32_t words[4] = {64u | (940u << 10) | (512u << 20), 1023u | (0u << 10) | (1u << 20),
                                    2u | (3u << 10) | (4u << 20), 5u | (6u << 10) | (7u << 20)};
    std::array<std::byte, 16> row{};
    std::memcpy(row.data(), words, 16);
    std::vector<std::byte> wide(6 * 4);
    ASSERT_TRUE(V210WidenRowToV216(row, 6, wide));
    std::vector<std::uint16_t> samples(12);
    std::memcpy(samples.data(), wide.data(), wide.size());
    EXPECT_EQ(samples, (std::vector<std::uint16_t>{64 << 6, 940 << 6, 512 << 6, 1023 << 6, 0 << 6, 1 << 6,
                                                   2 << 6, 3 << 6, 4 << 6, 5 << 6, 6 << 6, 7 << 6}));
    EXPECT_FALSE(V210WidenRowToV216(row, 7, wide));
    EXPECT_FALSE(V210WidenRowToV216(row, 12, wide));
    EXPECT_FALSE(V210WidenRowToV216(row, 6, std::span(wide).first(23)));
}

} // namespace
