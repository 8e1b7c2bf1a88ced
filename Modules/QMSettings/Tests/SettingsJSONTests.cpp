#include <QMSettings/SettingsJSON.h>
#include <gtest/gtest.h>
#include <string>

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
    EXPECT_EQ(json::dumpCompact(object), R"({"beta":"00000000-0000-0000-0000-0000000000AB","zeta":1})");
    EXPECT_EQ(json::dumpIndented(QMJSON{{"b", 1}, {"a", 2}}), "{\n  \"a\": 2,\n  \"b\": 1\n}");
}
