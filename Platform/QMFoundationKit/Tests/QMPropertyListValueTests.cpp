#include <QMFoundationKit/QMPropertyListValue.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(QMPropertyListValue, EachKindHoldsItsOwnValueOnly) {
    struct Row {
        QMPropertyListValue value;
        QMPropertyListValue::Kind kind;
        std::string_view kindName;
    };
    const std::vector<Row> rows = {
        {true, QMPropertyListValue::Kind::boolean, "boolean"},
        {std::int64_t{-7}, QMPropertyListValue::Kind::integer, "integer"},
        {std::uint32_t{4000000000u}, QMPropertyListValue::Kind::integer, "integer"},
        {1.5, QMPropertyListValue::Kind::real, "real"},
        {"text", QMPropertyListValue::Kind::string, "string"},
        {QMPropertyListValue::Data{1, 2, 3}, QMPropertyListValue::Kind::data, "data"},
        {QMPropertyListValue::Array{1, "two"}, QMPropertyListValue::Kind::array, "array"},
        {QMPropertyListValue::Dictionary{{"k", false}}, QMPropertyListValue::Kind::dictionary, "dictionary"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kindName);
        EXPECT_EQ(row.value.kind(), row.kind);
        EXPECT_EQ(QMPropertyListKindName(row.value.kind()), row.kindName);
        EXPECT_EQ(row.value.boolValue().has_value(), row.kind == QMPropertyListValue::Kind::boolean);
        EXPECT_EQ(row.value.integerValue().has_value(), row.kind == QMPropertyListValue::Kind::integer);
        EXPECT_EQ(row.value.doubleValue().has_value(), row.kind == QMPropertyListValue::Kind::real);
        EXPECT_EQ(row.value.stringValue() != nullptr, row.kind == QMPropertyListValue::Kind::string);
        EXPECT_EQ(row.value.dataValue() != nullptr, row.kind == QMPropertyListValue::Kind::data);
        EXPECT_EQ(row.value.arrayValue() != nullptr, row.kind == QMPropertyListValue::Kind::array);
        EXPECT_EQ(row.value.dictionaryValue() != nullptr, row.kind == QMPropertyListValue::Kind::dictionary);
    }
    EXPECT_EQ(QMPropertyListValue(std::uint32_t{4000000000u}).integerValue(), 4000000000);
}

TEST(QMPropertyListValue, EqualityComparesKindAndContents) {
    EXPECT_EQ(QMPropertyListValue(1), QMPropertyListValue(std::int64_t{1}));
    EXPECT_NE(QMPropertyListValue(1), QMPropertyListValue(1.0));
    EXPECT_NE(QMPropertyListValue(1), QMPropertyListValue(true));
    EXPECT_EQ(
        QMPropertyListValue(QMPropertyListValue::Dictionary{{"a", QMPropertyListValue::Array{1, "x"}}}),
        QMPropertyListValue(QMPropertyListValue::Dictionary{{"a", QMPropertyListValue::Array{1, "x"}}}));
    EXPECT_NE(QMPropertyListValue(std::numeric_limits<double>::quiet_NaN()),
              QMPropertyListValue(std::numeric_limits<double>::quiet_NaN()));
}

TEST(QMPropertyListValue, CopiesAreIndependent) {
    QMPropertyListValue::Dictionary inner{{"n", 1}};
    QMPropertyListValue original(inner);
    QMPropertyListValue copy = original;
    inner.insert_or_assign("n", 2);
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy.dictionaryValue()->at("n").integerValue(), 1);
}
