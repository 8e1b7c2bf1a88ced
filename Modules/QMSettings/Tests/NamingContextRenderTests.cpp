#include <QMSettings/Naming/NamingContext.h>
#include <QMSettings/Naming/NamingDisplayValues.h>
#include <QMSettings/Naming/NamingTokenSequence.h>
#include <RulesCore/qm_core_naming.h>
#include <array>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using Tokens = std::vector<NamingToken>;

NamingToken lit(const char* text) {
    return NamingToken::literal(text);
}

// 2024-03-09 10:07:05 UTC, a Saturday in week 10.
constexpr double kUnixSeconds = 1709978825;

NamingContextCalendar utc() {
    NamingContextCalendar calendar;
    calendar.secondsFromGMT = 0;
    return calendar;
}

NamingContext cleanContext() {
    NamingContext context;
    context.date = QMDate::fromUnixSeconds(kUnixSeconds);
    context.sourceName = "Src";
    context.destinationName = "Dest";
    context.recordingName = "Rec";
    context.folderName = "Folder";
    context.avPresetName = "Preset";
    context.reel = "R2";
    context.round = "3";
    context.scene = "12";
    context.shot = "3";
    context.takeNumber = 4;
    context.cameraLabel = "B";
    context.timecodeString = "01:02:03:04";
    context.counter = 7;
    context.destinationIndex = 2;
    context.episode = "EP1";
    context.clipName = "A001C003_220101_R1AB";
    context.lensFocalMM = 35;
    context.dateCalendar = utc();
    return context;
}

NamingDisplayValues cleanValues() {
    NamingDisplayValues values;
    values.date = QMDate::fromUnixSeconds(kUnixSeconds);
    values.sourceName = "Src";
    values.destinationName = "Dest";
    values.recordingName = "Rec";
    values.folderName = "Folder";
    values.avPresetName = "Preset";
    values.reel = "R2";
    values.round = "3";
    values.scene = "12";
    values.shot = "3";
    values.takeNumber = 4;
    values.cameraLabel = "B";
    values.timecodeString = "01:02:03:04";
    values.counter = 7;
    values.destinationIndex = 2;
    values.episode = "EP1";
    values.clipName = "A001C003_220101_R1AB";
    values.lensFocalMM = 35;
    return values;
}

// Every token the grammar can name, with each format.
Tokens everyToken() {
    Tokens tokens;
    for (NamingToken::Kind kind : NamingToken::allKinds()) {
        if (kind == NamingToken::Kind::literal) {
            tokens.push_back(lit("/x{"));
            continue;
        }
        const auto kindCode = static_cast<std::uint32_t>(kind) + 1;
        for (std::uint32_t format = 0; format < 7; ++format) {
            if (auto token = NamingToken::fromRulesCoreCode(kindCode, format)) {
                if (format == 0 || token->counterFormat() || token->timecodeFormat()) {
                    tokens.push_back(*token);
                }
            }
        }
    }
    return tokens;
}

// The render request written out by hand from the values above, independent of the bridge, and
// handed straight to the rules core.
struct DirectRequest {
    std::uint8_t mode = 0;
    std::uint8_t shortClip = 0;
    std::uint8_t slateWidth = 255;
    std::uint32_t flags = 0x07 | 0x20 | 0x40 | 0x80 | 0x100;
    std::array<std::int64_t, 7> date{2024, 3, 9, 10, 10, 7, 5};
    std::array<const char*, 18> fields{
        "Src",      "Dest", "Rec",    "Folder",   "Preset",   "R2",
        "3",        "12",   "3",      "B",        "EP1",      "A001C003_220101_R1AB",
        "A001C003", "35mm", "010203", "01020304", "01:02:03", "01:02:03:04"};

    std::vector<std::uint8_t> bytes(const Tokens& tokens) const {
        std::vector<std::uint8_t> out{1, mode, shortClip, slateWidth, 1};
        const auto integer = [&](std::uint64_t value, int size) {
            for (int index = 0; index < size; ++index) {
                out.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
            }
        };
        const auto text = [&](const std::string& value) {
            integer(value.size(), 8);
            out.insert(out.end(), value.begin(), value.end());
        };
        integer(flags, 4);
        for (std::int64_t part : date) {
            integer(static_cast<std::uint64_t>(part), 8);
        }
        integer(4, 8);
        integer(7, 8);
        integer(2, 8);
        for (const char* field : fields) {
            text(field);
        }
        text("12");
        text("3");
        integer(tokens.size(), 8);
        for (const NamingToken& token : tokens) {
            integer(token.rulesCoreCode(), 4);
            text(token.literalText().value_or(std::string()));
        }
        return out;
    }

    // The rules core's answer: status, then the name.
    std::pair<int, std::string> render(const Tokens& tokens) const {
        const std::vector<std::uint8_t> request = bytes(tokens);
        const std::int64_t length =
            qm_core_naming_text(QM_CORE_NAMING_OP_RENDER, request.data(), request.size(), 0, 0, nullptr, 0);
        EXPECT_GE(length, 9);
        std::vector<std::uint8_t> answer(static_cast<std::size_t>(length));
        qm_core_naming_text(QM_CORE_NAMING_OP_RENDER, request.data(), request.size(), 0, 0, answer.data(),
                            answer.size());
        return {answer[0], std::string(answer.begin() + 9, answer.end())};
    }
};

} // namespace

TEST(NamingContextRender, EveryTokenRendersAsTheRulesCoreRendersIt) {
    const NamingContext context = cleanContext();
    DirectRequest direct;
    for (const NamingToken& token : everyToken()) {
        const auto [status, name] = direct.render({token});
        ASSERT_EQ(status, 0) << token.displayName();
        EXPECT_EQ(NamingTokenSequence::render({token}, context), name) << token.displayName();
    }
    const Tokens all = everyToken();
    EXPECT_EQ(NamingTokenSequence::render(all, context), direct.render(all).second);

    DirectRequest shortClip;
    shortClip.shortClip = 1;
    EXPECT_EQ(NamingTokenSequence::render(all, context, true), shortClip.render(all).second);

    NamingContext withWidth = context;
    withWidth.slateCounterWidth = CounterFormat::d4;
    DirectRequest width;
    width.slateWidth = 4;
    EXPECT_EQ(NamingTokenSequence::render(all, withWidth), width.render(all).second);
}

TEST(NamingContextRender, EveryTokenPreviewsAsTheRulesCoreRendersIt) {
    DirectRequest direct;
    direct.mode = 1;
    direct.flags = 0x07;
    // Previews split dates with the default calendar, in the local time zone.
    const auto parts = NamingContextCalendar{}.parts(QMDate::fromUnixSeconds(kUnixSeconds));
    ASSERT_TRUE(parts);
    direct.date = {parts->year, parts->month,  parts->day,   parts->weekOfYear,
                   parts->hour, parts->minute, parts->second};
    for (const NamingToken& token : everyToken()) {
        const auto [status, name] = direct.render({token});
        ASSERT_EQ(status, 0) << token.displayName();
        EXPECT_EQ(NamingTokenSequence::renderDisplay({token}, cleanValues()),
                  NamingDisplayRendering::value(name))
            << token.displayName();
    }
}

TEST(NamingContextRender, DefaultFormatAndSlateWidths) {
    NamingContext context = cleanContext();
    context.cameraLabel = "A";
    const Tokens& format = NamingToken::defaultFormat();
    EXPECT_EQ(NamingTokenSequence::render(format, context), "S12_C03_T04-A");
    context.slateCounterWidth = CounterFormat::d3;
    EXPECT_EQ(NamingTokenSequence::render(format, context), "S012_C003_T004-A");
    context.slateCounterWidth = CounterFormat::auto_;
    EXPECT_EQ(NamingTokenSequence::render(format, context), "S12_C03_T04-A");

    struct Case {
        const char* scene;
        std::optional<CounterFormat> width;
        const char* rendered;
    };
    const Case scenes[] = {
        {"12A", std::nullopt, "12A"},      {"+7", std::nullopt, "07"},       {"7", CounterFormat::d1, "7"},
        {"7", CounterFormat::d5, "00007"}, {"7", CounterFormat::alpha, "7"}, {"-0", std::nullopt, "00"},
        {"-5", std::nullopt, "-5"},        {"1 2", std::nullopt, "1_2"},
    };
    for (const Case& c : scenes) {
        NamingContext sceneContext = cleanContext();
        sceneContext.scene = c.scene;
        sceneContext.slateCounterWidth = c.width;
        EXPECT_EQ(NamingTokenSequence::render({NamingToken::scene()}, sceneContext), c.rendered) << c.scene;
    }
}

TEST(NamingContextRender, TakeNumbersCountersAndLetters) {
    struct Case {
        NamingToken token;
        std::int64_t value;
        std::optional<CounterFormat> slateWidth;
        const char* rendered;
    };
    const Case cases[] = {
        {NamingToken::takeNumber(CounterFormat::alpha), 27, std::nullopt, "AA"},
        {NamingToken::takeNumber(CounterFormat::alpha), 0, std::nullopt, "A"},
        {NamingToken::takeNumber(CounterFormat::d3), 4, std::nullopt, "004"},
        {NamingToken::takeNumber(CounterFormat::auto_), 4, std::nullopt, "04"},
        {NamingToken::takeNumber(CounterFormat::auto_), 4, CounterFormat::alpha, "D"},
        {NamingToken::takeNumber(CounterFormat::auto_), 4, CounterFormat::d1, "4"},
        {NamingToken::takeNumber(CounterFormat::d2), -3, std::nullopt, "-3"},
        {NamingToken::takeNumber(CounterFormat::d2), 0x100000005LL, std::nullopt, "05"},
        {NamingToken::counter(CounterFormat::d5), 7, std::nullopt, "00007"},
        {NamingToken::counter(CounterFormat::auto_), 123, CounterFormat::d2, "123"},
    };
    for (const Case& c : cases) {
        NamingContext context = cleanContext();
        context.takeNumber = c.value;
        context.counter = c.value;
        context.slateCounterWidth = c.slateWidth;
        EXPECT_EQ(NamingTokenSequence::render({c.token}, context), c.rendered)
            << c.token.displayName() << c.value;
    }
    for (const auto& [index, letter] : std::vector<std::pair<std::int64_t, const char*>>{
             {1, "A"}, {2, "B"}, {28, "AB"}, {0, "A"}, {-4, "A"}}) {
        NamingContext context = cleanContext();
        context.destinationIndex = index;
        EXPECT_EQ(NamingTokenSequence::render({NamingToken::destinationLetter()}, context), letter) << index;
    }
}

TEST(NamingContextRender, Timecodes) {
    struct Case {
        const char* timecode;
        std::array<const char*, 4> rendered;
    };
    const Case cases[] = {
        {"01:02:03:04", {"010203", "01020304", "01:02:03", "01:02:03:04"}},
        {"01:02:03;04", {"010203", "01020304", "01:02:03", "01:02:03:04"}},
        {"01:02:03", {"010203", "01020300", "01:02:03", "01:02:03:00"}},
        {"010203", {"010203", "010203", "010203", "010203"}},
        {"01::02:03:04:05", {"010203", "01020304", "01:02:03", "01:02:03:04"}},
        {"1:2:3", {"123", "12300", "1:2:3", "1:2:3:00"}},
        {"12:34", {"1234", "1234", "1234", "1234"}},
        {"", {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        NamingContext context = cleanContext();
        context.timecodeString = c.timecode;
        for (TimecodeFormat format : TimecodeFormat::allCases()) {
            EXPECT_EQ(NamingTokenSequence::render({NamingToken::timecode(format)}, context),
                      c.rendered[format.rulesCoreCode()])
                << c.timecode << " " << format.rawValue();
        }
    }
}

TEST(NamingContextRender, LensFocalLength) {
    struct Case {
        std::optional<double> focal;
        const char* rendered;
    };
    const Case cases[] = {
        {50, "50mm"},
        {35.5, "35.5mm"},
        {1200, "1200mm"},
        {4, "4mm"},
        {3.9, ""},
        {1201, ""},
        {std::nullopt, ""},
        {12.3456789, "12.3457mm"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const Case& c : cases) {
        NamingContext context = cleanContext();
        context.lensFocalMM = c.focal;
        EXPECT_EQ(NamingTokenSequence::render({lit("f"), NamingToken::lensFocalMM()}, context),
                  std::string("f") + c.rendered);
    }
}

TEST(NamingContextRender, FileNameFallbacks) {
    NamingContext context = cleanContext();
    context.recordingName = "";
    context.cameraLabel = "";
    EXPECT_EQ(
        NamingTokenSequence::render({NamingToken::recordingName(), NamingToken::cameraLabel()}, context),
        "UntitledA");

    NamingContext clip = cleanContext();
    clip.clipName = "";
    clip.reel = "";
    clip.counter = 7;
    EXPECT_EQ(NamingTokenSequence::render({NamingToken::clipName()}, clip), "A001C007");
    clip.reel = "R2";
    EXPECT_EQ(NamingTokenSequence::render({NamingToken::clipName()}, clip), "R2C007");
    clip.reel = "R/2";
    EXPECT_EQ(NamingTokenSequence::render({NamingToken::clipName()}, clip), "R_2C007")
        << "the reel is sanitised";

    NamingContext arri = cleanContext();
    arri.clipName = "A001C003_220101_R1AB";
    EXPECT_EQ(NamingTokenSequence::render({NamingToken::clipName()}, arri, true), "A001C003");
    EXPECT_EQ(NamingTokenSequence::render({NamingToken::clipName()}, arri, false), "A001C003_220101_R1AB");
    arri.clipName = "A001C000_220101_R1AB";
    EXPECT_EQ(NamingTokenSequence::render({NamingToken::clipName()}, arri, true), "A001C000_220101_R1AB");
}

TEST(NamingContextRender, ValuesAreSanitisedButLiteralsAreNot) {
    NamingContext context = cleanContext();
    context.sourceName = "Cam/1: wide.";
    EXPECT_EQ(
        NamingTokenSequence::render({NamingToken::sourceName(), lit("/"), NamingToken::reel()}, context),
        "Cam_1__wide/R2");
    context.episode = "\xEC\x97\x90\xED\x94\xBC\xEC\x86\x8C\xEB\x93\x9C 3";
    EXPECT_EQ(NamingTokenSequence::render({NamingToken::episode()}, context),
              "\xEC\x97\x90\xED\x94\xBC\xEC\x86\x8C\xEB\x93\x9C_3");
    context.round = "..";
    EXPECT_EQ(NamingTokenSequence::render({lit("["), NamingToken::round(), lit("]")}, context), "[]");
}

TEST(NamingContextRender, DatePartsFollowTheCalendar) {
    const Tokens format = NamingToken::parseTemplate("{year}-{month}-{day}_{week}_{hour}{minute}{second}");
    NamingContext context = cleanContext();
    EXPECT_EQ(NamingTokenSequence::render(format, context), "2024-03-09_10_100705");
    context.dateCalendar.secondsFromGMT = 14 * 3600;
    EXPECT_EQ(NamingTokenSequence::render(format, context), "2024-03-10_11_000705");
    context.dateCalendar.secondsFromGMT = -11 * 3600;
    EXPECT_EQ(NamingTokenSequence::render(format, context), "2024-03-08_10_230705");
    context.date = QMDate::fromUnixSeconds(-0.5);
    context.dateCalendar.secondsFromGMT = 0;
    EXPECT_EQ(NamingTokenSequence::render(format, context), "1969-12-31_01_235959");
    context.date = QMDate::fromUnixSeconds(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(NamingTokenSequence::render(format, context), "0000-00-00_00_000000") << "no parts, all zero";
}

TEST(NamingContextRender, DefaultCalendarUsesTheLocalTimeZone) {
    for (double unix : {kUnixSeconds, 1641038400.0, -86400.0 * 400}) {
        const auto time = static_cast<std::time_t>(unix);
        std::tm local{};
        ASSERT_NE(localtime_r(&time, &local), nullptr);
        const auto parts = NamingContextCalendar{}.parts(QMDate::fromUnixSeconds(unix));
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->year, local.tm_year + 1900);
        EXPECT_EQ(parts->month, local.tm_mon + 1);
        EXPECT_EQ(parts->day, local.tm_mday);
        EXPECT_EQ(parts->hour, local.tm_hour);
        EXPECT_EQ(parts->minute, local.tm_min);
        EXPECT_EQ(parts->second, local.tm_sec);
    }
}

TEST(NamingContextRender, WeekNumbering) {
    struct Case {
        double unixNoon;
        std::int32_t firstWeekday;
        std::int32_t minimumDays;
        std::int64_t week;
    };
    const Case cases[] = {
        {1641038400, 1, 1, 1},  // 2022-01-01, Saturday
        {1641124800, 1, 1, 2},  // 2022-01-02, Sunday
        {1704024000, 1, 1, 1},  // 2023-12-31 belongs to the first week of 2024
        {1735387200, 1, 1, 52}, // 2024-12-28
        {1641038400, 2, 4, 52}, // ISO: 2022-01-01 is in week 52 of 2021
        {1609502400, 2, 4, 53}, // ISO: 2021-01-01 is in week 53 of 2020
        {1735646400, 2, 4, 1},  // ISO: 2024-12-31 is in week 1 of 2025
        {1641124800, 9, 0, 1},  // out of range, clamped: weeks from Saturday, 2022-01-01 starts week 1
        {1641643200, 9, 0, 2},  // and 2022-01-08, the next Saturday, starts week 2
    };
    for (const Case& c : cases) {
        NamingContextCalendar calendar = utc();
        calendar.firstWeekday = c.firstWeekday;
        calendar.minimumDaysInFirstWeek = c.minimumDays;
        const auto parts = calendar.parts(QMDate::fromUnixSeconds(c.unixNoon));
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->weekOfYear, c.week) << c.unixNoon << " " << c.firstWeekday;
    }
    // 11 January 1 BC (astronomical year 0) is in year 1 of the era before.
    const auto ancient = utc().parts(QMDate::fromUnixSeconds(-62167219200.0 + 10 * 86400));
    ASSERT_TRUE(ancient);
    EXPECT_EQ(ancient->year, 1);
    EXPECT_EQ(ancient->month, 1);
    EXPECT_EQ(ancient->day, 11);
    EXPECT_FALSE(utc().parts(QMDate::fromUnixSeconds(1e300)));
}

TEST(NamingContextRender, PreviewsReportTheFirstMissingToken) {
    const Tokens format{NamingToken::scene(), lit("_"), NamingToken::takeNumber(CounterFormat::auto_)};
    NamingDisplayValues values;
    values.scene = "5";
    EXPECT_EQ(NamingTokenSequence::renderDisplay(format, values),
              NamingDisplayRendering::missing(NamingToken::takeNumber(CounterFormat::auto_)));
    values.takeNumber = 3;
    EXPECT_EQ(NamingTokenSequence::renderDisplay(format, values), NamingDisplayRendering::value("05_03"));

    NamingContext context = cleanContext();
    context.recordingName = "";
    EXPECT_EQ(NamingTokenSequence::render({NamingToken::recordingName()}, context), "Untitled");
    NamingDisplayValues empty;
    empty.recordingName = "";
    EXPECT_EQ(NamingTokenSequence::renderDisplay({NamingToken::recordingName()}, empty),
              NamingDisplayRendering::missing(NamingToken::recordingName()));

    struct Case {
        const char* name;
        NamingToken token;
        NamingDisplayValues values;
    };
    NamingDisplayValues blank;
    blank.scene = " \n";
    NamingDisplayValues noIndex;
    noIndex.destinationIndex = 0;
    NamingDisplayValues badFocal;
    badFocal.lensFocalMM = 2;
    NamingDisplayValues blankTimecode;
    blankTimecode.timecodeString = "  ";
    const Case missing[] = {
        {"a date part without a date", NamingToken::week(), NamingDisplayValues{}},
        {"an unknown take", NamingToken::takeNumber(CounterFormat::alpha), NamingDisplayValues{}},
        {"an unknown counter", NamingToken::counter(CounterFormat::d2), NamingDisplayValues{}},
        {"a blank scene", NamingToken::scene(), blank},
        {"a destination index below 1", NamingToken::destinationLetter(), noIndex},
        {"a focal length out of range", NamingToken::lensFocalMM(), badFocal},
        {"a blank timecode", NamingToken::timecode(TimecodeFormat::hhmmss), blankTimecode},
        {"an unknown camera label", NamingToken::cameraLabel(), NamingDisplayValues{}},
        {"an unknown clip name", NamingToken::clipName(), NamingDisplayValues{}},
    };
    for (const Case& c : missing) {
        EXPECT_EQ(NamingTokenSequence::renderDisplay({lit("x"), c.token}, c.values),
                  NamingDisplayRendering::missing(c.token))
            << c.name;
    }
}

TEST(NamingContextRender, PreviewsTrimButDoNotSanitise) {
    NamingDisplayValues values;
    values.sourceName = "  Cam/1: wide \n";
    values.scene = " 7 ";
    values.date = QMDate::fromUnixSeconds(kUnixSeconds);
    values.timecodeString = " 01:02:03 ";
    values.destinationIndex = 3;
    const auto rendered = NamingTokenSequence::renderDisplay(
        {NamingToken::sourceName(), lit("|"), NamingToken::scene(), lit("|"),
         NamingToken::timecode(TimecodeFormat::hhmmssffColon), lit("|"), NamingToken::destinationLetter(),
         lit("|"), NamingToken::year()},
        values);
    EXPECT_EQ(rendered, NamingDisplayRendering::value("Cam/1: wide|07|01:02:03:00|C|2024"));
    EXPECT_TRUE(rendered.isValue());
    EXPECT_EQ(rendered.missingToken(), std::nullopt);
    EXPECT_EQ(NamingDisplayRendering::missing(NamingToken::day()).text(), std::nullopt);
}
