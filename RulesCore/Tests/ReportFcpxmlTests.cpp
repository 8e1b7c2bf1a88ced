#include "Fixtures/Reports/ReportTextTable.h"

#include <RulesCore/qm_core_report.h>
#include <algorithm>
#include <cmath>
#include <expat.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using report_test::expectRefused;
using report_test::readFixture;
using report_test::runRoad;
using report_test::TextTable;

// Parses a document with expat; collects the attributes of every element in document order.
struct ParsedElement {
    std::string name;
    std::map<std::string, std::string> attributes;
};

struct XmlCheck {
    bool wellFormed = false;
    std::string error;
    std::vector<ParsedElement> elements;
};

XmlCheck parseXml(const std::string& document) {
    XmlCheck check;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &check);
    XML_SetStartElementHandler(parser, [](void* data, const XML_Char* name, const XML_Char** attributes) {
        ParsedElement element{name, {}};
        for (std::size_t i = 0; attributes[i] != nullptr; i += 2) {
            element.attributes[attributes[i]] = attributes[i + 1];
        }
        static_cast<XmlCheck*>(data)->elements.push_back(element);
    });
    check.wellFormed =
        XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
    if (!check.wellFormed) {
        check.error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                      std::to_string(XML_GetCurrentLineNumber(parser));
    }
    XML_ParserFree(parser);
    return check;
}

std::vector<ParsedElement> elementsNamed(const XmlCheck& check, const std::string& name) {
    std::vector<ParsedElement> found;
    for (const ParsedElement& element : check.elements) {
        if (element.name == name) {
            found.push_back(element);
        }
    }
    return found;
}

struct TakeTexts {
    std::string name;
    std::string src;
    std::string logicalTakeId;
    std::string mediaId;
    std::string episode;
    std::string scene;
    std::string shot;
};

struct MarkerTexts {
    double offset;
    std::string label;
    std::string note;
};

struct FcpFixture {
    TextTable table;
    std::vector<QMCoreReportFCPClip> clips;
    std::vector<std::uint32_t> keywords;
    std::vector<QMCoreReportFCPMarker> markers;
    std::string eventName = "2024-05-17";

    QMCoreReportFCPClip& addTake(const TakeTexts& texts, double seconds, bool fpsPresent, double fps,
                                 const std::vector<std::string>& customKeywords = {},
                                 const std::vector<MarkerTexts>& takeMarkers = {}) {
        QMCoreReportFCPClip clip{};
        clip.name = table.add(texts.name);
        clip.src_url = table.add(texts.src);
        clip.logical_take_id = table.add(texts.logicalTakeId);
        clip.media_id = table.add(texts.mediaId);
        clip.episode = table.add(texts.episode);
        clip.scene = table.add(texts.scene);
        clip.shot = table.add(texts.shot);
        clip.keyword_start = static_cast<std::uint32_t>(keywords.size());
        clip.keyword_count = static_cast<std::uint32_t>(customKeywords.size());
        for (const std::string& keyword : customKeywords) {
            keywords.push_back(table.add(keyword));
        }
        clip.marker_start = static_cast<std::uint32_t>(markers.size());
        clip.marker_count = static_cast<std::uint32_t>(takeMarkers.size());
        for (const MarkerTexts& marker : takeMarkers) {
            markers.push_back({marker.offset, table.add(marker.label), table.add(marker.note)});
        }
        clip.duration_seconds = seconds;
        clip.fps = fps;
        clip.fps_present = fpsPresent ? 1 : 0;
        clips.push_back(clip);
        return clips.back();
    }

    QMCoreReportWriteResult call(std::uint8_t* out, std::size_t capacity) {
        std::vector<QMCoreReportRational> formats(clips.size(), QMCoreReportRational{-7, -7});
        std::vector<std::uint32_t> formatNumbers(clips.size(), 0xDEADu);
        return qm_core_report_fcpxml(table.texts(), table.masks(), table.count(), clips.data(), clips.size(),
                                     keywords.data(), keywords.size(), markers.data(), markers.size(),
                                     reinterpret_cast<const std::uint8_t*>(eventName.data()),
                                     eventName.size(), formats.data(), formatNumbers.data(), out, capacity);
    }

    QMCoreReportWriteResult measure() { return call(nullptr, 0); }

    std::string document() {
        return runRoad([&](std::uint8_t* out, std::size_t capacity) { return call(out, capacity); });
    }
};

FcpFixture dayOfTakes() {
    FcpFixture fixture;
    QMCoreReportFCPClip& first = fixture.addTake(
        {"A001_C001", "file:///Volumes/Media/A001_C001.mov", "0b8f7e52-3c1d-4a57-9e0f-2d6c1b4a8e31",
         "c2a4e6f8-1b3d-4f5a-8c7e-9d0b2a4c6e8f", "E01", "12", "3A"},
        10.0, true, 25.0, {"night", "   "}, {{2.0, "Focus", ""}, {12.0, "late", "after end"}});
    first.circled = 1;
    first.rating = 1;

    QMCoreReportFCPClip& second =
        fixture.addTake({"Tom & Jerry <take> \"2\" it's", "file:///Volumes/Media/Tom%20&%20Jerry.mov", "", "",
                         " \n", "", "\xC2\xA0"},
                        5.5, true, 25.0, {}, {{-1.0, "start", ""}});
    second.rehearsal = 1;
    second.rating = 4;

    // A test clip is left out whole, so even a text over the attribute limit does no harm.
    QMCoreReportFCPClip& test = fixture.addTake({std::string(65537, 't'), "", "", "", "E9", "9", "9"}, 3.0,
                                                true, 50.0, {"test"}, {{1.0, "test", ""}});
    test.is_test = 1;
    test.circled = 1;

    QMCoreReportFCPClip& third =
        fixture.addTake({"\xE3\x82\xB7\xE3\x83\xBC\xE3\x83\xB3\x01\xEF\xBC\x91",
                         "file:///Volumes/Media/%E3%82%B7.mov", "ltid-3", "media-3", "", "7", ""},
                        10.0, true, 23.976,
                        {"D\xC3\xAD"
                         "a",
                         ""},
                        {{1.5, "Mark \"A\"", "n<1> & more"}});
    third.rating = -2;

    fixture.addTake({"C001", "file:///Volumes/Media/C001.mov", "ltid-4", "media-4", "", "", ""}, 10.0, false,
                    25.0, {}, {{3.0, "", ""}});
    return fixture;
}

TEST(ReportFcpxmlDocument, WritesTheGoldenDayDocument) {
    FcpFixture fixture = dayOfTakes();
    const std::string document = fixture.document();
    EXPECT_EQ(document, readFixture("day.fcpxml"));
    const XmlCheck check = parseXml(document);
    EXPECT_TRUE(check.wellFormed) << check.error;
    const auto clips = elementsNamed(check, "asset-clip");
    ASSERT_EQ(clips.size(), 4u);
    EXPECT_EQ(clips[1].attributes.at("name"), "Tom & Jerry <take> \"2\" it's");
}

TEST(ReportFcpxmlDocument, ADayOfTestClipsIsAnEmptyResourceListAndEvent) {
    FcpFixture fixture;
    fixture.addTake({"t", "", "", "", "", "", ""}, 1.0, true, 25.0).is_test = 1;
    fixture.eventName = "2024-01-02";
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!DOCTYPE fcpxml>\n"
                                 "<fcpxml version=\"1.10\">\n"
                                 "    <resources>\n"
                                 "    </resources>\n"
                                 "    <library>\n"
                                 "        <event name=\"Mirelvast 2024-01-02\">\n"
                                 "        </event>\n"
                                 "    </library>\n"
                                 "</fcpxml>";
    EXPECT_EQ(fixture.document(), expected);
    FcpFixture empty;
    empty.eventName = "2024-01-02";
    EXPECT_EQ(empty.document(), expected);
    EXPECT_TRUE(parseXml(expected).wellFormed);
}

TEST(ReportFcpxmlDocument, ATakeWithoutAUsableRateHasNoFormatAndCountsIn90000ths) {
    struct Case {
        const char* what;
        bool present;
        double fps;
        double seconds;
        std::string duration;
    };
    const Case cases[] = {
        {"no rate", false, 25.0, 10.0, "900000/90000s"},
        {"rate below 1", true, 0.5, 10.0, "900000/90000s"},
        {"rate above 240", true, 241.0, 10.0, "900000/90000s"},
        {"NaN rate", true, NAN, 10.0, "900000/90000s"},
        {"no duration", false, 0.0, 0.0, "3600/90000s"},
    };
    for (const Case& c : cases) {
        FcpFixture fixture;
        fixture.addTake({"x", "", "", "", "", "", ""}, c.seconds, c.present, c.fps, {}, {{1.0, "m", ""}});
        const std::string document = fixture.document();
        EXPECT_EQ(document.find("<format"), std::string::npos) << c.what;
        EXPECT_NE(document.find("<asset id=\"ra1\" name=\"x\" start=\"0s\" duration=\"" + c.duration +
                                "\" hasVideo=\"1\" hasAudio=\"1\">"),
                  std::string::npos)
            << c.what << "\n"
            << document;
        EXPECT_NE(document.find("duration=\"3600/90000s\" value=\"m\"/>"), std::string::npos) << c.what;
    }
}

TEST(ReportFcpxmlDocument, NumbersFormatsInOrderOfFirstAppearance) {
    FcpFixture fixture;
    fixture.addTake({"a", "", "", "", "", "", ""}, 1.0, true, 25.0);
    fixture.addTake({"b", "", "", "", "", "", ""}, 1.0, true, 23.976);
    fixture.addTake({"c", "", "", "", "", "", ""}, 1.0, true, 24.99); // within 0.02 of 25: the same format
    fixture.addTake({"d", "", "", "", "", "", ""}, 1.0, true, 23.95); // 100/2395
    fixture.addTake({"e", "", "", "", "", "", ""}, 1.0, true, 23.99); // 23.976 again
    const XmlCheck check = parseXml(fixture.document());
    ASSERT_TRUE(check.wellFormed) << check.error;
    std::vector<std::string> order;
    for (const ParsedElement& element : check.elements) {
        if (element.name == "format") {
            order.push_back(element.attributes.at("id") + "=" + element.attributes.at("frameDuration"));
        } else if (element.name == "asset") {
            order.push_back(element.attributes.at("id") + ":" + element.attributes.at("format"));
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"rf1=100/2500s", "ra1:rf1", "rf2=1001/24000s", "ra2:rf2",
                                               "ra3:rf1", "rf3=100/2395s", "ra4:rf3", "ra5:rf2"}));
}

TEST(ReportFcpxmlDocument, WritesKeywordsOnlyForVisibleTexts) {
    struct Case {
        const char* what;
        std::string episode;
        std::string scene;
        std::string shot;
        std::vector<std::string> custom;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"episode of spaces and LF", " \n ", "", "", {}, {}},
        {"episode of ideographic space and line separator", "\xE3\x80\x80\xE2\x80\xA8", "", "", {}, {}},
        {"episode with a letter", " 2 ", "", "", {}, {"Episode:  2 "}},
        {"shot of only LF (lenient)", "", "", "\n", {}, {"\n"}},
        {"shot of spaces and no-break spaces", "", "", " \xC2\xA0\xE2\x80\x8B", {}, {}},
        {"scene of one space", "", " ", "", {}, {"S "}},
        {"custom keywords", "", "", "", {"", "\t", "\xE2\x80\x83", "\xC2\x85", "ok"}, {"\xC2\x85", "ok"}},
    };
    for (const Case& c : cases) {
        FcpFixture fixture;
        fixture.addTake({"x", "", "", "", c.episode, c.scene, c.shot}, 1.0, true, 25.0, c.custom);
        const std::string document = fixture.document();
        // Attribute values read back through a parser lose LF to normalisation, so compare raw bytes.
        std::vector<std::string> values;
        const std::string marker = "<keyword start=\"0s\" duration=\"2500/2500s\" value=\"";
        for (std::size_t at = document.find(marker); at != std::string::npos;
             at = document.find(marker, at + 1)) {
            const std::size_t begin = at + marker.size();
            values.push_back(document.substr(begin, document.find("\"/>", begin) - begin));
        }
        EXPECT_EQ(values, c.values) << c.what;
        EXPECT_TRUE(parseXml(document).wellFormed) << c.what;
    }
}

TEST(ReportFcpxmlDocument, RatingFollowsTheRatingCode) {
    struct Case {
        bool circled;
        std::int64_t rating;
        std::string line; // empty: no rating element
    };
    const Case cases[] = {
        {true, -5, "<rating name=\"Circle\" start=\"0s\" duration=\"2500/2500s\" value=\"favorite\"/>"},
        {false, 1, "<rating name=\"Good\" start=\"0s\" duration=\"2500/2500s\" value=\"favorite\"/>"},
        {false, -1, "<rating name=\"Bad\" start=\"0s\" duration=\"2500/2500s\" value=\"reject\"/>"},
        {false, 0, ""},
    };
    for (const Case& c : cases) {
        FcpFixture fixture;
        QMCoreReportFCPClip& clip = fixture.addTake({"x", "", "", "", "", "", ""}, 1.0, true, 25.0);
        clip.circled = c.circled ? 1 : 0;
        clip.rating = c.rating;
        const std::string document = fixture.document();
        if (c.line.empty()) {
            EXPECT_EQ(document.find("<rating"), std::string::npos);
        } else {
            EXPECT_NE(document.find("                " + c.line + "\n"), std::string::npos) << c.line;
        }
    }
}

// Texts that an XML parser would choke on, or that only a mask marks as clusters.
TEST(ReportFcpxmlDocument, AttributeTextsStayWellFormedXml) {
    struct Case {
        const char* what;
        std::string text;
        std::string written; // as the bytes appear between the attribute quotes
        std::string parsed;  // as a parser reads the attribute back
    };
    const Case cases[] = {
        {"ampersand", "R&D", "R&amp;D", "R&D"},
        {"markup", "<b>\"q\"</b>", "&lt;b&gt;&quot;q&quot;&lt;/b&gt;", "<b>\"q\"</b>"},
        {"apostrophe", "it's", "it's", "it's"},
        {"control character U+0001 dropped",
         "a\x01"
         "b",
         "ab", "ab"},
        {"NUL, ESC and DEL",
         std::string("a\0b\x1B"
                     "c\x7F",
                     6),
         "abc\x7F", "abc\x7F"},
        {"U+FFFE and U+FFFF dropped",
         "a\xEF\xBF\xBE"
         "b\xEF\xBF\xBF",
         "ab", "ab"},
        {"supplementary character kept", "\xF0\x9F\x8E\xAC", "\xF0\x9F\x8E\xAC", "\xF0\x9F\x8E\xAC"},
        {"TAB, LF and CR kept", "a\tb\nc\rd", "a\tb\nc\rd", "a b c d"},
        // A markup character that a combining mark joins into one cluster has mask bytes 0; it is
        // escaped all the same, or the attribute would end (or a reference begin) right there.
        {"quote under a combining accent", "x\"\xCC\x81y", "x&quot;\xCC\x81y", "x\"\xCC\x81y"},
        {"ampersand under a combining accent", "&\xCC\x81", "&amp;\xCC\x81", "&\xCC\x81"},
        {"less-than under a combining accent", "<\xCC\x81", "&lt;\xCC\x81", "<\xCC\x81"},
        {"CR LF pair", "a\r\nb", "a\r\nb", "a b"},
    };
    for (const Case& c : cases) {
        FcpFixture fixture;
        fixture.addTake({c.text, "", "", "", "", "", ""}, 1.0, true, 25.0);
        const std::string document = fixture.document();
        EXPECT_NE(document.find("<asset id=\"ra1\" name=\"" + c.written + "\" start=\"0s\""),
                  std::string::npos)
            << c.what << "\n"
            << document;
        const XmlCheck check = parseXml(document);
        ASSERT_TRUE(check.wellFormed) << c.what << ": " << check.error;
        const auto clips = elementsNamed(check, "asset-clip");
        ASSERT_EQ(clips.size(), 1u);
        EXPECT_EQ(clips[0].attributes.at("name"), c.parsed) << c.what;
    }
}

// The event name is written through the same attribute routine: the view model passes a date, but
// any other text must still give well-formed XML.
TEST(ReportFcpxmlDocument, EscapesTheEventName) {
    FcpFixture fixture;
    fixture.eventName = "Day \"1\" & <2>\x01";
    const std::string document = fixture.document();
    EXPECT_NE(document.find("<event name=\"Mirelvast Day &quot;1&quot; &amp; &lt;2&gt;\">"),
              std::string::npos)
        << document;
    const XmlCheck check = parseXml(document);
    ASSERT_TRUE(check.wellFormed) << check.error;
    EXPECT_EQ(elementsNamed(check, "event")[0].attributes.at("name"), "Mirelvast Day \"1\" & <2>");
}

TEST(ReportFcpxmlDocument, RefusesAnAttributeTextAbove64KiB) {
    struct Case {
        const char* what;
        TakeTexts texts;
        bool refused;
    };
    const std::string limit(65536, 'n');
    const Case cases[] = {
        {"name of 65536 bytes", {limit, "", "", "", "", "", ""}, false},
        {"name of 65537 bytes", {limit + "n", "", "", "", "", "", ""}, true},
        {"dropped characters do not count", {limit + "\x01\x02", "", "", "", "", "", ""}, false},
        {"escaping does not count", {std::string(65536, '&'), "", "", "", "", "", ""}, false},
        {"the prefix counts: scene", {"x", "", "", "", "", limit, ""}, true},
        {"the prefix counts: episode", {"x", "", "", "", std::string(65528, 'e'), "", ""}, true},
        {"episode just fits", {"x", "", "", "", std::string(65527, 'e'), "", ""}, false},
        {"src of 65537 bytes", {"x", limit + "/", "", "", "", "", ""}, true},
        {"media id of 65537 bytes", {"x", "", "", limit + "-", "", "", ""}, true},
    };
    for (const Case& c : cases) {
        FcpFixture fixture;
        fixture.addTake(c.texts, 1.0, true, 25.0);
        const QMCoreReportWriteResult result = fixture.measure();
        if (c.refused) {
            expectRefused(result);
        } else {
            EXPECT_EQ(result.status, QM_CORE_REPORT_STATUS_BUFFER_TOO_SMALL) << c.what;
        }
    }

    FcpFixture note;
    note.addTake({"x", "", "", "", "", "", ""}, 1.0, true, 25.0, {}, {{0.0, "m", limit + "!"}});
    expectRefused(note.measure());
    FcpFixture keyword;
    keyword.addTake({"x", "", "", "", "", "", ""}, 1.0, true, 25.0, {limit + "k"});
    expectRefused(keyword.measure());
    FcpFixture eventName;
    eventName.eventName = std::string(65527, 'd');
    expectRefused(eventName.measure(), "\"Mirelvast \" and the name exceed the limit");
    eventName.eventName.pop_back();
    EXPECT_EQ(eventName.measure().status, QM_CORE_REPORT_STATUS_BUFFER_TOO_SMALL);
}

TEST(ReportFcpxmlDocument, RefusesADocumentAbove16MiB) {
    // Takes with long names bring the document near the limit; the last take's source URL then
    // brings it to exactly 16 MiB, and one byte more is refused.
    const std::size_t limit = 16777216;
    FcpFixture fixture;
    for (int i = 0; i < 120; ++i) {
        fixture.addTake({std::string(65000, 'n'), "", "", "", "", "", ""}, 1.0, true, 25.0);
    }
    auto remaining = [&]() -> std::size_t {
        const QMCoreReportWriteResult result = fixture.measure();
        EXPECT_EQ(result.status, QM_CORE_REPORT_STATUS_BUFFER_TOO_SMALL);
        return result.total <= limit ? limit - result.total : 0;
    };
    for (std::size_t left = remaining(); left > 60000; left = remaining()) {
        const std::size_t nameLength = std::min<std::size_t>(65000, (left - 2000) / 2);
        fixture.addTake({std::string(nameLength, 'n'), "", "", "", "", "", ""}, 1.0, true, 25.0);
    }
    const std::size_t missing = remaining();
    ASSERT_GT(missing, 0u);
    ASSERT_LE(missing, 60000u);

    FcpFixture exact = fixture;
    exact.clips.back().src_url = exact.table.add(std::string(missing, 's'));
    const QMCoreReportWriteResult atLimit = exact.measure();
    EXPECT_EQ(atLimit.status, QM_CORE_REPORT_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(atLimit.total, limit);

    FcpFixture over = fixture;
    over.clips.back().src_url = over.table.add(std::string(missing + 1, 's'));
    expectRefused(over.measure());
}

TEST(ReportFcpxmlDocument, RefusesMalformedUtf8AnywhereInTheTable) {
    const std::string malformed[] = {
        "\xC0\xAF",         // overlong "/"
        "\xE0\x80\xAF",     // overlong, three bytes
        "\xED\xA0\x80",     // surrogate U+D800
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xE3\x82",         // truncated
        "\x80",             // lone continuation
        "\xFF",             // never valid
    };
    for (const std::string& bytes : malformed) {
        FcpFixture fixture;
        fixture.addTake({"x", "", "", "", "", "", ""}, 1.0, true, 25.0);
        fixture.table.add("unused " + bytes); // not referred to by any take: still refused
        expectRefused(fixture.measure());

        FcpFixture eventName;
        eventName.eventName = "2024" + bytes;
        expectRefused(eventName.measure());
    }
}

TEST(ReportFcpxmlDocument, RefusesAMaskOfAnotherLengthWhenItsTextIsWritten) {
    FcpFixture written;
    written.addTake({"x", "", "", "", "", "", ""}, 1.0, true, 25.0);
    written.table.masks()[written.clips[0].name].length = 2;
    expectRefused(written.measure());

    FcpFixture unused;
    unused.addTake({"x", "", "", "", "", "", ""}, 1.0, true, 25.0);
    const std::uint32_t spare = unused.table.addWithMask("spare", "\1\1");
    EXPECT_EQ(unused.measure().status, QM_CORE_REPORT_STATUS_BUFFER_TOO_SMALL)
        << "text " << spare << " is never written";

    FcpFixture missing;
    missing.addTake({"x", "", "", "", "", "", ""}, 1.0, true, 25.0);
    missing.table.masks()[missing.clips[0].name].bytes = nullptr;
    expectRefused(missing.measure());
}

TEST(ReportFcpxmlDocument, RefusesBadArguments) {
    FcpFixture fixture = dayOfTakes();
    std::vector<QMCoreReportRational> formats(fixture.clips.size());
    std::vector<std::uint32_t> formatNumbers(fixture.clips.size());
    struct Call {
        const QMCoreReportText* texts;
        const QMCoreReportText* masks;
        std::size_t textCount;
        const QMCoreReportFCPClip* clips;
        std::size_t clipCount;
        const std::uint32_t* keywords;
        std::size_t keywordCount;
        const QMCoreReportFCPMarker* markers;
        std::size_t markerCount;
        const std::uint8_t* eventName;
        std::size_t eventNameLength;
        QMCoreReportRational* formats;
        std::uint32_t* formatNumbers;
        std::uint8_t* out;
        std::size_t capacity;

        QMCoreReportWriteResult run() const {
            return qm_core_report_fcpxml(texts, masks, textCount, clips, clipCount, keywords, keywordCount,
                                         markers, markerCount, eventName, eventNameLength, formats,
                                         formatNumbers, out, capacity);
        }
    };
    std::uint8_t buffer[8];
    const Call sound{fixture.table.texts(),
                     fixture.table.masks(),
                     fixture.table.count(),
                     fixture.clips.data(),
                     fixture.clips.size(),
                     fixture.keywords.data(),
                     fixture.keywords.size(),
                     fixture.markers.data(),
                     fixture.markers.size(),
                     reinterpret_cast<const std::uint8_t*>(fixture.eventName.data()),
                     fixture.eventName.size(),
                     formats.data(),
                     formatNumbers.data(),
                     nullptr,
                     0};
    ASSERT_EQ(sound.run().status, QM_CORE_REPORT_STATUS_BUFFER_TOO_SMALL);

    std::vector<std::pair<const char*, Call>> refused;
    auto add = [&](const char* what, auto change) {
        Call call = sound;
        change(call);
        refused.emplace_back(what, call);
    };
    add("text count of 2^32", [](Call& c) { c.textCount = std::size_t{1} << 32; });
    add("clip count of 2^32", [](Call& c) { c.clipCount = std::size_t{1} << 32; });
    add("keyword count of 2^32", [](Call& c) { c.keywordCount = std::size_t{1} << 32; });
    add("marker count of 2^32", [](Call& c) { c.markerCount = std::size_t{1} << 32; });
    add("null texts", [](Call& c) { c.texts = nullptr; });
    add("null masks", [](Call& c) { c.masks = nullptr; });
    add("null clips", [](Call& c) { c.clips = nullptr; });
    add("null format work", [](Call& c) { c.formats = nullptr; });
    add("null format number work", [](Call& c) { c.formatNumbers = nullptr; });
    add("null keywords", [](Call& c) { c.keywords = nullptr; });
    add("null markers", [](Call& c) { c.markers = nullptr; });
    add("null event name", [](Call& c) { c.eventName = nullptr; });
    add("event name length past the signed range", [](Call& c) { c.eventNameLength = SIZE_MAX; });
    add("null buffer with a capacity", [](Call& c) { c.capacity = 8; });
    add("capacity past the signed range", [&](Call& c) {
        c.out = buffer;
        c.capacity = SIZE_MAX;
    });
    add("too few texts for the indices", [](Call& c) { c.textCount -= 1; });
    add("a keyword range past the array", [](Call& c) { c.keywordCount -= 1; });
    add("a marker range past the array", [](Call& c) { c.markerCount -= 1; });
    for (const auto& [what, call] : refused) {
        const QMCoreReportWriteResult result = call.run();
        EXPECT_EQ(result.status, QM_CORE_REPORT_STATUS_REFUSED) << what;
        EXPECT_EQ(result.total, 0u) << what;
    }

    auto refusedAfter = [&](const char* what, auto change) {
        FcpFixture changed = dayOfTakes();
        change(changed);
        const QMCoreReportWriteResult result = changed.measure();
        EXPECT_EQ(result.status, QM_CORE_REPORT_STATUS_REFUSED) << what;
    };
    refusedAfter("clip text index out of range", [](FcpFixture& f) { f.clips[0].shot = 100000; });
    refusedAfter("keyword index out of range", [](FcpFixture& f) { f.keywords[0] = 100000; });
    refusedAfter("marker label out of range", [](FcpFixture& f) { f.markers[0].label = 100000; });
    refusedAfter("marker note out of range", [](FcpFixture& f) { f.markers[0].note = 100000; });
    refusedAfter("keyword start past the end", [](FcpFixture& f) { f.clips[0].keyword_start = 0xFFFFFFFFu; });
    refusedAfter("marker start past the end", [](FcpFixture& f) { f.clips[0].marker_start = 0xFFFFFFFFu; });
    refusedAfter("negative text length", [](FcpFixture& f) {
        f.table.texts()[0].length = -1;
        f.table.masks()[0].length = -1;
    });
    refusedAfter("text bytes missing", [](FcpFixture& f) { f.table.texts()[0].bytes = nullptr; });

    // Empty arrays may be null.
    FcpFixture nothing;
    const QMCoreReportWriteResult empty = qm_core_report_fcpxml(
        nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(empty.status, QM_CORE_REPORT_STATUS_BUFFER_TOO_SMALL);
    EXPECT_TRUE(parseXml(nothing.document()).wellFormed);
}

} // namespace
