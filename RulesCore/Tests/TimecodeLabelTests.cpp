#include <RulesCore/qm_core.h>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr QMCoreTimecodeComponents tc(unsigned h, unsigned m, unsigned s, unsigned f) {
    return QM_CORE_TIMECODE_COMPONENTS(h, m, s, f);
}

QMCoreTimecodeLabel label(const char* text) {
    QMCoreTimecodeLabel result{};
    const std::size_t length = std::strlen(text);
    std::memcpy(result.bytes, text, length < sizeof result.bytes ? length : sizeof result.bytes);
    result.length = static_cast<uint32_t>(length);
    return result;
}

struct ParseCase {
    const char* text;
    int64_t numerator;
    int64_t denominator;
    QMCoreTimecodeComponents components;
    bool dropFrame;
    bool exact;
};

TEST(TimecodeLabel, ParsedLabelsAndTheirExactness) {
    const ParseCase cases[] = {
        {"10:00:00;00", 30000, 1001, tc(10, 0, 0, 0), true, true},
        {"00:01:00;00", 30000, 1001, tc(0, 1, 0, 0), true, false}, // a dropped frame number
        {"00:01:00;01", 30000, 1001, tc(0, 1, 0, 1), true, false},
        {"00:01:00;02", 30000, 1001, tc(0, 1, 0, 2), true, true},
        {"00:10:00;00", 30000, 1001, tc(0, 10, 0, 0), true, true}, // tenth minutes keep all numbers
        {"00:01:00;03", 60000, 1001, tc(0, 1, 0, 3), true, false},
        {"00:01:00;04", 60000, 1001, tc(0, 1, 0, 4), true, true},
        {"00:01:00;08", 120000, 1001, tc(0, 1, 0, 8), true, true},
        {"00:00:01;00", 90000, 1001, tc(0, 0, 1, 0), true, false}, // 89.91 has no drop-frame labels
        {"00:00:01;00", 30, 1, tc(0, 0, 1, 0), true, false},       // drop-frame needs a 1000/1001 rate
        {"10:00:00;00", 25, 1, tc(10, 0, 0, 0), true, false},
        {"00:00:00:25", 25, 1, tc(0, 0, 0, 25), false, false},
        {"23:59:59:24", 25, 1, tc(23, 59, 59, 24), false, true},
        {"01:02:03:04", 24000, 1001, tc(1, 2, 3, 4), false, true},
        {"00:01:00:00", 30000, 1001, tc(0, 1, 0, 0), false, true},
        {"24:00:00:00", 25, 1, tc(24, 0, 0, 0), false, false},
        {"00:60:00:00", 25, 1, tc(0, 60, 0, 0), false, false},
        {"00:00:60:00", 25, 1, tc(0, 0, 60, 0), false, false},
        {"99:99:99:99", 25, 1, tc(99, 99, 99, 99), false, false},
        {"00:00:00:119", 120, 1, tc(0, 0, 0, 119), false, true},
        {"00:00:00:120", 120, 1, tc(0, 0, 0, 120), false, false},
        {"00:00:00:255", 120, 1, tc(0, 0, 0, 255), false, false},
        {"00:00:00:007", 25, 1, tc(0, 0, 0, 7), false, true},
        {"00:00:00:00", 121, 1, tc(0, 0, 0, 0), false, false}, // above 120 fps
        {"00:00:00:00", 0, 1, tc(0, 0, 0, 0), false, false},
        {"00:00:00:00", 25, 0, tc(0, 0, 0, 0), false, false},
        {"00:00:00:00", -25, -1, tc(0, 0, 0, 0), false, false},
        {"00:00:00:00", INT64_MAX, INT64_MAX, tc(0, 0, 0, 0), false, true}, // 1 fps, without overflow
        {"00:00:00:00", INT64_MAX, 1, tc(0, 0, 0, 0), false, false},
    };
    for (const ParseCase& c : cases) {
        const QMCoreParsedTimecodeLabel parsed =
            qm_core_timecode_parse_source_label(label(c.text), c.numerator, c.denominator);
        EXPECT_EQ(parsed.components, c.components) << c.text << " @" << c.numerator << "/" << c.denominator;
        EXPECT_EQ(parsed.dropFrame, c.dropFrame ? 1 : 0)
            << c.text << " @" << c.numerator << "/" << c.denominator;
        EXPECT_EQ(parsed.exact, c.exact ? 1 : 0) << c.text << " @" << c.numerator << "/" << c.denominator;
        EXPECT_EQ(qm_core_timecode_source_label_is_exact(c.components, c.numerator, c.denominator,
                                                         c.dropFrame ? 1 : 0),
                  c.exact ? 1 : 0)
            << c.text << " @" << c.numerator << "/" << c.denominator;
    }
}

TEST(TimecodeLabel, MalformedLabelsGiveTheAllZeroResult) {
    const char* malformed[] = {
        "1:00:00:00",   // length 10
        "",             // length 0
        "00:00:00:1 ",  // a space among the frame digits
        "00-00-00:00",  // separators
        "00:00:00.00",  // frame separator
        "00:00:00:-1",  // a sign is not a digit
        "0a:00:00:00",  // hex digit
        "00:0 :00:00",  // space in the minutes
        "00:00:00:256", // frames above 255
        "00:00:00:999",
    };
    for (const char* text : malformed) {
        const QMCoreParsedTimecodeLabel parsed = qm_core_timecode_parse_source_label(label(text), 25, 1);
        EXPECT_EQ(parsed.components, 0u) << '"' << text << '"';
        EXPECT_EQ(parsed.dropFrame, 0) << '"' << text << '"';
        EXPECT_EQ(parsed.exact, 0) << '"' << text << '"';
    }
    QMCoreTimecodeLabel tooLong = label("00:00:00;000");
    tooLong.length = 13;
    EXPECT_EQ(qm_core_timecode_parse_source_label(tooLong, 25, 1).components, 0u);
    QMCoreTimecodeLabel huge = label("00:00:00;000");
    huge.length = UINT32_MAX;
    EXPECT_EQ(qm_core_timecode_parse_source_label(huge, 25, 1).dropFrame, 0);

    // Bytes past the length are never read: a valid 11-byte label with junk behind it still parses.
    QMCoreTimecodeLabel padded = label("01:02:03;04");
    padded.bytes[11] = 'x';
    const QMCoreParsedTimecodeLabel parsed = qm_core_timecode_parse_source_label(padded, 30000, 1001);
    EXPECT_EQ(parsed.components, tc(1, 2, 3, 4));
    EXPECT_EQ(parsed.dropFrame, 1);
    EXPECT_EQ(parsed.exact, 1);
}

} // namespace
