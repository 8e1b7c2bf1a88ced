#include "NamingTestSupport.h"

using naming_test::Blob;
using naming_test::Bytes;

namespace {

// An optional text; a plain pair of flag and value keeps the compiler's flow analysis quiet.
struct Text {
    bool present = false;
    std::string value;
    Text() = default;
    Text(std::nullopt_t) {}
    Text(const char* text) : present(true), value(text) {}
    Text(std::string text) : present(true), value(std::move(text)) {}
};

void putText(Blob& blob, const Text& text) {
    if (text.present) {
        blob.text(text.value);
    } else {
        blob.absent();
    }
}
using Pair = std::pair<Text, Text>;

struct Legacy {
    Text display;
    Text identity;
    std::uint8_t flag = 0;
};

enum LegacyIndex { camera, episode, scene, shot, take };

struct Request {
    std::uint8_t version = 1;
    std::uint8_t eventFromTemplate = 0;
    std::uint8_t keywordsFromTemplate = 0;
    std::uint8_t visible = 1;
    Text fixedName = "Day 1";
    Text renderedName;
    Text renderFailure;
    std::vector<Pair> templatePairs;
    Legacy legacy[5];
    Text rehearsal;
    Text circled;
    std::vector<Pair> extraPairs;
    Pair finalPair;
    std::uint8_t useFinal = 0;

    Blob blob() const {
        Blob blob;
        blob.u8(version).u8(eventFromTemplate).u8(keywordsFromTemplate).u8(visible);
        putText(blob, fixedName);
        putText(blob, renderedName);
        putText(blob, renderFailure);
        blob.u64(templatePairs.size());
        for (const auto& [display, identity] : templatePairs) {
            putText(blob, display);
            putText(blob, identity);
        }
        for (const Legacy& entry : legacy) {
            putText(blob, entry.display);
            putText(blob, entry.identity);
            blob.u8(entry.flag);
        }
        putText(blob, rehearsal);
        putText(blob, circled);
        blob.u64(extraPairs.size());
        for (const auto& [display, identity] : extraPairs) {
            putText(blob, display);
            putText(blob, identity);
        }
        putText(blob, finalPair.first);
        putText(blob, finalPair.second);
        blob.u8(useFinal);
        return blob;
    }
};

struct Resolved {
    int status = 0;
    std::string eventName;
    std::vector<std::pair<std::string, std::string>> keywords;
    bool operator==(const Resolved&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Resolved& r) {
    out << "{status " << r.status << ", event '" << r.eventName << "', keywords";
    for (const auto& [display, identity] : r.keywords) {
        out << " ['" << display << "' '" << identity << "']";
    }
    return out << "}";
}

std::uint64_t u64At(const Bytes& bytes, std::size_t offset) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        value |= static_cast<std::uint64_t>(bytes[offset + i]) << (8 * i);
    }
    return value;
}

std::string textAt(const Bytes& bytes, std::size_t& offset) {
    const auto length = static_cast<std::size_t>(u64At(bytes, offset));
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(offset + 8);
    offset += 8 + length;
    return std::string(begin, begin + static_cast<std::ptrdiff_t>(length));
}

std::optional<Resolved> resolveBytes(const Bytes& input) {
    Bytes output(input.size() + 256, 0xEE);
    const std::int64_t result =
        qm_core_naming_resolve(input.data(), input.size(), output.data(), output.size());
    if (result < 0) {
        return std::nullopt;
    }
    Resolved resolved;
    resolved.status = output[0];
    if (resolved.status != 0) {
        EXPECT_EQ(result, 1);
        return resolved;
    }
    std::size_t offset = 1;
    resolved.eventName = textAt(output, offset);
    const std::uint64_t count = u64At(output, offset);
    offset += 8;
    for (std::uint64_t k = 0; k < count; ++k) {
        std::string display = textAt(output, offset);
        resolved.keywords.emplace_back(display, textAt(output, offset));
    }
    EXPECT_EQ(static_cast<std::size_t>(result), offset) << "the result counts every meaningful byte";
    return resolved;
}

std::optional<Resolved> resolve(const Request& request) {
    return resolveBytes(request.blob().bytes());
}

Resolved status(int code) {
    return Resolved{code, "", {}};
}

} // namespace

TEST(NamingResolve, FixedEventNameWithoutKeywords) {
    EXPECT_EQ(resolve(Request{}), (Resolved{0, "Day 1", {}}));
}

TEST(NamingResolve, BufferAndInputRefusals) {
    const Bytes input = Request{}.blob().bytes();
    Bytes output(input.size() + 256, 0xEE);
    EXPECT_EQ(qm_core_naming_resolve(input.data(), input.size(), output.data(), input.size() + 255), -1);
    EXPECT_EQ(output[0], 0xEE) << "refused before anything is written";
    EXPECT_EQ(qm_core_naming_resolve(input.data(), input.size(), nullptr, input.size() + 256), -1);
    EXPECT_EQ(qm_core_naming_resolve(nullptr, 4, output.data(), output.size()), -1);
    EXPECT_EQ(qm_core_naming_resolve(input.data(), input.size(), output.data(), 10), -1);
    EXPECT_EQ(qm_core_naming_resolve(input.data(), input.size(), output.data(), SIZE_MAX),
              static_cast<std::int64_t>(1 + 8 + 5 + 8))
        << "a capacity larger than needed is fine";

    Request version;
    version.version = 2;
    EXPECT_FALSE(resolve(version));
    EXPECT_FALSE(resolveBytes(Request{}.blob().withExtra())) << "a byte left over";
    EXPECT_FALSE(resolveBytes(Request{}.blob().withoutLast())) << "truncated";
    EXPECT_FALSE(resolveBytes(Bytes{}));
    Request noFixed;
    noFixed.fixedName = std::nullopt;
    EXPECT_FALSE(resolve(noFixed)) << "the fixed event name must be present";
    Request flag;
    flag.eventFromTemplate = 2;
    EXPECT_FALSE(resolve(flag));
    flag.eventFromTemplate = 0;
    flag.keywordsFromTemplate = 2;
    EXPECT_FALSE(resolve(flag));
    Request legacyHalf;
    legacyHalf.legacy[shot] = {"3", std::nullopt, 0};
    EXPECT_FALSE(resolve(legacyHalf)) << "one text of a legacy entry absent, even unused";
}

TEST(NamingResolve, PairCountsAreWeighedAgainstTheBytesLeft) {
    Bytes bytes = Request{}.blob().bytes();
    // The template pair count sits after the four bytes and three text fields.
    const std::size_t countOffset = 4 + (8 + 5) + 8 + 8;
    bytes[countOffset + 7] = 0x10;
    EXPECT_FALSE(resolveBytes(bytes));
}

TEST(NamingResolve, TemplateEventName) {
    Request request;
    request.eventFromTemplate = 1;
    request.renderedName = "S12 Day";
    EXPECT_EQ(resolve(request), (Resolved{0, "S12 Day", {}}));

    request.renderFailure = "missing scene";
    EXPECT_EQ(resolve(request), status(1)) << "the failure wins over a rendered name";
    request.renderFailure = "";
    EXPECT_EQ(resolve(request), status(1)) << "present, even empty";

    request.renderFailure = std::nullopt;
    request.renderedName = "";
    EXPECT_EQ(resolve(request), status(2));
    request.renderedName = "a\tb";
    EXPECT_EQ(resolve(request), status(2));
    request.renderedName = std::string(4097, 'x');
    EXPECT_EQ(resolve(request), status(2));
    request.renderedName = std::string(4096, 'x');
    EXPECT_EQ(resolve(request)->status, 0);
    request.renderedName = std::nullopt;
    EXPECT_FALSE(resolve(request)) << "no rendered name and no failure";
}

TEST(NamingResolve, FixedEventNameRules) {
    Request request;
    request.fixedName = "";
    request.visible = 0;
    EXPECT_EQ(resolve(request), status(2));
    request.visible = 1;
    EXPECT_EQ(resolve(request), (Resolved{0, "", {}})) << "an empty fixed name may pass";
    request.fixedName = "Day\t1";
    EXPECT_EQ(resolve(request), status(2));
    request.fixedName = "   ";
    request.visible = 0;
    EXPECT_EQ(resolve(request), status(2)) << "no visible characters";
    request.visible = 9;
    request.fixedName = std::string(4096, 'e');
    EXPECT_EQ(resolve(request)->status, 0);
    request.fixedName = std::string(4097, 'e');
    EXPECT_EQ(resolve(request), status(2));
}

TEST(NamingResolve, LegacyKeywordsCarryTheirLabels) {
    Request request;
    request.legacy[scene] = {"12", "12", 1};
    EXPECT_EQ(resolve(request), (Resolved{0, "Day 1", {{"Scene: 12", "Scene: 12"}}}));

    request.legacy[camera] = {"A", "a", 1};
    request.legacy[episode] = {"3", "3", 1};
    request.legacy[shot] = {"4", "4", 0};
    request.legacy[take] = {"7", "7", 2};
    EXPECT_EQ(
        resolve(request),
        (Resolved{0,
                  "Day 1",
                  {{"Camera: A", "Camera: a"}, {"Episode: 3", "Episode: 3"}, {"Scene: 12", "Scene: 12"}}}))
        << "only flag 1 uses an entry";
    request.legacy[take].flag = 1;
    request.legacy[shot].flag = 1;
    const auto all = resolve(request);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->keywords.size(), 5u);
    EXPECT_EQ(all->keywords[3].first, "Shot: 4");
    EXPECT_EQ(all->keywords[4].first, "Take: 7");

    request.keywordsFromTemplate = 1;
    EXPECT_EQ(resolve(request), (Resolved{0, "Day 1", {}})) << "template keywords replace the legacy ones";
}

TEST(NamingResolve, TemplateKeywords) {
    Request request;
    request.keywordsFromTemplate = 1;
    request.templatePairs = {{"Day", "day"}, {std::nullopt, std::nullopt}, {"Night", "night"}};
    request.legacy[scene] = {"12", "12", 1};
    EXPECT_EQ(resolve(request), (Resolved{0, "Day 1", {{"Day", "day"}, {"Night", "night"}}}));

    request.templatePairs.push_back({"x", std::nullopt});
    EXPECT_FALSE(resolve(request)) << "one text of a template pair absent";

    request.keywordsFromTemplate = 0;
    EXPECT_EQ(resolve(request), (Resolved{0, "Day 1", {{"Scene: 12", "Scene: 12"}}}))
        << "template pairs are not read in legacy mode";
}

TEST(NamingResolve, MarksExtrasAndTheFinalPairInOrder) {
    Request request;
    request.legacy[take] = {"2", "2", 1};
    request.rehearsal = "true";
    request.circled = "true";
    request.extraPairs = {{"Wide", "wide"}};
    request.finalPair = {"Typed", "typed"};
    request.useFinal = 1;
    EXPECT_EQ(resolve(request), (Resolved{0,
                                          "Day 1",
                                          {{"Take: 2", "Take: 2"},
                                           {"REH", "REH"},
                                           {"Circle", "Circle"},
                                           {"Wide", "wide"},
                                           {"Typed", "typed"}}}));

    request.rehearsal = "True";
    request.circled = "yes";
    request.useFinal = 0;
    EXPECT_EQ(resolve(request), (Resolved{0, "Day 1", {{"Take: 2", "Take: 2"}, {"Wide", "wide"}}}))
        << "only the exact mark \"true\" counts";
}

TEST(NamingResolve, DuplicatesByIdentityAreDropped) {
    Request request;
    request.extraPairs = {{"Wide", "wide"}, {"WIDE shot", "wide"}, {"Close", "close"}};
    EXPECT_EQ(resolve(request), (Resolved{0, "Day 1", {{"Wide", "wide"}, {"Close", "close"}}}));

    Request labelled;
    labelled.legacy[scene] = {"12", "12", 1};
    labelled.extraPairs = {{"Scene 12", "Scene: 12"}};
    EXPECT_EQ(resolve(labelled), (Resolved{0, "Day 1", {{"Scene: 12", "Scene: 12"}}}))
        << "the identity compared includes the label";

    Request marks;
    marks.rehearsal = "true";
    marks.extraPairs = {{"Rehearsal", "REH"}};
    EXPECT_EQ(resolve(marks), (Resolved{0, "Day 1", {{"REH", "REH"}}}));
}

TEST(NamingResolve, KeywordRules) {
    Request request;
    request.extraPairs = {{"", "ignored"}};
    EXPECT_EQ(resolve(request), (Resolved{0, "Day 1", {}})) << "an empty display adds nothing";

    request.extraPairs = {{"a\xE2\x80\xA8"
                           "b",
                           "ab"}};
    EXPECT_EQ(resolve(request), status(3)) << "U+2028 in the display value";

    request.extraPairs = {{"ok", "a\tb"}};
    EXPECT_EQ(resolve(request), (Resolved{0, "Day 1", {{"ok", "a\tb"}}})) << "the identity is not checked";

    request.extraPairs = {{std::string(8192, 'k'), "k"}};
    EXPECT_EQ(resolve(request)->status, 0);
    request.extraPairs = {{std::string(8193, 'k'), "k"}};
    EXPECT_EQ(resolve(request), status(3));

    Request labelled;
    labelled.legacy[episode] = {std::string(8192 - 9, 'e'), "e", 1};
    EXPECT_EQ(resolve(labelled)->status, 0);
    labelled.legacy[episode].display = std::string(8192 - 8, 'e');
    EXPECT_EQ(resolve(labelled), status(3)) << "the label counts toward the display length";

    Request failFirst;
    failFirst.extraPairs = {{"\x01", "x"}, {"y", std::nullopt}};
    EXPECT_EQ(resolve(failFirst), status(3)) << "the failing keyword stops before the malformed pair";
}

TEST(NamingResolve, ExtraAndFinalPairsNeedBothTexts) {
    Request request;
    request.extraPairs = {{std::nullopt, std::nullopt}};
    EXPECT_FALSE(resolve(request));
    request.extraPairs = {{"a", std::nullopt}};
    EXPECT_FALSE(resolve(request));

    Request final;
    final.finalPair = {"a", std::nullopt};
    EXPECT_EQ(resolve(final), (Resolved{0, "Day 1", {}})) << "unused final pair";
    final.useFinal = 1;
    EXPECT_FALSE(resolve(final));
}
