#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>
#include <unordered_set>

namespace {

struct ClipKindCases {
    enum Value : std::int32_t { take, still, proxy };
};

class ClipKind : public QMRawValueEnum<ClipKind, ClipKindCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    // Table order differs from declaration order on purpose: allCases() follows the table.
    static constexpr QMRawValueCase<Value> rawValues[] = {{still, "still"}, {take, "take"}, {proxy, "Proxy"}};
};
static_assert(ClipKind::hasDistinctRows());

// A case with more facts than its text: the table's rows carry them.
struct LensUnitCases {
    enum Value : std::int32_t { inch, meter, foot };
};
class LensUnit : public QMRawValueEnum<LensUnit, LensUnitCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    struct Row {
        Value value;
        std::string_view rawValue;
        std::string_view symbol;
        double metres;
    };
    static constexpr Row rawValues[] = {{meter, "meter", "m", 1.0}, {inch, "inch", "in", 0.0254}};
    std::string_view symbol() const { return row().symbol; }
    double metres() const { return row().metres; }
};
static_assert(LensUnit::hasDistinctRows());
static_assert(LensUnit::allCases().size() == 2);
static_assert(LensUnit(LensUnit::inch).row().symbol == "in");

struct RepeatedCases {
    enum Value : std::int32_t { a, b };
};
class Repeated : public QMRawValueEnum<Repeated, RepeatedCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{a, "x"}, {b, "x"}};
};
static_assert(!Repeated::hasDistinctRows());

TEST(QMRawValueEnumTests, RawValuesRoundTripExactly) {
    for (ClipKind kind : ClipKind::allCases()) {
        EXPECT_EQ(ClipKind::fromRawValue(kind.rawValue()), kind);
    }
    EXPECT_EQ(ClipKind(ClipKind::proxy).rawValue(), "Proxy");
    EXPECT_EQ(ClipKind::fromRawValue("proxy"), std::nullopt);
    EXPECT_EQ(ClipKind::fromRawValue(""), std::nullopt);
    EXPECT_EQ(ClipKind::fromRawValue("take "), std::nullopt);
    EXPECT_EQ(ClipKind(static_cast<ClipKind::Value>(7)).rawValue(), "");
}

TEST(QMRawValueEnumTests, AllCasesFollowTheTable) {
    constexpr auto cases = ClipKind::allCases();
    static_assert(cases.size() == 3);
    EXPECT_EQ(cases[0], ClipKind::still);
    EXPECT_EQ(cases[1], ClipKind::take);
    EXPECT_EQ(cases[2], ClipKind::proxy);
}

TEST(QMRawValueEnumTests, RowsCarryEachCasesFacts) {
    EXPECT_EQ(LensUnit(LensUnit::meter).symbol(), "m");
    EXPECT_EQ(LensUnit(LensUnit::inch).metres(), 0.0254);
    EXPECT_EQ(LensUnit::fromRawValue("inch"), LensUnit::inch);
    EXPECT_EQ(LensUnit::allCases()[0], LensUnit::meter);
    // A value the table does not list has a value-initialised row.
    const LensUnit unlisted(LensUnit::foot);
    EXPECT_EQ(unlisted.rawValue(), "");
    EXPECT_EQ(unlisted.symbol(), "");
    EXPECT_EQ(unlisted.metres(), 0.0);
}

TEST(QMRawValueEnumTests, EqualityAndHashFollowTheCase) {
    EXPECT_TRUE(ClipKind(ClipKind::take) == ClipKind::take);
    EXPECT_FALSE(ClipKind(ClipKind::take) == ClipKind(ClipKind::still));
    std::unordered_set<ClipKind> kinds{ClipKind::take, ClipKind::still, ClipKind::take};
    EXPECT_EQ(kinds.size(), 2u);
    EXPECT_EQ(std::hash<ClipKind>{}(ClipKind::proxy), std::hash<std::int32_t>{}(ClipKind::proxy));
}

} // namespace
