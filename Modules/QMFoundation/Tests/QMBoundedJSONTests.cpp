#include <QMFoundation/QMBoundedJSON.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Error = QMBoundedJSON::Error;
using Json = nlohmann::json;

std::string nestedArrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Notes each event as a short word and stops after `stopAfter` events.
class EventLog {
public:
    explicit EventLog(std::size_t stopAfter = static_cast<std::size_t>(-1)) : stopAfter_(stopAfter) {}

    std::vector<std::string> events;

    bool null() { return note("null"); }
    bool boolean(bool value) { return note(value ? "true" : "false"); }
    bool number_integer(Json::number_integer_t value) { return note(std::to_string(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return note(std::to_string(value) + "u"); }
    bool number_float(Json::number_float_t, const Json::string_t& text) { return note(text); }
    bool string(Json::string_t& value) { return note('"' + value + '"'); }
    bool binary(Json::binary_t&) { return note("binary"); }
    bool start_object(std::size_t) { return note("{"); }
    bool key(Json::string_t& value) { return note(value + ":"); }
    bool end_object() { return note("}"); }
    bool start_array(std::size_t) { return note("["); }
    bool end_array() { return note("]"); }

private:
    bool note(std::string event) {
        events.push_back(std::move(event));
        return events.size() < stopAfter_;
    }

    std::size_t stopAfter_;
};

} // namespace

TEST(QMBoundedJSON, ParsesValuesAndRefusesMalformedText) {
    struct Row {
        std::string text;
        std::optional<Json> value;
    };
    const std::vector<Row> rows = {
        {R"({"a": [1, -2, 2.5, "x", true, null, {}]})",
         Json::object({{"a", Json::array({1, -2, 2.5, "x", true, nullptr, Json::object()})}})},
        {"18446744073709551615", Json(18446744073709551615ULL)},
        {R"({"a": 1, "a": 2})", Json::object({{"a", 2}})},
        {" \n\"only\" ", Json("only")},
        {"", std::nullopt},
        {"NaN", std::nullopt},
        {"1e400", std::nullopt},
        {R"({"a": )", std::nullopt},
        {"{} {}", std::nullopt},
        {"[1,]", std::nullopt},
        {"\"\xff\"", std::nullopt},
    };
    for (const Row& row : rows) {
        const auto parsed = QMBoundedJSON::parse(row.text, 64);
        if (row.value) {
            ASSERT_TRUE(parsed) << row.text;
            EXPECT_EQ(*parsed, *row.value) << row.text;
        } else {
            ASSERT_FALSE(parsed) << row.text;
            EXPECT_EQ(parsed.error(), Error::malformed) << row.text;
        }
    }
}

TEST(QMBoundedJSON, DepthCountsEveryOpenContainer) {
    EXPECT_TRUE(QMBoundedJSON::parse(nestedArrays(10), 10));
    EXPECT_EQ(QMBoundedJSON::parse(nestedArrays(11), 10).error(), Error::tooDeep);
    EXPECT_EQ(QMBoundedJSON::parse(R"({"a": {"b": [[]]}})", 3).error(), Error::tooDeep);
    EXPECT_TRUE(QMBoundedJSON::parse(R"({"a": {"b": [1]}, "c": [[], {}]})", 3));
    EXPECT_TRUE(QMBoundedJSON::parse("7", 0));
    EXPECT_EQ(QMBoundedJSON::parse("[]", 0).error(), Error::tooDeep);
    // The limit is met before the text is found to be cut short.
    EXPECT_EQ(QMBoundedJSON::parse(std::string(1'000'000, '['), 64).error(), Error::tooDeep);
}

// Many small containers side by side are read once each: this took minutes when closing a
// container looked again at every earlier sibling.
TEST(QMBoundedJSON, ManySmallContainersSideBySide) {
    std::string text = R"({"items": [)";
    for (int index = 0; index < 200'000; ++index) {
        text += index == 0 ? "{}" : ",[{}]";
    }
    text += "]}";
    const auto parsed = QMBoundedJSON::parse(text, 4);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->at("items").size(), 200'000u);
    EXPECT_EQ(parsed->at("items").back(), Json::array({Json::object()}));
}

TEST(QMBoundedJSON, EventsReachTheHandlerInTextOrder) {
    EventLog log;
    ASSERT_TRUE(QMBoundedJSON::readEvents(R"({"a": [1, 2.50, "x"], "b": null})", 2, log));
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"{", "a:", "[", "1u", "2.50", "\"x\"", "]", "b:", "null", "}"}));
}

TEST(QMBoundedJSON, AHandlerMayStopTheRead) {
    EventLog log(3);
    // What follows the stop is never read, however broken.
    const auto read = QMBoundedJSON::readEvents(R"({"a": 1, "b": )", 64, log);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), Error::stoppedByHandler);
    EXPECT_EQ(log.events, (std::vector<std::string>{"{", "a:", "1u"}));
}

TEST(QMBoundedJSON, UnboundedEventsFollowAnyNesting) {
    EventLog log;
    EXPECT_TRUE(QMBoundedJSON::readEvents(nestedArrays(100'000), QMBoundedJSON::unboundedDepth, log));
    EXPECT_EQ(log.events.size(), 200'000u);
    EventLog limited;
    EXPECT_EQ(QMBoundedJSON::readEvents(nestedArrays(100'000), 64, limited).error(), Error::tooDeep);
    EXPECT_EQ(limited.events.size(), 64u);
}
