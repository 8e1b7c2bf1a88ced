#include <QMSettings/Capture/PixelFormatMode.h>
#include <gtest/gtest.h>

TEST(PixelFormatMode, RawValueIsIdentityAndLabel) {
    const struct {
        PixelFormatMode mode;
        std::string_view raw;
    } rows[] = {{PixelFormatMode::yuv8bit, "8bit YUV"}, {PixelFormatMode::yuv10bit, "10bit YUV"}};
    const auto all = PixelFormatMode::allCases();
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        EXPECT_EQ(all[index], rows[index].mode);
        EXPECT_EQ(rows[index].mode.rawValue(), rows[index].raw);
        EXPECT_EQ(rows[index].mode.id(), rows[index].raw);
        EXPECT_EQ(rows[index].mode.displayLabel(), rows[index].raw);
        EXPECT_EQ(PixelFormatMode::fromRawValue(rows[index].raw), rows[index].mode);
    }
}

TEST(PixelFormatMode, OtherTextsAreRefused) {
    for (std::string_view text : {"8bit yuv", "10-bit YUV", "yuv10bit", "", "10bit YUV "}) {
        EXPECT_EQ(PixelFormatMode::fromRawValue(text), std::nullopt) << text;
    }
}
