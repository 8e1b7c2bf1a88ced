#include <QMScriptImport/FinalDraftSceneListParser.h>
#include <gtest/gtest.h>

TEST(FinalDraftCharacterNames, NormalisesCues) {
    struct Case {
        const char* raw;
        bool strip;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"  bob   (v.o.)  (cont’d) ", true, "BOB"},
        {"bob (V.O.) (CONT'D)", true, "BOB"},
        {"Bob (VO)", true, "BOB"},
        {"Bob (V.O)", true, "BOB"},
        {"Bob (O.S.)", true, "BOB"},
        {"Bob (os)", true, "BOB"},
        {"Bob (O.C.)", true, "BOB"},
        {"Bob (OC)", true, "BOB"},
        {"Bob (CONTD)", true, "BOB"},
        {"Bob(cont'd)", true, "BOB"},
        {"Bob (V.O.)", false, "BOB (V.O.)"},
        {"Bob (ON PHONE)", true, "BOB (ON PHONE)"},
        {"Bob (V.O.) says", true, "BOB (V.O.) SAYS"},
        {"(V.O.)", true, std::nullopt},
        {"(V.O.)", false, "(V.O.)"},
        {" \t\n\u00A0\u3000 ", false, std::nullopt},
        {"", true, std::nullopt},
        {"mary\n  ann\tlee", false, "MARY ANN LEE"},
        {"jose\u0301", false, "JOSÉ"},
        {"straße", false, "STRASSE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FinalDraftSceneListParser::normalizedCharacter(c.raw, c.strip), c.expected) << c.raw;
    }
}

TEST(FinalDraftCharacterNames, DeduplicatesLooselyKeepingTheFirstForm) {
    EXPECT_EQ(FinalDraftSceneListParser::deduplicatedCharacters(
                  {"José", "JOSE", " jose ", "Ann", "", "ann  (V.O.)", "ANN (v.o.)"}),
              (std::vector<std::string>{"JOSÉ", "ANN", "ANN (V.O.)"}));
    EXPECT_TRUE(FinalDraftSceneListParser::deduplicatedCharacters({}).empty());
    EXPECT_TRUE(FinalDraftSceneListParser::deduplicatedCharacters({" ", "\n"}).empty());
}
