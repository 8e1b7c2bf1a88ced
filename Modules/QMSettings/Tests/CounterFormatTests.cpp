#include <QMSettings/Naming/CounterFormat.h>
#include <QMSettings/Naming/TimecodeFormat.h>
#include <gtest/gtest.h>

TEST(CounterFormat, RawValuesWidthsAndOrder) {
    struct Case {
        CounterFormat format;
        const char* raw;
        int width;
    };
    const Case cases[] = {
        {CounterFormat::auto_, "auto", 0}, {CounterFormat::d1, "1", 1},    {CounterFormat::d2, "01", 2},
        {CounterFormat::d3, "001", 3},     {CounterFormat::d4, "0001", 4}, {CounterFormat::d5, "00001", 5},
        {CounterFormat::alpha, "A", 0},
    };
    ASSERT_EQ(CounterFormat::allCases().size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        EXPECT_EQ(CounterFormat::allCases()[index], c.format);
        EXPECT_EQ(c.format.rawValue(), c.raw);
        EXPECT_EQ(c.format.id(), c.raw);
        EXPECT_EQ(c.format.width(), c.width);
        EXPECT_EQ(CounterFormat::fromRawValue(c.raw), c.format);
    }
    for (const char* text : {"Auto", "a", "2", "001 ", "000001", "", "d2"}) {
        EXPECT_EQ(CounterFormat::fromRawValue(text), std::nullopt) << text;
    }
}

TEST(TimecodeFormat, RawValuesAndOrder) {
    struct Case {
        TimecodeFormat format;
        const char* raw;
    };
    const Case cases[] = {
        {TimecodeFormat::hhmmss, "HHMMSS"},
        {TimecodeFormat::hhmmssff, "HHMMSSFF"},
        {TimecodeFormat::hhmmssColon, "HH:MM:SS"},
        {TimecodeFormat::hhmmssffColon, "HH:MM:SS:FF"},
    };
    ASSERT_EQ(TimecodeFormat::allCases().size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(TimecodeFormat::allCases()[index], cases[index].format);
        EXPECT_EQ(cases[index].format.rawValue(), cases[index].raw);
        EXPECT_EQ(TimecodeFormat::fromRawValue(cases[index].raw), cases[index].format);
    }
    for (const char* text : {"hhmmss", "HH:MM:SS:ff", "", "HHMMSS "}) {
        EXPECT_EQ(TimecodeFormat::fromRawValue(text), std::nullopt) << text;
    }
}
