#include "NamingTestSupport.h"

using naming_test::runText;

namespace {

std::optional<std::string> shortId(const std::string& name) {
    return runText(QM_CORE_NAMING_OP_SHORT_CLIP_ID, name);
}

std::pair<std::optional<std::string>, std::optional<std::string>> identity(const std::string& name) {
    return {runText(QM_CORE_NAMING_OP_CLIP_IDENTITY_PART, name, 0),
            runText(QM_CORE_NAMING_OP_CLIP_IDENTITY_PART, name, 1)};
}

bool same(const std::string& coreA, const std::string& suffixA, const std::string& coreB,
          const std::string& suffixB) {
    using naming_test::data;
    return qm_core_naming_identity_same(data(coreA), coreA.size(), data(suffixA), suffixA.size(), data(coreB),
                                        coreB.size(), data(suffixB), suffixB.size()) != 0;
}

} // namespace

TEST(NamingCameraClip, ShortClipIdOfTheTwentyByteShape) {
    EXPECT_EQ(shortId("A001C002_230101_R1AB"), "A001C002");
    EXPECT_EQ(shortId("Z999C999_991231_ZZZ9"), "Z999C999");
    const char* refused[] = {
        "A000C002_230101_R1AB",  // reel 000
        "A001C000_230101_R1AB",  // clip 000
        "a001C002_230101_R1AB",  // lower-case camera letter
        "A001c002_230101_R1AB",  // lower-case C
        "A001C002-230101_R1AB",  // wrong separator
        "A001C002_23010X_R1AB",  // letter among the date digits
        "A001C002_230101_11AB",  // digit where the letter goes
        "A001C002_230101_R1aB",  // lower-case tail
        "A001C002_230101_R1AB_", // 21 bytes
        "A001C002_230101_R1A",   // 19 bytes
        "",
    };
    for (const char* name : refused) {
        EXPECT_EQ(shortId(name), std::nullopt) << name;
    }
}

TEST(NamingCameraClip, ShortClipIdOfTheThirtyByteShape) {
    EXPECT_EQ(shortId("AB0001C001_230101_120000_aABC1"), "AB0001C001");
    EXPECT_EQ(shortId("A_0012C400_230101_120000_p0000"), "A_0012C400");
    EXPECT_EQ(shortId("A_0012C123_230101_120000_cZZZZ"), "A_0012C123");
    const char* refused[] = {
        "AB0000C001_230101_120000_aABC1", // reel 0000
        "AB0001C000_230101_120000_aABC1", // clip 000
        "AB0001C401_230101_120000_aABC1", // clip above 400
        "AB0001C001_230101_120000_bABC1", // not a, c or p
        "AB0001C001_230101_120000_AABC1", // upper-case kind
        "1B0001C001_230101_120000_aABC1", // digit first
        "A-0001C001_230101_120000_aABC1", // "-" in the second place
        "AB0001C001_230101_120000_aABc1", // lower-case tail
        "AB0001C001_230101_120000_aABC",  // 29 bytes
    };
    for (const char* name : refused) {
        EXPECT_EQ(shortId(name), std::nullopt) << name;
    }
}

TEST(NamingCameraClip, FilenameSpelling) {
    EXPECT_EQ(runText(QM_CORE_NAMING_OP_FILENAME_CLIP_NAME, "A001C003_220101_R1AB", 1), "A001C003");
    EXPECT_EQ(runText(QM_CORE_NAMING_OP_FILENAME_CLIP_NAME, "A001C003_220101_R1AB", -3), "A001C003");
    EXPECT_EQ(runText(QM_CORE_NAMING_OP_FILENAME_CLIP_NAME, "A001C003_220101_R1AB", 0),
              "A001C003_220101_R1AB");
    EXPECT_EQ(runText(QM_CORE_NAMING_OP_FILENAME_CLIP_NAME, "A001C000_220101_R1AB", 1),
              "A001C000_220101_R1AB")
        << "no camera clip name: unchanged";
    EXPECT_EQ(runText(QM_CORE_NAMING_OP_FILENAME_CLIP_NAME, "", 1), "");
}

TEST(NamingCameraClip, IdentityCoreAndSuffix) {
    using Parts = std::pair<std::optional<std::string>, std::optional<std::string>>;
    const std::pair<std::string, Parts> cases[] = {
        {"A001C002_230101_R1AB", {"A1C2", "_230101_R1AB"}},
        {"AB_12__C0345X", {"AB12C345", "X"}},
        {"C0123", {"C123", ""}},
        {"A001C1234567", {"A001C1234567", ""}},
        {"A 01 C001", {"A1C1", ""}},
        {"A00C000", {"A0C0", ""}},
        {"A0C001", {"A0C001", ""}},           // reel needs two digits
        {"A123456C001", {"A123456C001", ""}}, // reel of six digits
        {"A01C01", {"A01C01", ""}},           // clip needs three digits
        {"ABC01C001", {"ABC01C001", ""}},     // three letters
        {"a01C001", {"a01C001", ""}},         // lower case
        {"A01_ _C00001Z9", {"A1C1", "Z9"}},
        {"C12345_", {"C12345", "_"}},
        {"C123456", {"C123456", ""}},
        {"X01C12", {"X01C12", ""}},
        {"", {"", ""}},
    };
    for (const auto& [name, parts] : cases) {
        EXPECT_EQ(identity(name), parts) << name;
    }
}

TEST(NamingCameraClip, IdentitySame) {
    EXPECT_TRUE(same("A1C2", "_230101_R1AB", "A1C2", "_230101_R1AB"));
    EXPECT_TRUE(same("A1C2", "", "A1C2", "_230101_R1AB")) << "an empty suffix matches any";
    EXPECT_TRUE(same("A1C2", "_x", "A1C2", ""));
    EXPECT_FALSE(same("A1C2", "_x", "A1C2", "_y"));
    EXPECT_FALSE(same("A1C2", "", "A1C3", ""));
    EXPECT_FALSE(same("a1c2", "", "A1C2", "")) << "plain byte comparison";
    EXPECT_TRUE(same("", "", "", ""));
    const std::string core = "A1C2";
    EXPECT_FALSE(qm_core_naming_identity_same(naming_test::data(core), core.size(), nullptr, 1,
                                              naming_test::data(core), core.size(), nullptr, 0));
    EXPECT_TRUE(qm_core_naming_identity_same(naming_test::data(core), core.size(), nullptr, 0,
                                             naming_test::data(core), core.size(), nullptr, 0));
}
