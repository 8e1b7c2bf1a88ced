#include <QMSettings/Source/TimecodeSource.h>
#include <gtest/gtest.h>

TEST(TimecodeSource, RawValueIsIdentityAndUnlocalisedLabel) {
    const struct {
        TimecodeSource source;
        std::string_view raw;
    } rows[] = {{TimecodeSource::videoCardEmbedded, "SDI Embedded"},
                {TimecodeSource::videoCardAudioLTC, "Audio LTC"},
                {TimecodeSource::applicationClock, "Mac Clock"}};
    const auto all = TimecodeSource::allCases();
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        EXPECT_EQ(all[index], rows[index].source);
        EXPECT_EQ(rows[index].source.rawValue(), rows[index].raw);
        EXPECT_EQ(rows[index].source.id(), rows[index].raw);
        EXPECT_EQ(rows[index].source.displayLabel(), rows[index].raw);
        EXPECT_EQ(TimecodeSource::fromRawValue(rows[index].raw), rows[index].source);
    }
}

TEST(TimecodeSource, EverySourceNormalisesToTheEmbeddedTimecode) {
    const auto saved = TimecodeSource::fromRawValue("Audio LTC");
    ASSERT_EQ(saved, TimecodeSource::videoCardAudioLTC) << "the saved case is kept as named";
    EXPECT_EQ(saved->normalizedForCapture(), TimecodeSource::videoCardEmbedded);
    for (TimecodeSource source : TimecodeSource::allCases()) {
        EXPECT_EQ(source.normalizedForCapture(), TimecodeSource::videoCardEmbedded) << source.rawValue();
    }
}

TEST(TimecodeSource, OtherTextsAreRefused) {
    for (std::string_view text : {"sdi embedded", "LTC", "videoCardEmbedded", "", "Mac clock"}) {
        EXPECT_EQ(TimecodeSource::fromRawValue(text), std::nullopt) << text;
    }
}
