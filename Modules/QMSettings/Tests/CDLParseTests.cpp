#include "LookPresetTestSupport.h"

#include <QMSettings/Look/CDLParse.h>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Triple = std::array<double, 3>;

std::string sop(const std::string& slope, const std::string& offset, const std::string& power) {
    return "<SOPNode><Slope>" + slope + "</Slope><Offset>" + offset + "</Offset><Power>" + power +
           "</Power></SOPNode>";
}

std::string neutralSOP() {
    return sop("1 1 1", "0 0 0", "1 1 1");
}

std::string correction(const std::string& inside) {
    return "<ColorCorrection id=\"shot\">" + inside + "</ColorCorrection>";
}

std::string saturation(const std::string& value) {
    return "<SatNode><Saturation>" + value + "</Saturation></SatNode>";
}

CDLParse::Result result(Triple slope = {1, 1, 1}, Triple offset = {0, 0, 0}, Triple power = {1, 1, 1},
                        double sat = 1.0, CDLProcessingStyle style = CDLProcessingStyle::ascFwd,
                        std::optional<double> amount = std::nullopt, std::int64_t count = 1) {
    CDLParse::Result value;
    value.slope = slope;
    value.offset = offset;
    value.power = power;
    value.saturation = sat;
    value.processingStyle = style;
    value.amount = amount;
    value.correctionCount = count;
    return value;
}

std::string deepDocument(std::size_t wrappers) {
    std::string text = "<ColorDecisionList>" + correction(neutralSOP());
    for (std::size_t index = 0; index < wrappers; ++index) {
        text += "<a>";
    }
    for (std::size_t index = 0; index < wrappers; ++index) {
        text += "</a>";
    }
    return text + "</ColorDecisionList>";
}

} // namespace

TEST(CDLParse, AcceptedDocumentsGiveTheFirstCorrectionsGrade) {
    struct Case {
        const char* name;
        std::string text;
        CDLParse::Result expected;
    };
    const std::string prefixed =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<cdl:ColorDecisionList xmlns:cdl=\"urn:ASC:CDL:v1.01\"><cdl:ColorDecision><cdl:ColorCorrection "
        "id=\"a\">"
        "<cdl:SOPNode><cdl:Description>warm</cdl:Description><cdl:Slope>1 1 1</cdl:Slope>"
        "<cdl:Offset>0 0 0</cdl:Offset><cdl:Power>1 1 1</cdl:Power></cdl:SOPNode>"
        "</cdl:ColorCorrection></cdl:ColorDecision></cdl:ColorDecisionList>";
    const Case cases[] = {
        {"minimal bare correction", correction(neutralSOP()), result()},
        {"inside a decision list with a namespace prefix on every element", prefixed, result()},
        {"two corrections in sequence: the second's invalid values are ignored",
         "<ColorCorrectionCollection>" + correction(neutralSOP()) +
             correction(sop("-1 -1 -1", "0 0 0", "0 0 0")) + "</ColorCorrectionCollection>",
         result({1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 1.0, CDLProcessingStyle::ascFwd, std::nullopt, 2)},
        {"later corrections are only counted, even invalid or nested ones",
         "<ColorCorrectionCollection>" + correction(sop("2 2 2", "0.1 0.1 0.1", "1 1 1")) +
             correction(sop("-1 x", "0", "0 0 0") + "<ColorCorrection/>") + "</ColorCorrectionCollection>",
         result({2, 2, 2}, {0.1, 0.1, 0.1}, {1, 1, 1}, 1.0, CDLProcessingStyle::ascFwd, std::nullopt, 3)},
        {"tab and line break separate the numbers", correction(sop("1.5\t2\n3", "0 0 0", "1 1 1")),
         result({1.5, 2, 3})},
        {"leading, trailing and repeated white space",
         correction(sop("\n  0.5   0.5 0.5  \r\n", "0 0 0", "1 1 1")), result({0.5, 0.5, 0.5})},
        {"no-break space and ideographic space separate too",
         correction(sop("1\xC2\xA0"
                        "2\xE3\x80\x80"
                        "3",
                        "0 0 0", "1 1 1")),
         result({1, 2, 3})},
        {"a slope of zero and a negative offset", correction(sop("0 0 0", "-0.5 0 0.25", "1 1 1")),
         result({0, 0, 0}, {-0.5, 0, 0.25})},
        {"saturation 0 surrounded by spaces", correction(neutralSOP() + saturation("  0 \n")),
         result({1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 0.0)},
        {"saturation before the SOP node", correction(saturation("1.25") + neutralSOP()),
         result({1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 1.25)},
        {"exponent, sign and hexadecimal forms", correction(sop("+1e0 0x1p-1 .25", "-1E-1 0 0", "2 1 1")),
         result({1, 0.5, 0.25}, {-0.1, 0, 0}, {2, 1, 1})},
        {"value text in a CDATA section", correction(sop("<![CDATA[2 2 2]]>", "0 0 0", "1 1 1")),
         result({2, 2, 2})},
        {"character references as separators", correction(sop("1&#32;2&#9;3", "0 0 0", "1 1 1")),
         result({1, 2, 3})},
        {"private comment in the first correction",
         correction("<!-- MirelvastCDL:v1 style=2 amount=0.25 -->" + neutralSOP()),
         result({1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 1.0, CDLProcessingStyle::ascNoClamp, 0.25)},
        {"private comment with a signed style and surrounding white space",
         correction("<!--\n MirelvastCDL:v1  style=+0 amount=1\t-->" + neutralSOP()),
         result({1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 1.0, CDLProcessingStyle::legacy, 1.0)},
        {"private comment before the first correction is ignored",
         "<ColorDecisionList><!-- MirelvastCDL:v2 style=9 amount=7 -->" + correction(neutralSOP()) +
             "</ColorDecisionList>",
         result()},
        {"private comment in a later correction is ignored",
         "<ColorCorrectionCollection>" + correction(neutralSOP()) +
             correction("<!-- MirelvastCDL:v1 style=0 amount=0.5 -->" + neutralSOP()) +
             "</ColorCorrectionCollection>",
         result({1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 1.0, CDLProcessingStyle::ascFwd, std::nullopt, 2)},
        {"other comments inside the correction are ignored",
         correction("<!-- graded on set -->" + neutralSOP()), result()},
        {"a UTF-8 byte order mark and an encoding declaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + correction(neutralSOP()), result()},
        {"nesting of exactly 128 elements", deepDocument(127), result()},
    };
    for (const auto& testCase : cases) {
        const auto parsed = CDLParse::parse(testCase.text);
        ASSERT_TRUE(parsed.has_value()) << testCase.name;
        EXPECT_EQ(*parsed, testCase.expected) << testCase.name;
    }
}

TEST(CDLParse, RefusedDocumentsGiveNothing) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty text", ""},
        {"not XML", "Slope 1 1 1"},
        {"unclosed element", "<ColorCorrection>" + neutralSOP()},
        {"mismatched end tag", "<ColorCorrection>" + neutralSOP() + "</ColorDecision>"},
        {"undeclared entity", correction(sop("1 1 &one;", "0 0 0", "1 1 1"))},
        {"no ColorCorrection", "<ColorDecisionList>" + neutralSOP() + "</ColorDecisionList>"},
        {"missing Slope", correction("<SOPNode><Offset>0 0 0</Offset><Power>1 1 1</Power></SOPNode>")},
        {"missing Offset", correction("<SOPNode><Slope>1 1 1</Slope><Power>1 1 1</Power></SOPNode>")},
        {"missing Power", correction("<SOPNode><Slope>1 1 1</Slope><Offset>0 0 0</Offset></SOPNode>")},
        {"values only in the second correction", "<ColorCorrectionCollection><ColorCorrection/>" +
                                                     correction(neutralSOP()) +
                                                     "</ColorCorrectionCollection>"},
        {"a ColorCorrection nested in the first", correction(neutralSOP() + correction(neutralSOP()))},
        {"Slope directly under the correction", correction("<Slope>1 1 1</Slope>" + neutralSOP())},
        {"Saturation under the SOP node",
         correction("<SOPNode><Slope>1 1 1</Slope><Offset>0 0 0</Offset><Power>1 1 1</Power>"
                    "<Saturation>1</Saturation></SOPNode>")},
        {"Slope under the SatNode", correction(neutralSOP() + "<SatNode><Slope>1 1 1</Slope></SatNode>")},
        {"Slope three levels below the correction", correction("<Wrapper>" + neutralSOP() + "</Wrapper>")},
        {"two Slope elements",
         correction("<SOPNode><Slope>1 1 1</Slope><Slope>1 1 1</Slope><Offset>0 0 0</Offset>"
                    "<Power>1 1 1</Power></SOPNode>")},
        {"two SOP nodes repeat the values", correction(neutralSOP() + neutralSOP())},
        {"an element inside a value element", correction(sop("1 <b/>1 1", "0 0 0", "1 1 1"))},
        {"two numbers", correction(sop("1 1", "0 0 0", "1 1 1"))},
        {"four numbers", correction(sop("1 1 1 1", "0 0 0", "1 1 1"))},
        {"commas", correction(sop("1,1,1", "0 0 0", "1 1 1"))},
        {"a word", correction(sop("1 one 1", "0 0 0", "1 1 1"))},
        {"an empty value", correction(sop("", "0 0 0", "1 1 1"))},
        {"a negative slope", correction(sop("1 -0.01 1", "0 0 0", "1 1 1"))},
        {"a NaN slope", correction(sop("nan 1 1", "0 0 0", "1 1 1"))},
        {"an infinite slope", correction(sop("inf 1 1", "0 0 0", "1 1 1"))},
        {"an infinite offset", correction(sop("1 1 1", "0 -infinity 0", "1 1 1"))},
        {"an overflowing offset", correction(sop("1 1 1", "0 1e400 0", "1 1 1"))},
        {"a power of zero", correction(sop("1 1 1", "0 0 0", "0 1 1"))},
        {"a negative power", correction(sop("1 1 1", "0 0 0", "1 -2 1"))},
        {"a negative saturation", correction(neutralSOP() + saturation("-0.5"))},
        {"a NaN saturation", correction(neutralSOP() + saturation("NaN"))},
        {"two saturation numbers", correction(neutralSOP() + saturation("1 1"))},
        {"an empty saturation", correction(neutralSOP() + saturation(" "))},
        {"private comment with style 3",
         correction("<!-- MirelvastCDL:v1 style=3 amount=0.5 -->" + neutralSOP())},
        {"private comment of version 2",
         correction("<!-- MirelvastCDL:v2 style=1 amount=0.5 -->" + neutralSOP())},
        {"private comment with amount 1.5",
         correction("<!-- MirelvastCDL:v1 style=1 amount=1.5 -->" + neutralSOP())},
        {"private comment with a NaN amount",
         correction("<!-- MirelvastCDL:v1 style=1 amount=nan -->" + neutralSOP())},
        {"private comment with a fractional style",
         correction("<!-- MirelvastCDL:v1 style=1.0 amount=0.5 -->" + neutralSOP())},
        {"private comment with a fourth item",
         correction("<!-- MirelvastCDL:v1 style=1 amount=0.5 extra -->" + neutralSOP())},
        {"private comment separated by a tab",
         correction("<!-- MirelvastCDL:v1\tstyle=1 amount=0.5 -->" + neutralSOP())},
        {"two private comments", correction("<!-- MirelvastCDL:v1 style=1 amount=0.5 -->" + neutralSOP() +
                                            "<!-- MirelvastCDL:v1 style=1 amount=0.5 -->")},
        {"bytes that are not UTF-8 in a CDATA section",
         correction(sop("<![CDATA[1 1 \xFF]]>", "0 0 0", "1 1 1"))},
        {"bytes that are not UTF-8 in a value", correction(sop("1 1 1\xC3", "0 0 0", "1 1 1"))},
        {"nesting of 129 elements", deepDocument(128)},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(CDLParse::parse(testCase.text), std::nullopt) << testCase.name;
    }
}

TEST(CDLParse, AnyDocumentTypeDeclarationRefusesTheDocument) {
    const std::string body = correction(neutralSOP());
    for (const std::string& text :
         {"<!DOCTYPE cdl>" + body, "<!doctype cdl>" + body,
          "<ColorDecisionList><!-- <!dOcTyPe ignored? -->" + body + "</ColorDecisionList>",
          body + "\n<!-- <!DOCTYPE -->"}) {
        EXPECT_EQ(CDLParse::parse(text), std::nullopt) << text;
    }
}

TEST(CDLParse, EntitiesThatWouldReadAFileAreRefusedWithoutTheFileEverBeingOpened) {
    look_test::TemporaryFolder folder("qm-cdl-entity");
    const fs::path secret = folder.path() / "secret.txt";
    look_test::writeFile(secret, "2 2 2");
    const std::string uri = "file://" + secret.string();

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, secret.c_str(), IN_OPEN | IN_ACCESS), 0);

    const std::string documents[] = {
        "<!DOCTYPE ColorCorrection [<!ENTITY xxe SYSTEM \"" + uri + "\">]>" +
            correction(sop("&xxe;", "0 0 0", "1 1 1")),
        "<!DOCTYPE ColorCorrection [<!ENTITY % p SYSTEM \"" + uri + "\"> %p;]>" + correction(neutralSOP()),
        "<!DOCTYPE ColorCorrection SYSTEM \"" + uri + "\">" + correction(neutralSOP()),
        "<!DOCTYPE ColorCorrection [<!ENTITY two \"2 2 2\">]>" + correction(sop("&two;", "0 0 0", "1 1 1")),
    };
    for (const std::string& text : documents) {
        EXPECT_EQ(CDLParse::parse(text), std::nullopt) << text;
    }

    char events[4096];
    const ssize_t count = ::read(watch, events, sizeof events);
    const int readError = errno;
    ::close(watch);
    EXPECT_EQ(count, -1) << "the entity's file was opened or read";
    EXPECT_EQ(readError, EAGAIN);
}

TEST(CDLParse, TextLimitIsFourMebibytes) {
    const std::string head = "<ColorDecisionList>" + correction(neutralSOP()) + "<!--";
    const std::string tail = "--></ColorDecisionList>";
    std::string text = head + std::string(CDLParse::maximumFileBytes - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(static_cast<std::int64_t>(text.size()), CDLParse::maximumFileBytes);
    EXPECT_EQ(CDLParse::parse(text), result());
    text.insert(head.size(), "x");
    EXPECT_EQ(CDLParse::parse(text), std::nullopt);
}

TEST(CDLParse, MetadataMarkerNormalisesTheAmount) {
    struct Case {
        CDLProcessingStyle style;
        double amount;
        const char* expected;
    };
    const Case cases[] = {
        {CDLProcessingStyle::ascFwd, 0.5, "<!-- MirelvastCDL:v1 style=1 amount=0.5 -->"},
        {CDLProcessingStyle::legacy, std::nan(""), "<!-- MirelvastCDL:v1 style=0 amount=1 -->"},
        {CDLProcessingStyle::ascNoClamp, -0.0, "<!-- MirelvastCDL:v1 style=2 amount=0 -->"},
        {CDLProcessingStyle::ascFwd, 2.0, "<!-- MirelvastCDL:v1 style=1 amount=1 -->"},
        {CDLProcessingStyle::ascFwd, -3.0, "<!-- MirelvastCDL:v1 style=1 amount=0 -->"},
        {CDLProcessingStyle::ascFwd, 0.1, "<!-- MirelvastCDL:v1 style=1 amount=0.10000000000000001 -->"},
        {CDLProcessingStyle::ascFwd, HUGE_VAL, "<!-- MirelvastCDL:v1 style=1 amount=1 -->"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(CDLParse::metadataMarker(testCase.style, testCase.amount), testCase.expected);
    }
}

TEST(CDLParse, MetadataMarkerReadsBackInsideACorrection) {
    for (const auto style : CDLProcessingStyle::allCases()) {
        for (const double amount : {0.0, 0.1, 0.5, 1.0 / 3.0, 1.0}) {
            const auto parsed =
                CDLParse::parse(correction(CDLParse::metadataMarker(style, amount) + neutralSOP()));
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(parsed->processingStyle, style);
            EXPECT_EQ(parsed->amount, amount);
        }
    }
}

TEST(CDLParse, LoadDocumentReadsOnlyPlainUTF8FilesWithinTheLimit) {
    look_test::TemporaryFolder folder("qm-cdl-load");
    const fs::path plain = folder.path() / "grade.cdl";
    const std::string text = correction(neutralSOP());
    look_test::writeFile(plain, text);
    const auto loaded = CDLParse::loadDocument(plain);
    ASSERT_TRUE(loaded.hasValue());
    EXPECT_EQ(*loaded, text);

    const fs::path atLimit = folder.path() / "limit.cdl";
    look_test::writeFile(atLimit, std::string(CDLParse::maximumFileBytes, ' '));
    EXPECT_TRUE(CDLParse::loadDocument(atLimit).hasValue());

    const fs::path oversized = folder.path() / "oversized.cdl";
    look_test::writeFile(oversized, std::string(CDLParse::maximumFileBytes + 1, ' '));

    const fs::path link = folder.path() / "link.cdl";
    fs::create_symlink(plain, link);

    const fs::path linked = folder.path() / "linked.cdl";
    look_test::writeFile(linked, text);
    fs::create_hard_link(linked, folder.path() / "second-name.cdl");

    const fs::path latin1 = folder.path() / "latin1.cdl";
    look_test::writeFile(latin1, "<ColorCorrection><Description>caf\xE9</Description></ColorCorrection>");

    const fs::path fifo = folder.path() / "fifo.cdl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    for (const fs::path& refused :
         {oversized, link, linked, latin1, fifo, folder.path() / "missing.cdl", folder.path()}) {
        const auto result = CDLParse::loadDocument(refused);
        ASSERT_FALSE(result.hasValue()) << refused;
        EXPECT_EQ(result.error(), CDLParse::DocumentError::invalidFile) << refused;
    }
}
