#include <QMSettings/Naming/NamingRulesBridge.h>
#include <RulesCore/qm_core_naming.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using Bytes = NamingRulesBridge::Bytes;

const std::string kDecomposedE = "e\xCC\x81";
const std::string kComposedE = "\xC3\xA9";

std::map<std::string, std::string> allKnownKeys(const std::string& value) {
    std::map<std::string, std::string> snapshot;
    for (const char* key :
         {"date", "round", "episode", "counter", "timecode", "sourceName", "lensFocalMM", "avPresetName",
          "recordingName", "destinationName", "destinationIndex", "slateCounterWidth"}) {
        snapshot[key] = value;
    }
    return snapshot;
}

} // namespace

TEST(NamingRulesBridge, NamingSnapshots) {
    EXPECT_TRUE(NamingRulesBridge::namingSnapshotValid({}));
    EXPECT_TRUE(NamingRulesBridge::namingSnapshotValid(allKnownKeys(std::string(4096, 'x'))));
    EXPECT_TRUE(NamingRulesBridge::namingSnapshotValid({{"round", "\xEC\x94\xAC 3"}}));

    auto thirteen = allKnownKeys("x");
    thirteen["extra"] = "x";
    struct Case {
        const char* name;
        std::map<std::string, std::string> snapshot;
    };
    const Case invalid[] = {
        {"13 entries", thirteen},
        {"unknown key", {{"Scene", "1"}}},
        {"value of 4097 bytes", {{"round", std::string(4097, 'x')}}},
        {"line feed in a value", {{"episode", "a\nb"}}},
        {"U+2028 in a value", {{"episode", "a\xE2\x80\xA8"}}},
        {"ill-formed value", {{"episode", "\xFF"}}},
    };
    for (const Case& c : invalid) {
        EXPECT_FALSE(NamingRulesBridge::namingSnapshotValid(c.snapshot)) << c.name;
    }
    for (const char* key : {"date", "slateCounterWidth", "lensFocalMM"}) {
        EXPECT_TRUE(NamingRulesBridge::knownNamingKey(key)) << key;
    }
    for (const char* key : {"Date", "scene", "", "date "}) {
        EXPECT_FALSE(NamingRulesBridge::knownNamingKey(key)) << key;
    }
}

TEST(NamingRulesBridge, KeysAllowed) {
    EXPECT_TRUE(NamingRulesBridge::keysAllowed({}, {}));
    EXPECT_FALSE(NamingRulesBridge::keysAllowed({"a"}, {"b"}));
    EXPECT_TRUE(NamingRulesBridge::keysAllowed({"id", "name", "id"}, {"id", "name", "tokens"}));
    EXPECT_FALSE(NamingRulesBridge::keysAllowed({"id", "Name"}, {"id", "name"})) << "case matters";
    EXPECT_TRUE(NamingRulesBridge::keysAllowed({kDecomposedE}, {kComposedE})) << "compared after NFC";
}

TEST(NamingRulesBridge, MeasuredThenFilledBytes) {
    EXPECT_EQ(NamingRulesBridge::bytes(15, {}, 0, 0), std::nullopt) << "operation 15 is refused";
    EXPECT_EQ(NamingRulesBridge::bytes(0, {}, 0, 0), std::nullopt);
    EXPECT_EQ(NamingRulesBridge::bytes(22, {}, 0, 0), std::nullopt);
    const auto inner = NamingRulesBridge::bytes(NamingRulesBridge::innerText, Bytes{'a', 'b'}, 0, 0);
    ASSERT_TRUE(inner.has_value()) << "an empty result is not a refusal";
    EXPECT_TRUE(inner->empty());
    EXPECT_EQ(NamingRulesBridge::bytes(NamingRulesBridge::innerText, Bytes{'"', 'x', 'y', '"'}, 0, 0),
              (Bytes{'x', 'y'}));
    EXPECT_EQ(NamingRulesBridge::bytes(NamingRulesBridge::reelBump, Bytes{'0', '0', '7'}, 7, 1),
              (Bytes{'0', '0', '8'}));
    EXPECT_EQ(NamingRulesBridge::text(NamingRulesBridge::letterValue, "AA", 0, 0), "27");
    EXPECT_EQ(NamingRulesBridge::text(NamingRulesBridge::letterValue, "a", 0, 0), std::nullopt);
    EXPECT_EQ(NamingRulesBridge::text(NamingRulesBridge::paddedNumber, "", -5, 3), "-05");
    // A result that is not UTF-8 is no text: the inner text of a split two-byte character.
    EXPECT_EQ(NamingRulesBridge::text(NamingRulesBridge::innerText, "a\xC3\xA9", 0, 0), std::nullopt);
}

TEST(NamingRulesBridge, TextEquality) {
    EXPECT_TRUE(NamingRulesBridge::equal(kDecomposedE, kComposedE));
    EXPECT_FALSE(NamingRulesBridge::equal("a", "A"));
    EXPECT_TRUE(NamingRulesBridge::equal("", ""));

    EXPECT_TRUE(NamingRulesBridge::optionalEqual(std::nullopt, std::nullopt));
    EXPECT_FALSE(NamingRulesBridge::optionalEqual(std::nullopt, std::string()));
    EXPECT_FALSE(NamingRulesBridge::optionalEqual(std::string(), std::nullopt));
    EXPECT_TRUE(NamingRulesBridge::optionalEqual(std::string(), std::string()));
    EXPECT_TRUE(NamingRulesBridge::optionalEqual(kComposedE, kDecomposedE));
    EXPECT_FALSE(NamingRulesBridge::optionalEqual(std::string("x"), std::string("y")));

    using Identity = NamingRulesBridge::ClipIdentity;
    EXPECT_TRUE(NamingRulesBridge::sameIdentity(Identity{"A001", ""}, Identity{"A001", "x"}));
    EXPECT_TRUE(NamingRulesBridge::sameIdentity(Identity{"A001", "x"}, Identity{"A001", "x"}));
    EXPECT_FALSE(NamingRulesBridge::sameIdentity(Identity{"A001", "x"}, Identity{"A001", "y"}));
    EXPECT_FALSE(NamingRulesBridge::sameIdentity(Identity{"A001", ""}, Identity{"A002", ""}));
    EXPECT_TRUE(NamingRulesBridge::sameIdentity(Identity{kDecomposedE, ""}, Identity{kComposedE, ""}));
}

TEST(NamingRulesBridge, TextPredicates) {
    EXPECT_TRUE(NamingRulesBridge::validText("Scene 12", 8));
    EXPECT_FALSE(NamingRulesBridge::validText("Scene 12", 7));
    EXPECT_FALSE(NamingRulesBridge::validText("x", -1)) << "a negative limit counts as 0";
    EXPECT_TRUE(NamingRulesBridge::validText("", -1));
    for (const char* bad : {"a\tb", "\x7F", "\xE2\x80\xA9", "\xFF"}) {
        EXPECT_FALSE(NamingRulesBridge::validText(bad, 100)) << bad;
    }
    EXPECT_TRUE(NamingRulesBridge::nonempty("x"));
    EXPECT_FALSE(NamingRulesBridge::nonempty(""));
    for (const char* replaced : {" ", "\"", "*", "/", ":", "<", ">", "?", "\\", "|", "\x01"}) {
        EXPECT_TRUE(NamingRulesBridge::replacesFilenameGrapheme(replaced)) << replaced;
    }
    for (const char* kept : {"a", ".", "_", "\xC3\xA9", "/\xCC\xB8", ""}) {
        EXPECT_FALSE(NamingRulesBridge::replacesFilenameGrapheme(kept)) << kept;
    }
    EXPECT_TRUE(NamingRulesBridge::finite(1.5));
    EXPECT_FALSE(NamingRulesBridge::finite(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(NamingRulesBridge::finite(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(NamingRulesBridge::focalAllowed(4));
    EXPECT_TRUE(NamingRulesBridge::focalAllowed(1200));
    EXPECT_FALSE(NamingRulesBridge::focalAllowed(3.9));
    EXPECT_FALSE(NamingRulesBridge::focalAllowed(1201));
    EXPECT_FALSE(NamingRulesBridge::focalAllowed(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(NamingRulesBridge::useManualClip(true, ""));
    EXPECT_TRUE(NamingRulesBridge::useManualClip(false, "A001C001"));
    EXPECT_FALSE(NamingRulesBridge::useManualClip(false, ""));
}

TEST(NamingRulesBridge, TokenCodes) {
    struct Case {
        const char* name;
        std::optional<std::string_view> param;
        std::uint32_t code;
    };
    const Case cases[] = {
        {"scene", std::nullopt, 16},
        {"SCENE", std::nullopt, 16},
        {"\xEC\x94\xAC", std::nullopt, 16},
        {"take", "03", 18 | (3u << 8)},
        {"take", "A", 18 | (6u << 8)},
        {"take", "", 0},
        {"counter", "AUTO", 0},
        {"tc", "HH:MM:SS", 8 | (2u << 8)},
        {"date", std::nullopt, 26},
        {"time", std::nullopt, 27},
        {"date", "", 0},
        {"scene", "x", 0},
        {"nothing", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamingRulesBridge::tokenCode(c.name, c.param), c.code) << c.name;
    }
}

TEST(NamingRulesBridge, SanitizedFilenames) {
    struct Case {
        std::string input;
        std::string sanitized;
    };
    const Case cases[] = {
        {"..a:b..", "a_b"},
        {"  ", "__"},
        {"Scene 1/A.", "Scene_1_A"},
        {"Cam/1: wide.", "Cam_1__wide"},
        {"a\"*<>?\\|b", "a_______b"},
        {"tab\there", "tab_here"},
        {"e\xCC\x81t\xC3\xA9", "e\xCC\x81t\xC3\xA9"}, // an e with a combining accent is kept whole
        {"\xEC\x94\xAC 1", "\xEC\x94\xAC_1"},
        {"a\r\nb", "a\r\nb"}, // CR LF is one cluster of two bytes
        {".", ""},
        {"..", ""},
        {". .", "_"},
        {"a\xFF", "a\xEF\xBF\xBD"},
        // A slash or NUL inside a longer cluster still never reaches the file name.
        {"a/\xCC\xB8"
         "b",
         "a_\xCC\xB8"
         "b"},
        {"\xD8\x80/x", "\xD8\x80_x"},
        {std::string("a\0b", 3), "a_b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamingRulesBridge::sanitizedFilename(c.input), c.sanitized) << c.input;
    }
    const std::string longName(5000, 'x');
    EXPECT_EQ(NamingRulesBridge::sanitizedFilename(longName), longName) << "no length limit";
}

TEST(NamingRulesBridge, ClipPolicies) {
    EXPECT_TRUE(
        NamingRulesBridge::clipPolicy(NamingRulesBridge::clipPolicyTwo, true, {"A001C003", "A001C003_x"}));
    EXPECT_FALSE(NamingRulesBridge::clipPolicy(NamingRulesBridge::clipPolicyTwo, false, {"a", "b"}));
    EXPECT_FALSE(NamingRulesBridge::clipPolicy(NamingRulesBridge::clipPolicyTwo, true, {"a", "a"}));
    EXPECT_FALSE(NamingRulesBridge::clipPolicy(NamingRulesBridge::clipPolicyTwo, true, {"a"}))
        << "one name short";
    EXPECT_TRUE(
        NamingRulesBridge::clipPolicy(NamingRulesBridge::clipPolicyFour, true, {"s", "f1", "s", "f2"}));
    EXPECT_FALSE(
        NamingRulesBridge::clipPolicy(NamingRulesBridge::clipPolicyFour, true, {"s", "f1", "t", "f2"}));
    EXPECT_FALSE(
        NamingRulesBridge::clipPolicy(NamingRulesBridge::clipPolicyFour, true, {"s", "f", "s", "f"}));
}

TEST(NamingRulesBridge, RecordingCounter) {
    struct Case {
        std::int64_t base;
        std::optional<bool> continuation;
        std::optional<std::int64_t> frozen;
        bool liveTest;
        std::optional<std::int64_t> active;
        std::int64_t next;
        std::int64_t expected;
    };
    const Case cases[] = {
        {5, std::nullopt, std::nullopt, true, std::nullopt, 0, 1},
        {5, std::nullopt, std::nullopt, true, std::nullopt, 9, 9},
        {5, std::nullopt, std::nullopt, false, 7, 9, 5},
        {5, std::nullopt, 3, true, 7, 9, 3},
        {5, std::nullopt, std::nullopt, true, 7, 9, 7},
        {5, true, 3, false, std::nullopt, 9, 3},
        {5, true, std::nullopt, true, 7, 9, 5},
        {5, false, 3, true, 7, 9, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamingRulesBridge::recordingCounter(c.base, c.continuation, c.frozen, c.liveTest, c.active,
                                                      c.next),
                  c.expected);
    }
}

TEST(NamingRulesBridge, NleResolvePassesThroughAndRefusesMalformedPayloads) {
    EXPECT_EQ(NamingRulesBridge::nleResolve({}), std::nullopt);
    EXPECT_EQ(NamingRulesBridge::nleResolve(Bytes{1, 2, 3}), std::nullopt);

    // A fixed event name and nothing else: the answer is the rules core's own, byte for byte.
    Bytes payload{1, 0, 0, 1};
    const auto u64 = [&](std::uint64_t value) {
        for (int index = 0; index < 8; ++index) {
            payload.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
        }
    };
    const auto absent = [&] { u64(QM_CORE_ABSENT_TEXT_LENGTH); };
    u64(5);
    payload.insert(payload.end(), {'D', 'a', 'y', ' ', '1'});
    absent();
    absent();
    u64(0);
    for (int legacy = 0; legacy < 5; ++legacy) {
        absent();
        absent();
        payload.push_back(0);
    }
    absent();
    absent();
    u64(0);
    absent();
    absent();
    payload.push_back(0);

    Bytes direct(payload.size() + 256, 0);
    const std::int64_t length =
        qm_core_naming_resolve(payload.data(), payload.size(), direct.data(), direct.size());
    ASSERT_GE(length, 0);
    direct.resize(static_cast<std::size_t>(length));
    EXPECT_EQ(NamingRulesBridge::nleResolve(payload), direct);
}
