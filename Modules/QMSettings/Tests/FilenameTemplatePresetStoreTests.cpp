#include "Shared/SettingsJSON.h"

#include <QMSettings/Naming/FilenameTemplatePresetStore.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using Error = FilenameTemplatePresetError;
using Tokens = std::vector<NamingToken>;
using Data = QMPropertyListValue::Data;

const char* const kKey = FilenameTemplatePresetStore::defaultsKey.data();
const char* const kID = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
const char* const kOtherID = "0F4B2C3A-1111-4222-8333-444455556666";

class FilenameTemplatePresetStoreTest : public testing::Test {
protected:
    std::shared_ptr<QMUserDefaults> defaults =
        std::make_shared<QMUserDefaults>(QMUserDefaultsLocation::inMemory("FilenameTemplatePresets"));
    FilenameTemplatePresetStore store{defaults};

    void storeText(const std::string& text) { defaults->setData(Data(text.begin(), text.end()), kKey); }
    void storeJSON(const QMJSON& json) { storeText(json.dump()); }
    std::optional<QMPropertyListValue> stored() const { return defaults->objectForKey(kKey); }
    QMJSON storedJSON() const {
        const auto data = defaults->dataForKey(kKey);
        return data ? QMJSON::parse(std::string(data->begin(), data->end())) : QMJSON();
    }
};

QMJSON presetJSON(const char* id, const char* name, QMJSON tokens, const char* templateText) {
    return QMJSON{{"id", id}, {"name", name}, {"tokens", std::move(tokens)}, {"templateText", templateText}};
}

QMJSON sceneTokens() {
    return QMJSON::array({QMJSON{{"kind", "literal"}, {"literal", "S"}}, QMJSON{{"kind", "scene"}}});
}

QMJSON document(QMJSON presets) {
    return QMJSON{{"version", 1}, {"presets", std::move(presets)}};
}

QMJSON validDocument() {
    return document(QMJSON::array({presetJSON(kID, "Scene only", sceneTokens(), "S{scene}")}));
}

template <class T> Error errorOf(const QMExpected<T, Error>& result) {
    EXPECT_FALSE(result.hasValue());
    return result.hasValue() ? Error::corrupt : result.error();
}

} // namespace

TEST_F(FilenameTemplatePresetStoreTest, EmptyStoreAndFirstSave) {
    EXPECT_EQ(store.key(), "filenameTemplatePresets.v1");
    const auto empty = store.list();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(stored()) << "reading writes nothing";

    const auto saved = store.saveAs("  Drama \n", NamingToken::dramaFormat());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, "Drama");
    EXPECT_EQ(saved->tokens, NamingToken::dramaFormat());
    EXPECT_EQ(saved->templateText, "{episode}_S{scene}_C{shot}_T{take}-{cam}");
    EXPECT_FALSE(saved->id.isNil());

    ASSERT_TRUE(stored());
    ASSERT_NE(stored()->dataValue(), nullptr) << "stored as a data value";
    const QMJSON json = storedJSON();
    EXPECT_EQ(json["version"], 1);
    ASSERT_EQ(json["presets"].size(), 1u);
    const QMJSON& preset = json["presets"][0];
    EXPECT_EQ(preset["id"], saved->id.uuidString());
    EXPECT_EQ(preset["name"], "Drama");
    EXPECT_EQ(preset["templateText"], "{episode}_S{scene}_C{shot}_T{take}-{cam}");
    EXPECT_EQ(preset["tokens"][0], QMJSON({{"kind", "episode"}}));
    EXPECT_EQ(preset["tokens"][1], QMJSON({{"kind", "literal"}, {"literal", "_S"}}));
    EXPECT_EQ(preset["tokens"][6], QMJSON({{"kind", "takeNumber"}, {"counterFormat", "auto"}}));

    const auto listed = store.list();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ((*listed)[0], *saved);
    EXPECT_EQ(store.load(saved->id).value(), NamingToken::dramaFormat());
}

TEST_F(FilenameTemplatePresetStoreTest, GoldenDocumentReadsBack) {
    storeText(
        R"({"presets":[{"templateText":"{tc:HH:MM:SS}_{take:001}","tokens":[)"
        R"({"timecodeFormat":"HH:MM:SS","kind":"timecode"},{"kind":"literal","literal":"_"},)"
        R"({"counterFormat":"001","kind":"takeNumber"}],"name":"TC take","id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f"}],)"
        R"("version":1})");
    const auto listed = store.list();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ((*listed)[0].id, QMUUID::fromString(kID)) << "either letter case of the id";
    EXPECT_EQ((*listed)[0].name, "TC take");
    EXPECT_EQ((*listed)[0].tokens,
              (Tokens{NamingToken::timecode(TimecodeFormat::hhmmssColon), NamingToken::literal("_"),
                      NamingToken::takeNumber(CounterFormat::d3)}));
    EXPECT_EQ((*listed)[0].templateText, "{tc:HH:MM:SS}_{take:001}");
}

TEST_F(FilenameTemplatePresetStoreTest, SaveAsChecksInOrder) {
    EXPECT_EQ(errorOf(store.saveAs(" \n\t", {})), Error::blankName) << "blank wins over an empty format";
    EXPECT_EQ(errorOf(store.saveAs("x", {})), Error::emptyFormat);
    EXPECT_EQ(errorOf(store.saveAs("x", {NamingToken::literal(" ")})), Error::emptyFormat);
    EXPECT_EQ(errorOf(store.saveAs("x", {NamingToken::literal("")})), Error::emptyFormat);
    EXPECT_EQ(errorOf(store.saveAs("x", {NamingToken::scene()}, std::string("{shot}"))), Error::corrupt);
    EXPECT_FALSE(stored()) << "nothing written by a failed save";

    const auto placeholder = store.saveAs("Scene", {NamingToken::scene()});
    ASSERT_TRUE(placeholder) << "any placeholder is content";
    // An equivalent text is stored as given, untrimmed.
    const auto given = store.saveAs("Loose", {NamingToken::scene()}, std::string("{ Scene }"));
    ASSERT_TRUE(given);
    EXPECT_EQ(given->templateText, "{ Scene }");
    EXPECT_EQ(store.list()->back().templateText, "{ Scene }");
}

TEST_F(FilenameTemplatePresetStoreTest, NamesAreUniqueIgnoringCaseAndDiacritics) {
    ASSERT_TRUE(store.saveAs("Cafe", {NamingToken::scene()}));
    const auto second = store.saveAs("Other", {NamingToken::shot()});
    ASSERT_TRUE(second);
    EXPECT_EQ(errorOf(store.saveAs("CAFE", {NamingToken::shot()})), Error::duplicateName);
    EXPECT_EQ(errorOf(store.saveAs("Caf\xC3\xA9", {NamingToken::shot()})), Error::duplicateName);
    EXPECT_EQ(errorOf(store.saveAs("Cafe\xCC\x81", {NamingToken::shot()})), Error::duplicateName);
    EXPECT_EQ(errorOf(store.rename(second->id, "cafe")), Error::duplicateName);

    const auto first = store.list()->front();
    ASSERT_TRUE(store.rename(first.id, " CAF\xC3\x89 "));
    EXPECT_EQ(store.list()->front().name, "CAF\xC3\x89") << "renaming to its own name in capitals succeeds";
    EXPECT_EQ(store.list()->front().tokens, Tokens{NamingToken::scene()}) << "position and tokens kept";
}

TEST_F(FilenameTemplatePresetStoreTest, RenameDeleteAndLoad) {
    const auto a = store.saveAs("A", {NamingToken::scene()});
    const auto b = store.saveAs("B", {NamingToken::shot()});
    const auto c = store.saveAs("C", {NamingToken::cameraLabel()});
    ASSERT_TRUE(a && b && c);
    const QMUUID missing = QMUUID::random();

    const auto before = stored();
    EXPECT_EQ(errorOf(store.delete_(missing)), Error::notFound);
    EXPECT_EQ(errorOf(store.rename(missing, "D")), Error::notFound);
    EXPECT_EQ(errorOf(store.load(missing)), Error::notFound);
    EXPECT_EQ(errorOf(store.rename(b->id, "  ")), Error::blankName);
    EXPECT_EQ(stored(), before) << "failed operations write nothing";

    ASSERT_TRUE(store.rename(b->id, "Beta"));
    ASSERT_TRUE(store.delete_(a->id));
    const auto listed = store.list();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ((*listed)[0].name, "Beta");
    EXPECT_EQ((*listed)[0].id, b->id);
    EXPECT_EQ((*listed)[1].name, "C");
    EXPECT_EQ(store.load(c->id).value(), Tokens{NamingToken::cameraLabel()});
}

TEST_F(FilenameTemplatePresetStoreTest, DamagedValuesAreRefusedAndKept) {
    struct Case {
        const char* name;
        QMJSON json;
        Error error;
    };
    QMJSON extraTop = validDocument();
    extraTop["extra"] = 1;
    QMJSON extraPreset = validDocument();
    extraPreset["presets"][0]["extra"] = 1;
    QMJSON extraToken = validDocument();
    extraToken["presets"][0]["tokens"][0]["extra"] = 1;
    QMJSON versionTwoWithExtra = extraTop;
    versionTwoWithExtra["version"] = 2;
    QMJSON noVersion = validDocument();
    noVersion.erase("version");
    QMJSON textVersion = validDocument();
    textVersion["version"] = "1";
    QMJSON boolVersion = validDocument();
    boolVersion["version"] = true;
    QMJSON noPresets = QMJSON{{"version", 1}};
    QMJSON presetsNotObjects = document(QMJSON::array({1}));
    QMJSON sameID = document(QMJSON::array(
        {presetJSON(kID, "A", sceneTokens(), "S{scene}"), presetJSON(kID, "B", sceneTokens(), "S{scene}")}));
    QMJSON sameNameKey = document(QMJSON::array({presetJSON(kID, "Take", sceneTokens(), "S{scene}"),
                                                 presetJSON(kOtherID, "TAKE", sceneTokens(), "S{scene}")}));
    QMJSON untrimmed = document(QMJSON::array({presetJSON(kID, "A ", sceneTokens(), "S{scene}")}));
    QMJSON blank = document(QMJSON::array({presetJSON(kID, "", sceneTokens(), "S{scene}")}));
    QMJSON badID = document(QMJSON::array({presetJSON("not-a-uuid", "A", sceneTokens(), "S{scene}")}));
    QMJSON unknownKind =
        document(QMJSON::array({presetJSON(kID, "A", QMJSON::array({QMJSON{{"kind", "clapper"}}}), "x")}));
    QMJSON notSavedForm = document(QMJSON::array(
        {presetJSON(kID, "A", QMJSON::array({QMJSON{{"kind", "scene"}, {"literal", "x"}}}), "{scene}")}));
    QMJSON defaultedFormat = document(
        QMJSON::array({presetJSON(kID, "A", QMJSON::array({QMJSON{{"kind", "takeNumber"}}}), "{take}")}));
    QMJSON mistypedLiteral = document(QMJSON::array(
        {presetJSON(kID, "A", QMJSON::array({QMJSON{{"kind", "literal"}, {"literal", 3}}}), "x")}));
    QMJSON textMismatch = document(QMJSON::array({presetJSON(kID, "A", sceneTokens(), "S{shot}")}));
    QMJSON noContent = document(QMJSON::array(
        {presetJSON(kID, "A", QMJSON::array({QMJSON{{"kind", "literal"}, {"literal", " "}}}), " ")}));
    QMJSON missingTemplate = validDocument();
    missingTemplate["presets"][0].erase("templateText");
    const Case cases[] = {
        {"version 2", document(QMJSON::array()), Error::unsupportedVersion},
        {"version 2 with an extra key", versionTwoWithExtra, Error::unsupportedVersion},
        {"no version", noVersion, Error::corrupt},
        {"version as text", textVersion, Error::corrupt},
        {"version as a Boolean", boolVersion, Error::corrupt},
        {"extra key in the document", extraTop, Error::corrupt},
        {"extra key in a preset", extraPreset, Error::corrupt},
        {"extra key in a token", extraToken, Error::corrupt},
        {"no presets", noPresets, Error::corrupt},
        {"presets that are not objects", presetsNotObjects, Error::corrupt},
        {"two presets with one id", sameID, Error::corrupt},
        {"names differing only in case", sameNameKey, Error::corrupt},
        {"untrimmed name", untrimmed, Error::corrupt},
        {"blank name", blank, Error::corrupt},
        {"id that is no UUID", badID, Error::corrupt},
        {"unknown token kind", unknownKind, Error::corrupt},
        {"token that does not save as stored", notSavedForm, Error::corrupt},
        {"token whose format was left out", defaultedFormat, Error::corrupt},
        {"mistyped literal", mistypedLiteral, Error::corrupt},
        {"text that does not match the tokens", textMismatch, Error::corrupt},
        {"tokens without content", noContent, Error::corrupt},
        {"missing template text", missingTemplate, Error::corrupt},
        {"top level not an object", QMJSON::array(), Error::corrupt},
    };
    for (const Case& c : cases) {
        QMJSON json = c.json;
        if (c.error == Error::unsupportedVersion) {
            json["version"] = 2;
        }
        storeJSON(json);
        const auto before = stored();
        EXPECT_EQ(errorOf(store.list()), c.error) << c.name;
        EXPECT_EQ(errorOf(store.saveAs("New", {NamingToken::scene()})), c.error) << c.name;
        EXPECT_EQ(errorOf(store.load(QMUUID::fromString(kID).value())), c.error) << c.name;
        EXPECT_EQ(errorOf(store.delete_(QMUUID::fromString(kID).value())), c.error) << c.name;
        EXPECT_EQ(errorOf(store.rename(QMUUID::fromString(kID).value(), " ")), Error::blankName)
            << "a blank name wins over damage: " << c.name;
        EXPECT_EQ(stored(), before) << "the damaged value is never repaired: " << c.name;
    }
}

TEST_F(FilenameTemplatePresetStoreTest, ValuesOfOtherKindsOrNotJSONAreCorrupt) {
    for (const QMPropertyListValue& value :
         {QMPropertyListValue(validDocument().dump()), QMPropertyListValue(QMPropertyListValue::Dictionary{}),
          QMPropertyListValue(std::int64_t{1}), QMPropertyListValue(Data{'{'}),
          QMPropertyListValue(Data{})}) {
        defaults->set(value, kKey);
        EXPECT_EQ(errorOf(store.list()), Error::corrupt);
        EXPECT_EQ(stored(), value);
    }
}

TEST_F(FilenameTemplatePresetStoreTest, SizeLimit) {
    const std::size_t limit = FilenameTemplatePresetStore::maximumStoredBytes;
    const std::string valid = validDocument().dump();
    std::string padded = valid;
    padded.insert(padded.size() - 1, limit - valid.size(), ' ');
    ASSERT_EQ(padded.size(), limit);
    storeText(padded);
    EXPECT_TRUE(store.list()) << "exactly 1,048,576 bytes are read";
    storeText(padded.insert(padded.size() - 1, " "));
    EXPECT_EQ(errorOf(store.list()), Error::corrupt) << "one byte more is refused";

    storeJSON(validDocument());
    const auto before = stored();
    const std::string huge(limit, 'x');
    EXPECT_EQ(errorOf(store.saveAs("Huge", {NamingToken::literal(huge.c_str())})), Error::corrupt);
    EXPECT_EQ(stored(), before) << "an oversized save leaves the old value";
    EXPECT_EQ(store.list()->size(), 1u);
}

TEST_F(FilenameTemplatePresetStoreTest, TextsThatAreNotUTF8CannotBeStored) {
    EXPECT_EQ(errorOf(store.saveAs("Bad\xFF", {NamingToken::scene()})), Error::corrupt);
    EXPECT_FALSE(stored());
}

TEST_F(FilenameTemplatePresetStoreTest, OtherKey) {
    FilenameTemplatePresetStore other(defaults, "otherPresets");
    ASSERT_TRUE(other.saveAs("Mine", {NamingToken::scene()}));
    EXPECT_TRUE(defaults->objectForKey("otherPresets"));
    EXPECT_TRUE(store.list()->empty());
}
