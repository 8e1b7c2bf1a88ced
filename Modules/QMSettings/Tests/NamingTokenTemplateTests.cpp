#include "Naming/NamingJSON.h"

#include <QMSettings/Naming/NamingToken.h>
#include <QMSettings/Naming/NamingTokenSequence.h>
#include <RulesCore/qm_core_naming.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Tokens = std::vector<NamingToken>;

NamingToken lit(const char* text) {
    return NamingToken::literal(text);
}

// Every token the grammar can name, with each format.
Tokens everyToken() {
    Tokens tokens;
    for (NamingToken::Kind kind : NamingToken::allKinds()) {
        switch (kind) {
        case NamingToken::Kind::timecode:
            for (TimecodeFormat format : TimecodeFormat::allCases()) {
                tokens.push_back(NamingToken::timecode(format));
            }
            break;
        case NamingToken::Kind::takeNumber:
        case NamingToken::Kind::counter:
            for (CounterFormat format : CounterFormat::allCases()) {
                tokens.push_back(kind == NamingToken::Kind::counter ? NamingToken::counter(format)
                                                                    : NamingToken::takeNumber(format));
            }
            break;
        case NamingToken::Kind::literal:
            tokens.push_back(lit("S_{x}"));
            break;
        default:
            tokens.push_back(*NamingToken::fromRulesCoreCode(static_cast<std::uint32_t>(kind) + 1, 0));
            break;
        }
    }
    return tokens;
}

void appendU64(std::vector<std::uint8_t>& bytes, std::uint64_t value) {
    for (int index = 0; index < 8; ++index) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
    }
}

// Operation 16 called directly, with the brace tape written out by hand (every brace of these
// literals stands alone).
std::string directPlaceholder(std::uint32_t code, const std::string& literal) {
    std::vector<std::uint8_t> payload;
    appendU64(payload, literal.size());
    payload.insert(payload.end(), literal.begin(), literal.end());
    appendU64(payload, literal.size());
    for (char c : literal) {
        payload.push_back(c == '{' ? 1 : (c == '}' ? 2 : 0));
    }
    const std::int64_t length = qm_core_naming_text(QM_CORE_NAMING_OP_PLACEHOLDER, payload.data(),
                                                    payload.size(), code, 0, nullptr, 0);
    EXPECT_GE(length, 0);
    std::string out(static_cast<std::size_t>(length), '\0');
    qm_core_naming_text(QM_CORE_NAMING_OP_PLACEHOLDER, payload.data(), payload.size(), code, 0,
                        reinterpret_cast<std::uint8_t*>(out.data()), out.size());
    return out;
}

} // namespace

TEST(NamingTokenFormats, CounterAndTimecodeFormatCodesAndLabels) {
    const char* labels[] = {"Auto", "1", "01", "001", "0001", "00001", "A"};
    for (std::uint32_t code = 0; code < 7; ++code) {
        const auto format = CounterFormat::fromRulesCoreCode(code);
        ASSERT_TRUE(format) << code;
        EXPECT_EQ(*format, CounterFormat::allCases()[code]);
        EXPECT_EQ(format->rulesCoreCode(), code);
        EXPECT_EQ(format->displayLabel(), labels[code]);
    }
    for (std::int64_t code : {-1, 7, 255}) {
        EXPECT_EQ(CounterFormat::fromRulesCoreCode(code), std::nullopt) << code;
    }
    for (std::uint32_t code = 0; code < 4; ++code) {
        const auto format = TimecodeFormat::fromRulesCoreCode(code);
        ASSERT_TRUE(format) << code;
        EXPECT_EQ(format->rulesCoreCode(), code);
        EXPECT_EQ(format->displayLabel(), format->rawValue());
    }
    EXPECT_EQ(TimecodeFormat::fromRulesCoreCode(4), std::nullopt);
}

TEST(NamingTokenTemplate, CodesNamesAndPlaceholdersOfEveryToken) {
    struct Case {
        NamingToken token;
        std::uint32_t code;
        const char* displayName;
        const char* placeholder;
    };
    const Case cases[] = {
        {NamingToken::year(), 1, "Year", "{year}"},
        {NamingToken::month(), 2, "Month", "{month}"},
        {NamingToken::day(), 3, "Day", "{day}"},
        {NamingToken::week(), 4, "Week", "{week}"},
        {NamingToken::hour(), 5, "Hour", "{hour}"},
        {NamingToken::minute(), 6, "Minute", "{minute}"},
        {NamingToken::second(), 7, "Second", "{second}"},
        {NamingToken::timecode(TimecodeFormat::hhmmss), 8, "TC(HHMMSS)", "{tc}"},
        {NamingToken::timecode(TimecodeFormat::hhmmssff), 8 + 256, "TC(HHMMSSFF)", "{tc:HHMMSSFF}"},
        {NamingToken::timecode(TimecodeFormat::hhmmssColon), 8 + 512, "TC(HH:MM:SS)", "{tc:HH:MM:SS}"},
        {NamingToken::timecode(TimecodeFormat::hhmmssffColon), 8 + 768, "TC(HH:MM:SS:FF)",
         "{tc:HH:MM:SS:FF}"},
        {NamingToken::sourceName(), 9, "SourceName", "{source}"},
        {NamingToken::destinationName(), 10, "DestinationName", "{dest}"},
        {NamingToken::recordingName(), 11, "RecordingName", "{name}"},
        {NamingToken::folderName(), 12, "FolderName", "{folder}"},
        {NamingToken::avPresetName(), 13, "AVPresetName", "{preset}"},
        {NamingToken::reel(), 14, "Reel", "{reel}"},
        {NamingToken::round(), 15, "Round", "{round}"},
        {NamingToken::scene(), 16, "Scene", "{scene}"},
        {NamingToken::shot(), 17, "Shot", "{shot}"},
        {NamingToken::takeNumber(CounterFormat::auto_), 18, "Take(auto)", "{take}"},
        {NamingToken::takeNumber(CounterFormat::d1), 18 + 256, "Take(1)", "{take:1}"},
        {NamingToken::takeNumber(CounterFormat::d3), 18 + 768, "Take(001)", "{take:001}"},
        {NamingToken::takeNumber(CounterFormat::alpha), 18 + 1536, "Take(A)", "{take:A}"},
        {NamingToken::cameraLabel(), 19, "CamLabel", "{cam}"},
        {NamingToken::destinationLetter(), 20, "DestLetter", "{destletter}"},
        {NamingToken::counter(CounterFormat::auto_), 21, "Counter(auto)", "{counter}"},
        {NamingToken::counter(CounterFormat::d5), 21 + 1280, "Counter(00001)", "{counter:00001}"},
        {NamingToken::episode(), 22, "Episode", "{episode}"},
        {NamingToken::clipName(), 23, "ClipName", "{clip}"},
        {NamingToken::lensFocalMM(), 24, "FocalLength", "{focal}"},
        {lit("x"), 25, "\"x\"", "x"},
        {lit(""), 25, "\" \"", ""},
        {lit("a{b}c"), 25, "\"a{b}c\"", "a{{b}}c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.token.rulesCoreCode(), c.code) << c.displayName;
        EXPECT_EQ(c.token.displayName(), c.displayName);
        EXPECT_EQ(c.token.templatePlaceholder(), c.placeholder) << c.displayName;
        EXPECT_EQ(c.token.isLiteral(), c.code == 25) << c.displayName;
    }
}

TEST(NamingTokenTemplate, PlaceholdersAreTheRulesCoresOwn) {
    for (const NamingToken& token : everyToken()) {
        EXPECT_EQ(token.templatePlaceholder(),
                  directPlaceholder(token.rulesCoreCode(), token.literalText().value_or(std::string())))
            << token.displayName();
    }
}

TEST(NamingTokenTemplate, RulesCoreCodesComeBackAsTokens) {
    for (const NamingToken& token : everyToken()) {
        if (token.isLiteral()) {
            continue;
        }
        EXPECT_EQ(NamingToken::fromRulesCoreCode(token.rulesCoreCode() & 0xFF, token.rulesCoreCode() >> 8),
                  token);
    }
    EXPECT_EQ(NamingToken::fromRulesCoreCode(25, 0), std::nullopt) << "literal text has no code";
    EXPECT_EQ(NamingToken::fromRulesCoreCode(0, 0), std::nullopt);
    EXPECT_EQ(NamingToken::fromRulesCoreCode(26, 0), std::nullopt);
    EXPECT_EQ(NamingToken::fromRulesCoreCode(8, 4), std::nullopt);
    EXPECT_EQ(NamingToken::fromRulesCoreCode(18, 7), std::nullopt);
    EXPECT_EQ(NamingToken::fromRulesCoreCode(16, 3), NamingToken::scene())
        << "kinds without a format ignore it";
}

TEST(NamingTokenTemplate, ParsesTemplateText) {
    struct Case {
        const char* text;
        Tokens tokens;
        std::vector<std::string> unknown;
        bool unbalanced;
    };
    const Case cases[] = {
        {"S{scene}_C{shot}_T{take}-{cam}", NamingToken::sceneCutTakeCamFormat(), {}, false},
        {"{ Scene }", {NamingToken::scene()}, {}, false},
        {"{\tSCENE}", {NamingToken::scene()}, {}, false},
        {"{\xEC\x94\xAC}", {NamingToken::scene()}, {}, false},
        {"{\xEC\xBB\xB7}", {NamingToken::shot()}, {}, false},
        {"{date}_{time}",
         {NamingToken::year(), NamingToken::month(), NamingToken::day(), lit("_"), NamingToken::hour(),
          NamingToken::minute(), NamingToken::second()},
         {},
         false},
        {"{tc:hh:mm:ss}", {NamingToken::timecode(TimecodeFormat::hhmmssColon)}, {}, false},
        {"{Timecode:HH:MM:SS:FF }", {NamingToken::timecode(TimecodeFormat::hhmmssffColon)}, {}, false},
        {"{tc: HH:MM:SS}", {lit("{tc: HH:MM:SS}")}, {"tc: HH:MM:SS"}, false},
        // Upper-casing the parameter reads a long s as S.
        {"{tc:hhmm\xC5\xBF\xC5\xBF}", {NamingToken::timecode(TimecodeFormat::hhmmss)}, {}, false},
        {"{tc:xx}", {lit("{tc:xx}")}, {"tc:xx"}, false},
        {"{take:03}", {NamingToken::takeNumber(CounterFormat::d3)}, {}, false},
        {"{t:+2}", {NamingToken::takeNumber(CounterFormat::d2)}, {}, false},
        {"{counter:a}", {NamingToken::counter(CounterFormat::alpha)}, {}, false},
        {"{take:6}", {lit("{take:6}")}, {"take:6"}, false},
        {"{take:}", {lit("{take:}")}, {"take:"}, false},
        {"{counter:AUTO}", {lit("{counter:AUTO}")}, {"counter:AUTO"}, false},
        {"{date:}", {lit("{date:}")}, {"date:"}, false},
        {"{foo}bar", {lit("{foo}bar")}, {"foo"}, false},
        {"x{ foo }y", {lit("x{ foo }y")}, {"foo"}, false},
        {"{}", {lit("{}")}, {""}, false},
        {"a{{b}}c", {lit("a{b}c")}, {}, false},
        {"ab{scene", {lit("ab{scene")}, {}, true},
        {"ab}c", {lit("ab}c")}, {}, true},
        {"{a{b}", {lit("{a{b}")}, {"a{b"}, false},
        {"{scene}{\xCC\x81", {NamingToken::scene(), lit("{\xCC\x81")}, {}, false},
        {"", {}, {}, false},
        {"{ta\xE2\x84\xAA"
         "e}",
         {NamingToken::takeNumber(CounterFormat::auto_)},
         {},
         false},
        {"{fo\xCC\x81}", {lit("{fo\xCC\x81}")}, {"fo\xCC\x81"}, false},
    };
    for (const Case& c : cases) {
        const NamingTemplateParseResult result = NamingToken::parseTemplateDiagnosingBraces(c.text);
        EXPECT_EQ(result.tokens, c.tokens) << c.text;
        EXPECT_EQ(result.unknown, c.unknown) << c.text;
        EXPECT_EQ(result.unbalancedBraces, c.unbalanced) << c.text;
        EXPECT_EQ(NamingToken::parseTemplate(c.text), c.tokens) << c.text;
    }
}

TEST(NamingTokenTemplate, PrintsTemplateText) {
    EXPECT_EQ(NamingToken::templateString(NamingToken::parseTemplate("{take:03}")), "{take:001}");
    EXPECT_EQ(NamingToken::templateString({lit("a{b}c")}), "a{{b}}c");
    EXPECT_EQ(NamingToken::templateString({}), "");
    EXPECT_EQ(NamingToken::templateString({lit("{\xCC\x81")}), "{\xCC\x81") << "a joined brace is no brace";
    struct Case {
        const Tokens& tokens;
        const char* text;
    };
    const Case builtIn[] = {
        {NamingToken::sceneCutTakeCamFormat(), "S{scene}_C{shot}_T{take}-{cam}"},
        {NamingToken::defaultFormat(), "S{scene}_C{shot}_T{take}-{cam}"},
        {NamingToken::timestampSourceFormat(), "{year}-{month}-{day}_{hour}{minute}{second}_{source}"},
        {NamingToken::cameraLetterFormat(), "S{scene}_{cam}_T{counter}-{name}"},
        {NamingToken::slateStyleFormat(), "{scene}{cam}_{take}-{name}"},
        {NamingToken::arriStyleFormat(), "{clip}"},
        {NamingToken::arriWithSlateFormat(), "{clip}_S{scene}_T{take}"},
        {NamingToken::dramaFormat(), "{episode}_S{scene}_C{shot}_T{take}-{cam}"},
        {NamingToken::testFormat(), "S{scene}_C{shot}_TEST-{counter}-{cam}"},
    };
    for (const Case& c : builtIn) {
        EXPECT_EQ(NamingToken::templateString(c.tokens), c.text);
        EXPECT_EQ(NamingToken::parseTemplate(c.text), c.tokens) << c.text;
    }
}

TEST(NamingTokenTemplate, PrintingThenParsingGivesTheTokensBack) {
    const Tokens all = everyToken();
    EXPECT_EQ(NamingToken::parseTemplate(NamingToken::templateString(all)), all);
    // Adjacent literals merge, empty ones disappear.
    const Tokens split{lit("a"), lit(""), lit("{"), NamingToken::scene(), lit(""), lit("}b")};
    EXPECT_EQ(NamingToken::parseTemplate(NamingToken::templateString(split)),
              (Tokens{lit("a{"), NamingToken::scene(), lit("}b")}));
    const auto reparsed = NamingToken::parseTemplateDiagnosingBraces(NamingToken::templateString(split));
    EXPECT_FALSE(reparsed.unbalancedBraces);
    EXPECT_TRUE(reparsed.unknown.empty());
}

TEST(NamingTokenTemplate, ParseRepairsIllFormedText) {
    EXPECT_EQ(NamingToken::parseTemplate("a\xFF{scene}"),
              (Tokens{lit("a\xEF\xBF\xBD"), NamingToken::scene()}));
}

TEST(NamingTokenTemplate, Palettes) {
    const Tokens& palette = NamingToken::paletteTokens();
    ASSERT_EQ(palette.size(), 24u);
    EXPECT_EQ(
        NamingToken::templateString(palette),
        "{year}{month}{week}{day}{counter}{hour}{minute}{second}{tc}{source}{dest}{name}{folder}{preset}"
        "{reel}{round}{clip}{scene}{shot}{take}{cam}{destletter}{episode}{focal}");
    Tokens folder = palette;
    folder.pop_back();
    EXPECT_EQ(NamingToken::autoFolderPaletteTokens(), folder);
}

TEST(NamingTokenTemplate, UpdateLiteral) {
    const Tokens start{NamingToken::scene(), lit("_"), NamingToken::shot()};
    struct Case {
        std::ptrdiff_t index;
        const char* text;
        Tokens expected;
    };
    const Case cases[] = {
        {1, "", {NamingToken::scene(), NamingToken::shot()}},
        {3, "", start},
        {-1, "x", start},
        {1, "-", {NamingToken::scene(), lit("-"), NamingToken::shot()}},
        {0, "S", {lit("S"), lit("_"), NamingToken::shot()}},
        {2, "", {NamingToken::scene(), lit("_")}},
    };
    for (const Case& c : cases) {
        Tokens tokens = start;
        NamingTokenSequence::updateLiteral(tokens, c.index, c.text);
        EXPECT_EQ(tokens, c.expected) << c.index << " '" << c.text << "'";
    }
}

TEST(NamingTokenSaved, SavedFormsAndJSON) {
    struct Case {
        NamingToken token;
        const char* json;
    };
    const Case cases[] = {
        {NamingToken::scene(), R"({"kind":"scene"})"},
        {NamingToken::takeNumber(CounterFormat::d3), R"({"counterFormat":"001","kind":"takeNumber"})"},
        {NamingToken::takeNumber(CounterFormat::d2), R"({"counterFormat":"01","kind":"takeNumber"})"},
        {NamingToken::counter(CounterFormat::auto_), R"({"counterFormat":"auto","kind":"counter"})"},
        {NamingToken::timecode(TimecodeFormat::hhmmssColon),
         R"({"kind":"timecode","timecodeFormat":"HH:MM:SS"})"},
        {lit("_C"), R"({"kind":"literal","literal":"_C"})"},
        {lit(""), R"({"kind":"literal","literal":""})"},
        {NamingToken::lensFocalMM(), R"({"kind":"lensFocalMM"})"},
    };
    for (const Case& c : cases) {
        const SavedNamingToken saved = c.token.toSaved();
        EXPECT_EQ(toJSON(saved).dump(), c.json);
        const auto parsed = fromJSON<SavedNamingToken>(QMJSON::parse(c.json));
        ASSERT_TRUE(parsed) << c.json;
        EXPECT_EQ(*parsed, saved);
        EXPECT_EQ(NamingToken::from(*parsed), c.token) << c.json;
    }
    for (const NamingToken& token : everyToken()) {
        EXPECT_EQ(NamingToken::from(token.toSaved()), token) << token.displayName();
    }
}

TEST(NamingTokenSaved, FallbacksOfTheSavedForm) {
    EXPECT_EQ(NamingToken::from({"Scene", {}, {}, {}}), std::nullopt) << "kind names are exact";
    EXPECT_EQ(NamingToken::from({"tc", {}, {}, {}}), std::nullopt);
    EXPECT_EQ(NamingToken::from({"literal", {}, {}, {}}), lit(""));
    EXPECT_EQ(NamingToken::from({"scene", std::string("x"), std::string("01"), {}}), NamingToken::scene())
        << "payloads of other kinds are ignored";
}

TEST(NamingTokenSaved, FormatDefaultsAndRestorability) {
    struct Case {
        SavedNamingToken saved;
        std::optional<NamingToken> token;
        bool restorable;
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {{"timecode", none, none, none}, NamingToken::timecode(TimecodeFormat::hhmmss), true},
        {{"timecode", none, none, std::string("hhmmss")},
         NamingToken::timecode(TimecodeFormat::hhmmss),
         false},
        {{"timecode", none, none, std::string("HH:MM:SS:FF")},
         NamingToken::timecode(TimecodeFormat::hhmmssffColon),
         true},
        {{"takeNumber", none, none, none}, NamingToken::takeNumber(CounterFormat::d2), true},
        {{"takeNumber", none, std::string("7"), none}, NamingToken::takeNumber(CounterFormat::d2), false},
        {{"takeNumber", none, std::string("A"), none}, NamingToken::takeNumber(CounterFormat::alpha), true},
        {{"counter", none, none, none}, NamingToken::counter(CounterFormat::d3), true},
        {{"counter", none, std::string("Auto"), none}, NamingToken::counter(CounterFormat::d3), false},
        {{"counter", none, std::string("auto"), none}, NamingToken::counter(CounterFormat::auto_), true},
        {{"counter", none, none, std::string("bogus")}, NamingToken::counter(CounterFormat::d3), true},
        {{"literal", none, none, none}, lit(""), true},
        {{"shot", std::string("x"), std::string("?"), std::string("?")}, NamingToken::shot(), true},
        {{"Shot", none, none, none}, std::nullopt, false},
        {{"TIMECODE", none, none, none}, std::nullopt, false},
        {{"", none, none, none}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamingToken::from(c.saved), c.token) << toJSON(c.saved).dump();
        EXPECT_EQ(NamingToken::isRestorable(c.saved), c.restorable) << toJSON(c.saved).dump();
    }
    for (const NamingToken& token : everyToken()) {
        EXPECT_TRUE(NamingToken::isRestorable(token.toSaved())) << token.displayName();
    }
}

TEST(NamingTokenSaved, DecodingRefusesWrongTypes) {
    const char* refused[] = {
        R"({"literal":"x"})",
        R"({"kind":3})",
        R"({"kind":null})",
        R"([1])",
        R"("scene")",
        R"({"kind":"counter","counterFormat":2})",
        R"({"kind":"literal","literal":["x"]})",
        R"({"kind":"timecode","timecodeFormat":{}})",
        R"({"kind":"scene","literal":false})",
    };
    for (const char* json : refused) {
        EXPECT_EQ(fromJSON<SavedNamingToken>(QMJSON::parse(json)), std::nullopt) << json;
    }
    const auto nulls = fromJSON<SavedNamingToken>(
        QMJSON::parse(R"({"kind":"counter","counterFormat":null,"literal":null,"extra":5})"));
    ASSERT_TRUE(nulls);
    EXPECT_EQ(*nulls, (SavedNamingToken{"counter", {}, {}, {}}))
        << "null reads as absent, unknown keys ignored";
}
