#include "Take/TakeJSON.h"

#include <QMSettings/Take/ChapterMarker.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace {

using Kind = ClipRecordDecodingError::Kind;

QMJSON parsed(const char* text) {
    return qm_settings_json::parse(text).value();
}

const QMUUID kMarkerID = QMUUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").value();

TEST(ChapterMarker, TimecodeStringShowsWholeHoursMinutesAndSeconds) {
    struct Case {
        double offset;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {3661.9, "01:01:01"},
        {59.999, "00:00:59"},
        {0.5, "00:00:00"},
        {0, "00:00:00"},
        {-0.0, "00:00:00"},
        {-5, "00:00:00"},
        {std::nan(""), "00:00:00"},
        {inf, "00:00:00"},
        {-inf, "00:00:00"},
        {60, "00:01:00"},
        {86399, "23:59:59"},
        {90000, "25:00:00"},
        {1080.0 * 3600, "1080:00:00"},
        {2251799813685246.0, "625499948245:54:06"},
        {2251799813685247.0, "625499948245:54:07"},
        {1e20, "625499948245:54:07"},
        {std::numeric_limits<double>::max(), "625499948245:54:07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChapterMarker(kMarkerID, c.offset).timecodeString(), c.text) << c.offset;
    }
}

TEST(ChapterMarker, CreationDefaultsLabelNoteAndAFreshIdentifier) {
    const ChapterMarker first(12.5);
    const ChapterMarker second(12.5);
    EXPECT_EQ(first.label, "Marker");
    EXPECT_EQ(first.note, "");
    EXPECT_EQ(first.offsetSeconds, 12.5);
    EXPECT_FALSE(first.id.isNil());
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first, second);

    const ChapterMarker named(kMarkerID, 3, "Stunt", "wide");
    EXPECT_EQ(named.id, kMarkerID);
    EXPECT_EQ(named.label, "Stunt");
    EXPECT_EQ(named.note, "wide");
}

TEST(ChapterMarker, EqualityAndHashingCoverAllFourFields) {
    const ChapterMarker base(kMarkerID, 3, "Stunt", "wide");
    std::vector<ChapterMarker> variants(4, base);
    variants[0].id = QMUUID::random();
    variants[1].offsetSeconds = 3.5;
    variants[2].label = "stunt";
    variants[3].note = "";
    std::unordered_set<ChapterMarker> set{base, ChapterMarker(kMarkerID, 3, "Stunt", "wide")};
    for (const auto& variant : variants) {
        EXPECT_NE(variant, base);
        set.insert(variant);
    }
    EXPECT_EQ(set.size(), 5u);
}

TEST(ChapterMarker, JSONWritesAllFourKeysAndRoundTrips) {
    const ChapterMarker marker(kMarkerID, 61.25, "Take 2 \"pickup\"", "line\nbreak");
    const QMJSON json = toJSON(marker).value();
    EXPECT_EQ(json, parsed(R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "offsetSeconds": 61.25,
                               "label": "Take 2 \"pickup\"", "note": "line\nbreak"})"));
    const auto text = qm_settings_json::dumpIndented(json).value();
    EXPECT_EQ(fromJSON<ChapterMarker>(qm_settings_json::parse(text).value()).value(), marker);
}

TEST(ChapterMarker, GoldenJSONReadsWithLowerCaseIdentifierAndUnknownKeys) {
    const auto marker = fromJSON<ChapterMarker>(parsed(R"({
        "id": "e621e1f8-c36c-495a-93fc-0c247a3e6e5f", "offsetSeconds": 12, "label": "Marker", "note": "",
        "colour": "red"})"));
    ASSERT_TRUE(marker.hasValue());
    EXPECT_EQ(*marker, ChapterMarker(kMarkerID, 12, "Marker", ""));
}

TEST(ChapterMarker, ReadingFailsForAnyMissingOrMistypedKey) {
    struct Case {
        const char* json;
        Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "offsetSeconds": 1, "label": "M"})",
         Kind::keyNotFound, "m.note"},
        {R"({"offsetSeconds": 1, "label": "M", "note": ""})", Kind::keyNotFound, "m.id"},
        {R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "label": "M", "note": ""})", Kind::keyNotFound,
         "m.offsetSeconds"},
        {R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "offsetSeconds": 1, "note": ""})",
         Kind::keyNotFound, "m.label"},
        {R"({"id": "not-a-uuid", "offsetSeconds": 1, "label": "M", "note": ""})", Kind::dataCorrupted,
         "m.id"},
        {R"({"id": 5, "offsetSeconds": 1, "label": "M", "note": ""})", Kind::typeMismatch, "m.id"},
        {R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "offsetSeconds": "1", "label": "M", "note": ""})",
         Kind::typeMismatch, "m.offsetSeconds"},
        {R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "offsetSeconds": 1, "label": null, "note": ""})",
         Kind::typeMismatch, "m.label"},
        {R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "offsetSeconds": 1, "label": "M", "note": false})",
         Kind::typeMismatch, "m.note"},
        {R"([1, 2])", Kind::typeMismatch, "m"},
    };
    for (const Case& c : cases) {
        const auto result = fromJSON<ChapterMarker>(parsed(c.json), "m");
        ASSERT_FALSE(result.hasValue()) << c.json;
        EXPECT_EQ(result.error(), (ClipRecordDecodingError{c.kind, c.path})) << c.json;
        EXPECT_FALSE(result.error().description().empty());
    }
}

TEST(ChapterMarker, WritingFailsForANonFiniteOffset) {
    const ChapterMarker marker(kMarkerID, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(toJSON(marker, "chapterMarkers[0]").error(),
              ClipRecordEncodingError{"chapterMarkers[0].offsetSeconds"});
}

} // namespace
