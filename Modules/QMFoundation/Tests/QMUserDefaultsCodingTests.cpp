#include "QMUserDefaultsCoding.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using Value = QMPropertyListValue;

QMExpected<Value::Dictionary, QMUserDefaultsDecodeFailure> decodeText(const std::string& text) {
    return QMUserDefaultsDecode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Value nested(std::size_t depth) {
    Value value = 1;
    for (std::size_t i = 0; i < depth; ++i) {
        value = (i % 2 == 0) ? Value(Value::Array{std::move(value)})
                             : Value(Value::Dictionary{{"$qm.inner", std::move(value)}});
    }
    return value;
}

} // namespace

TEST(QMUserDefaultsCoding, EveryKindRoundTrips) {
    const Value::Dictionary values = {
        {"bool", true},
        {"integer", std::int64_t{-9223372036854775807 - 1}},
        {"bigInteger", std::int64_t{9223372036854775807}},
        {"real", 0.1},
        {"wholeReal", 3.0},
        {"text", "caf\xc3\xa9 \"quoted\" \\ line\nbreak"},
        {"empty", ""},
        {"data", Value::Data{0x00, 0xff, 0x10, 0x80, 0x7f}},
        {"data1", Value::Data{0x01}},
        {"data2", Value::Data{0x01, 0x02}},
        {"emptyData", Value::Data{}},
        {"array", Value::Array{1, "two", 3.5, false, Value::Data{9}}},
        {"dictionary", Value::Dictionary{{"a", 1}, {"b", Value::Array{}}}},
        {"escaped", Value::Dictionary{{"$qm.data", "not bytes"}, {"other", 2}}},
        {"escapedSingle", Value::Dictionary{{"$qm.real", "nan"}}},
        {"$qm.data", "a top-level key that looks like a tag"},
        {"nested", nested(kQMUserDefaultsMaximumValueDepth)},
    };
    const auto text = QMUserDefaultsEncode(values).value();
    auto decoded = decodeText(text);
    ASSERT_TRUE(decoded) << text;
    EXPECT_EQ(*decoded, values);
    // Kinds survive: 3.0 stays a double, 1 stays an integer.
    EXPECT_TRUE(decoded->at("wholeReal").doubleValue());
    EXPECT_TRUE(decoded->at("array").arrayValue()->at(0).integerValue());
}

TEST(QMUserDefaultsCoding, NonFiniteDoublesRoundTrip) {
    const Value::Dictionary values = {
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"inf", std::numeric_limits<double>::infinity()},
        {"-inf", -std::numeric_limits<double>::infinity()},
    };
    auto decoded = decodeText(QMUserDefaultsEncode(values).value());
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(std::isnan(*decoded->at("nan").doubleValue()));
    EXPECT_EQ(*decoded->at("inf").doubleValue(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(*decoded->at("-inf").doubleValue(), -std::numeric_limits<double>::infinity());
}

TEST(QMUserDefaultsCoding, TextThatIsNotUTF8IsRefusedNotReplaced) {
    // Replacing the bad bytes would read back as other texts, and would merge these two keys.
    const std::vector<Value::Dictionary> rows = {
        {{"bad\xff", "x"}, {"bad\xfe", "y"}},
        {{"key", "x\xc3"}},
        {{"key", Value::Array{"ok", "/media/caf\xe9/look.cube"}}},
        {{"key", Value::Dictionary{{"caf\xe9", 1}}}},
        {{"key", Value::Dictionary{{"$qm.caf\xe9", 1}}}},
    };
    for (const auto& values : rows) {
        EXPECT_FALSE(QMUserDefaultsEncode(values));
    }
    // Well-formed text, including every scalar width, is written as it is.
    const Value::Dictionary valid = {{"caf\xc3\xa9", "\xe2\x82\xac \xf0\x9f\x8e\xac"}};
    const auto text = QMUserDefaultsEncode(valid);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "{\n  \"schemaVersion\": 1,\n  \"values\": {\n    \"caf\xc3\xa9\": "
                     "\"\xe2\x82\xac \xf0\x9f\x8e\xac\"\n  }\n}\n");
}

TEST(QMUserDefaultsCoding, NumbersBeyondSixtyFourBitsReadAsDoubles) {
    auto decoded = decodeText(
        R"({"schemaVersion":1,"values":{"u":18446744073709551615,"huge":99999999999999999999999}})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->at("u").doubleValue(), 18446744073709551615.0);
    EXPECT_EQ(decoded->at("huge").doubleValue(), 99999999999999999999999.0);
}

TEST(QMUserDefaultsCoding, HostileInputIsRefusedWithoutThrowing) {
    using F = QMUserDefaultsDecodeFailure;
    struct Row {
        const char* name;
        std::string text;
        F failure;
    };
    const std::vector<Row> rows = {
        {"empty", "", F::notJSON},
        {"garbage", "\x01\x02\xff not json", F::notJSON},
        {"truncated", R"({"schemaVersion":1,"values":{"a":)", F::notJSON},
        {"trailing", R"({"schemaVersion":1,"values":{}} {})", F::notJSON},
        {"invalid utf-8", "{\"schemaVersion\":1,\"values\":{\"a\":\"\xff\"}}", F::notJSON},
        {"array", "[]", F::notAnEnvelope},
        {"scalar", "42", F::notAnEnvelope},
        {"no version", R"({"values":{}})", F::notAnEnvelope},
        {"text version", R"({"schemaVersion":"1","values":{}})", F::notAnEnvelope},
        {"zero version", R"({"schemaVersion":0,"values":{}})", F::notAnEnvelope},
        {"values not object", R"({"schemaVersion":1,"values":[1,2]})", F::notAnEnvelope},
        {"no values", R"({"schemaVersion":1})", F::notAnEnvelope},
        {"newer", R"({"schemaVersion":2,"values":{}})", F::newerSchemaVersion},
        {"null value", R"({"schemaVersion":1,"values":{"a":null}})", F::unrepresentableValue},
        {"null in array", R"({"schemaVersion":1,"values":{"a":[1,null]}})", F::unrepresentableValue},
        // The parser itself refuses a literal that overflows a double.
        {"overflowing double", R"({"schemaVersion":1,"values":{"a":1e400}})", F::notJSON},
        {"bad base64", R"({"schemaVersion":1,"values":{"a":{"$qm.data":"@@@@"}}})", F::unrepresentableValue},
        {"base64 bad padding", R"({"schemaVersion":1,"values":{"a":{"$qm.data":"A=AA"}}})",
         F::unrepresentableValue},
        {"data not text", R"({"schemaVersion":1,"values":{"a":{"$qm.data":5}}})", F::unrepresentableValue},
        {"bad real tag", R"({"schemaVersion":1,"values":{"a":{"$qm.real":"big"}}})", F::unrepresentableValue},
        {"unknown tag", R"({"schemaVersion":1,"values":{"a":{"$qm.date":"x"}}})", F::unrepresentableValue},
        {"tag with company", R"({"schemaVersion":1,"values":{"a":{"$qm.data":"AA==","b":1}}})",
         F::unrepresentableValue},
        {"escape not object", R"({"schemaVersion":1,"values":{"a":{"$qm.dictionary":[1]}}})",
         F::unrepresentableValue},
        {"deep arrays",
         R"({"schemaVersion":1,"values":{"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}}",
         F::tooDeep},
        {"deep objects",
         [] {
             std::string text = R"({"schemaVersion":1,"values":{"a":)";
             for (int i = 0; i < 5000; ++i) {
                 text += R"({"k":)";
             }
             text += "1";
             for (int i = 0; i < 5000; ++i) {
                 text += "}";
             }
             return text + "}}";
         }(),
         F::tooDeep},
        {"value deeper than the store keeps",
         R"({"schemaVersion":1,"values":{"a":)" + std::string(kQMUserDefaultsMaximumValueDepth + 1, '[') +
             std::string(kQMUserDefaultsMaximumValueDepth + 1, ']') + "}}",
         F::tooDeep},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto decoded = decodeText(row.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error(), row.failure);
    }
}

TEST(QMUserDefaultsCoding, WrongKindsInsideValuesAreKeptAsTheyAre) {
    // A value of an unexpected kind is not damage: typed reads decide what it means.
    auto decoded =
        decodeText(R"({"schemaVersion":1,"values":{"flag":"yes","count":[1],"future":{"x":1}},"extra":7})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded->at("flag").stringValue(), "yes");
    EXPECT_TRUE(decoded->at("count").arrayValue());
    EXPECT_TRUE(decoded->at("future").dictionaryValue());
}

TEST(QMUserDefaultsCoding, ValueDepthCountsContainers) {
    EXPECT_EQ(QMUserDefaultsValueDepth(Value(1)), 0u);
    EXPECT_EQ(QMUserDefaultsValueDepth(Value(Value::Array{})), 1u);
    EXPECT_EQ(QMUserDefaultsValueDepth(Value(Value::Dictionary{{"a", Value::Array{1}}})), 2u);
    EXPECT_EQ(QMUserDefaultsValueDepth(nested(10)), 10u);
}
