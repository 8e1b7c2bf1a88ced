#include "NamingTestSupport.h"

namespace {

std::uint32_t code(const std::string& name) {
    return qm_core_naming_token_code(naming_test::data(name), name.size(), nullptr, 0, 0);
}

std::uint32_t code(const std::string& name, const std::string& parameter) {
    return qm_core_naming_token_code(naming_test::data(name), name.size(), naming_test::data(parameter),
                                     parameter.size(), 1);
}

} // namespace

TEST(NamingTokenCode, EveryAliasGivesItsKind) {
    struct Group {
        std::uint32_t code;
        std::vector<std::string> names;
    };
    const Group groups[] = {
        {26, {"date"}},
        {27, {"time"}},
        {1, {"year", "년", "연도", "yyyy"}},
        {2, {"month", "월", "mm"}},
        {3, {"day", "일", "dd"}},
        {4, {"week", "주"}},
        {5, {"hour", "시", "hh"}},
        {6, {"minute", "분", "min"}},
        {7, {"second", "초", "sec"}},
        {8, {"tc", "timecode", "타임코드"}},
        {9, {"source", "소스", "소스명", "sourcename"}},
        {10, {"dest", "destination", "목적지", "destname"}},
        {11, {"name", "이름", "recordingname", "recname"}},
        {12, {"folder", "폴더", "foldername"}},
        {13, {"preset", "프리셋", "avpreset"}},
        {14, {"reel", "릴"}},
        {15, {"round", "회차"}},
        {16, {"scene", "씬", "s"}},
        {17, {"shot", "샷", "컷", "cut", "c"}},
        {18, {"t", "take", "테이크"}},
        {19, {"cam", "camera", "카메라", "캠", "camlabel"}},
        {20, {"destletter", "목적지문자"}},
        {21, {"counter", "카운터", "번호"}},
        {22, {"episode", "에피소드", "회", "ep"}},
        {23, {"clip", "클립", "클립명", "clipname"}},
        {24, {"focal", "focallength", "lensfocalmm", "초점거리"}},
    };
    for (const Group& group : groups) {
        for (const std::string& name : group.names) {
            EXPECT_EQ(code(name), group.code) << name;
        }
    }
}

TEST(NamingTokenCode, NamesCompareWithoutAsciiCase) {
    EXPECT_EQ(code("S"), 16u);
    EXPECT_EQ(code("SCENE"), 16u);
    EXPECT_EQ(code("SourceName"), 9u);
    EXPECT_EQ(code("LensFocalMM"), 24u);
    EXPECT_EQ(code("DATE"), 26u);
    EXPECT_EQ(code("CamLabel"), 19u);
}

TEST(NamingTokenCode, UnknownNamesGiveZero) {
    for (const std::string name : {"", "foo", "scenes", " scene", "시간", "tak", "literal", "{scene}"}) {
        EXPECT_EQ(code(name), 0u) << name;
    }
}

TEST(NamingTokenCode, OnlyTakeTimecodeAndCounterTakeAParameter) {
    EXPECT_EQ(code("scene", ""), 0u) << "even the empty parameter";
    EXPECT_EQ(code("scene", "1"), 0u);
    EXPECT_EQ(code("date", ""), 0u);
    EXPECT_EQ(code("year", "yyyy"), 0u);
    EXPECT_EQ(code("foo", "1"), 0u);
}

TEST(NamingTokenCode, TakeAndCounterParameters) {
    struct Case {
        std::string parameter;
        int format; // -1: not accepted
    };
    const Case cases[] = {
        {"1", 1},
        {"2", 2},
        {"3", 3},
        {"4", 4},
        {"5", 5},
        {"A", 6},
        {"a", 6},
        {"01", 2},
        {"001", 3},
        {"0001", 4},
        {"00001", 5},
        {"auto", 0},
        {"03", 3},
        {"+2", 2},
        {"0005", 5},
        {"+01", 1},
        {"", -1},
        {"0", -1},
        {"6", -1},
        {"+", -1},
        {"AUTO", -1},
        {"Auto", -1},
        {"b", -1},
        {"AA", -1},
        {" 1", -1},
        {"1 ", -1},
        {"-1", -1},
        {"000000", -1},
        {"99999999999999999999", -1},
        {"000000000000000000000003", 3},
    };
    for (const Case& c : cases) {
        const std::uint32_t take = c.format < 0 ? 0u : static_cast<std::uint32_t>(c.format) * 256 + 18;
        const std::uint32_t counter = c.format < 0 ? 0u : static_cast<std::uint32_t>(c.format) * 256 + 21;
        EXPECT_EQ(code("take", c.parameter), take) << c.parameter;
        EXPECT_EQ(code("counter", c.parameter), counter) << c.parameter;
    }
    EXPECT_EQ(code("TAKE", "001"), 786u);
    EXPECT_EQ(code("take", "6"), 0u);
    EXPECT_EQ(code("t"), 18u);
    EXPECT_EQ(code("번호", "A"), 6u * 256 + 21);
}

TEST(NamingTokenCode, TimecodeParameters) {
    EXPECT_EQ(code("tc"), 8u);
    EXPECT_EQ(code("tc", "HHMMSS"), 8u);
    EXPECT_EQ(code("tc", "HHMMSSFF"), 264u);
    EXPECT_EQ(code("timecode", "HH:MM:SS"), 520u);
    EXPECT_EQ(code("타임코드", "HH:MM:SS:FF"), 776u);
    EXPECT_EQ(code("Tc", "hh:mm:ss"), 520u);
    EXPECT_EQ(code("tc", "hhmmssff"), 264u);
    EXPECT_EQ(code("tc", ""), 0u);
    EXPECT_EQ(code("tc", "xx"), 0u);
    EXPECT_EQ(code("tc", "HH:MM"), 0u);
}

TEST(NamingTokenCode, ParameterIgnoredWithoutItsFlagAndBadStringsRefused) {
    const std::string take = "take";
    const std::string parameter = "zzz";
    EXPECT_EQ(qm_core_naming_token_code(naming_test::data(take), take.size(), naming_test::data(parameter),
                                        parameter.size(), 0),
              18u);
    EXPECT_EQ(qm_core_naming_token_code(nullptr, 4, nullptr, 0, 0), 0u);
    EXPECT_EQ(qm_core_naming_token_code(naming_test::data(take), take.size(), nullptr, 3, 1), 0u);
    EXPECT_EQ(qm_core_naming_token_code(nullptr, 0, nullptr, 0, 0), 0u) << "empty name";
}
