#include "Shared/SettingsJSON.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace json = qm_settings_json;

TEST(SettingsJSON, ParsingRefusesMalformedAndOverlyDeepDocumentsAsValues) {
    EXPECT_TRUE(json::parse(R"({"a": [1, 2, {"b": null}]})").hasValue());
    EXPECT_EQ(json::parse("{\"a\": ").error(), json::ParseError::malformed);
    EXPECT_EQ(json::parse("NaN").error(), json::ParseError::malformed);
    EXPECT_EQ(json::parse("").error(), json::ParseError::malformed);
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(json::parse(deep).error(), json::ParseError::tooDeep);
    const std::string allowed = std::string(10, '[') + std::string(10, ']');
    EXPECT_TRUE(json::parse(allowed, 10).hasValue());
    EXPECT_EQ(json::parse(std::string(11, '[') + std::string(11, ']'), 10).error(),
              json::ParseError::tooDeep);
}

TEST(SettingsJSON, LenientReadersAnswerNoneForMissingOrWrongTypes) {
    const QMJSON object = json::parse(R"({
        "text": "hi", "flag": true, "count": 42, "whole": 7.0, "fraction": 7.5,
        "huge": 1e300, "big": 18446744073709551615, "negative": -3,
        "date": 12.25, "uuid": "e621e1f8-c36c-495a-93fc-0c247a3e6e5f", "bytes": "Zm9v", "badBytes": "Zm9"
    })")
                              .value();
    EXPECT_EQ(json::readString(object, "text"), "hi");
    EXPECT_EQ(json::readString(object, "count"), std::nullopt);
    EXPECT_EQ(json::readBool(object, "flag"), true);
    EXPECT_EQ(json::readBool(object, "count"), std::nullopt);
    EXPECT_EQ(json::readInt64(object, "count"), 42);
    EXPECT_EQ(json::readInt64(object, "whole"), 7);
    EXPECT_EQ(json::readInt64(object, "negative"), -3);
    EXPECT_EQ(json::readInt64(object, "fraction"), std::nullopt);
    EXPECT_EQ(json::readInt64(object, "huge"), std::nullopt);
    EXPECT_EQ(json::readInt64(object, "big"), std::nullopt);
    EXPECT_EQ(json::readDouble(object, "fraction"), 7.5);
    EXPECT_EQ(json::readDouble(object, "text"), std::nullopt);
    EXPECT_EQ(json::readDate(object, "date"), QMDate::fromSecondsSinceReferenceDate(12.25));
    EXPECT_EQ(json::readUUID(object, "uuid")->uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(json::readBytes(object, "bytes"), (std::vector<std::uint8_t>{'f', 'o', 'o'}));
    EXPECT_EQ(json::readBytes(object, "badBytes"), std::nullopt);
    EXPECT_EQ(json::readString(object, "missing"), std::nullopt);
    EXPECT_EQ(json::readString(QMJSON::array({1}), "text"), std::nullopt) << "not an object";
}

TEST(SettingsJSON, WritesOptionalsOnlyWhenPresentAndSortsMembers) {
    QMJSON object = QMJSON::object();
    json::putOptional(object, "zeta", std::optional<int>(1));
    json::putOptional(object, "alpha", std::optional<std::string>());
    object["beta"] = json::uuidValue(QMUUID::fromString("00000000-0000-0000-0000-0000000000AB").value());
    EXPECT_EQ(json::dumpCompact(object).value(),
              R"({"beta":"00000000-0000-0000-0000-0000000000AB","zeta":1})");
    EXPECT_EQ(json::dumpIndented(QMJSON{{"b", 1}, {"a", 2}}).value(), "{\n  \"a\": 2,\n  \"b\": 1\n}");
}

TEST(SettingsJSON, TextsThatAreNotUTF8AreRefusedNotReplaced) {
    struct Row {
        const char* name;
        QMJSON value;
        const char* codingPath;
    };
    // A Latin-1 folder name: a valid Linux path, not UTF-8.
    const std::string latin1Path = "/media/caf\xE9/look.cube";
    const std::vector<Row> rows = {
        {"bare string", QMJSON(latin1Path), ""},
        {"member", QMJSON{{"masterLUTPath", latin1Path}}, "masterLUTPath"},
        {"nested member", QMJSON{{"sources", {QMJSON::object(), {{"lutPath", latin1Path}}}}},
         "sources[1].lutPath"},
        {"array in array", QMJSON{{"grid", QMJSON::array({QMJSON::array({"ok", "x\xC3"})})}}, "grid[0][1]"},
        {"member name", QMJSON{{"caf\xE9", 1}}, "caf\\xE9"},
        {"surrogate", QMJSON{{"name", "\xED\xA0\x80"}}, "name"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const json::InvalidTextError expected{row.codingPath};
        EXPECT_EQ(json::findInvalidText(row.value), expected);
        const auto compact = json::dumpCompact(row.value);
        ASSERT_FALSE(compact);
        EXPECT_EQ(compact.error(), expected);
        const auto indented = json::dumpIndented(row.value);
        ASSERT_FALSE(indented);
        EXPECT_EQ(indented.error(), expected);
    }
    EXPECT_EQ(json::InvalidTextError{"masterLUTPath"}.description(),
              "A text that is not valid UTF-8 cannot be written at \"masterLUTPath\".");
    EXPECT_EQ(json::InvalidTextError{}.description(), "A text that is not valid UTF-8 cannot be written.");

    // Two members differing only in bad bytes would have become one; both are refused instead.
    EXPECT_FALSE(json::dumpCompact(QMJSON{{"k\xFE", 1}, {"k\xFF", 2}}));

    // Well-formed text of every width is written byte for byte.
    const QMJSON valid{{"path", "/media/caf\xC3\xA9/\xE2\x82\xAC/\xF0\x9F\x8E\xAC.cube"}};
    EXPECT_EQ(json::findInvalidText(valid), std::nullopt);
    EXPECT_EQ(json::dumpCompact(valid).value(),
              "{\"path\":\"/media/caf\xC3\xA9/\xE2\x82\xAC/\xF0\x9F\x8E\xAC.cube\"}");
}
