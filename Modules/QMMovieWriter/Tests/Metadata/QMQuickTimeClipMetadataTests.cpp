#include "QMRecordingAssetWriterInput.h"

#include <QMMovieWriter/Metadata/QMQuickTimeClipMetadata.h>
#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::system_clock;
// 2026-12-18 05:42:03 UTC.
const Clock::time_point kNow = Clock::time_point(std::chrono::seconds(1797572523));
const std::string kDay = "\xC2\xA9"
                         "day";
const std::string kTool = "\xC2\xA9"
                          "too";

const QMQuickTimeMetadataItem* findItem(const std::vector<QMQuickTimeMetadataItem>& items,
                                        std::string_view key) {
    for (const QMQuickTimeMetadataItem& item : items) {
        if (item.key == key) {
            return &item;
        }
    }
    return nullptr;
}

TEST(QMQuickTimeClipMetadata, EmptyMetadataGetsDayAndTool) {
    const QMQuickTimeClipMetadataItems items = QMBuildQuickTimeClipMetadataItems({}, kNow, {"1.2", "345"});
    ASSERT_EQ(items.movie.size(), 2u);
    EXPECT_TRUE(items.videoTrack.empty());
    EXPECT_EQ(items.movie[0].key, kDay);
    EXPECT_EQ(items.movie[0].keySpace, QMQuickTimeMetadataKeySpace::quickTimeUserData);
    EXPECT_EQ(items.movie[0].value,
              (std::variant<std::string, std::uint8_t>(std::string("2026-12-18T05:42:03Z"))));
    EXPECT_EQ(items.movie[1].key, kTool);
    EXPECT_EQ(std::get<std::string>(items.movie[1].value), std::string(QM_PRODUCT_NAME) + " 1.2 (345)");

    const QMQuickTimeClipMetadataItems unknown = QMBuildQuickTimeClipMetadataItems({}, kNow, {});
    EXPECT_EQ(std::get<std::string>(unknown.movie[1].value),
              std::string(QM_PRODUCT_NAME) + " Unknown (Unknown)");
}

TEST(QMQuickTimeClipMetadata, ItemsByKeyAndValue) {
    const QMClipMetadataDictionary metadata = {
        {"com.apple.quicktime.description", "Scene 4"},
        {"com.apple.quicktime.camera.lens_model", "Signature Prime 35"},
        {"com.apple.quicktime.camera.lens_irisfnumber", "2.8"},
        {"com.apple.quicktime.camera.focal_length.35mm_equivalent", "35"},
        {"com.apple.proapps.isGood", "1"},
        {"com.example.number", 5},
        {"com.example.empty", ""},
        {"", "no key"},
        {"\xC2\xA9"
         "cmt",
         "user data"},
        {kTool, "Another Tool"},
    };
    const QMQuickTimeClipMetadataItems items = QMBuildQuickTimeClipMetadataItems(metadata, kNow, {"1", "2"});

    ASSERT_EQ(items.videoTrack.size(), 2u);
    EXPECT_NE(findItem(items.videoTrack, "com.apple.quicktime.camera.lens_model"), nullptr);
    EXPECT_NE(findItem(items.videoTrack, "com.apple.quicktime.camera.lens_irisfnumber"), nullptr);

    EXPECT_EQ(findItem(items.movie, "com.apple.quicktime.camera.focal_length.35mm_equivalent"), nullptr);
    EXPECT_EQ(findItem(items.movie, "com.example.number"), nullptr);
    EXPECT_EQ(findItem(items.movie, "com.example.empty"), nullptr);
    EXPECT_EQ(findItem(items.movie, ""), nullptr);

    const QMQuickTimeMetadataItem* isGood = findItem(items.movie, "com.apple.proapps.isGood");
    ASSERT_NE(isGood, nullptr);
    EXPECT_EQ(isGood->dataType, QMQuickTimeMetadataDataType::unsignedInteger8);
    EXPECT_EQ(isGood->value, (std::variant<std::string, std::uint8_t>(std::uint8_t{1})));

    const QMQuickTimeMetadataItem* description = findItem(items.movie, "com.apple.quicktime.description");
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->keySpace, QMQuickTimeMetadataKeySpace::quickTimeMetadata);
    EXPECT_EQ(description->dataType, QMQuickTimeMetadataDataType::utf8String);

    const QMQuickTimeMetadataItem* comment = findItem(items.movie, "\xC2\xA9"
                                                                   "cmt");
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->keySpace, QMQuickTimeMetadataKeySpace::quickTimeUserData);

    // The metadata's own tool item stays and no second one is added; the day is always added.
    int tools = 0;
    for (const QMQuickTimeMetadataItem& item : items.movie) {
        tools += item.key == kTool ? 1 : 0;
    }
    EXPECT_EQ(tools, 1);
    EXPECT_EQ(std::get<std::string>(findItem(items.movie, kTool)->value), "Another Tool");
    EXPECT_NE(findItem(items.movie, kDay), nullptr);
}

TEST(QMQuickTimeClipMetadata, IsGoodOtherThanZeroOrOneStaysText) {
    const QMQuickTimeClipMetadataItems items =
        QMBuildQuickTimeClipMetadataItems({{"com.apple.proapps.isGood", "yes"}}, kNow, {});
    const QMQuickTimeMetadataItem* isGood = findItem(items.movie, "com.apple.proapps.isGood");
    ASSERT_NE(isGood, nullptr);
    EXPECT_EQ(isGood->dataType, QMQuickTimeMetadataDataType::utf8String);
    EXPECT_EQ(std::get<std::string>(isGood->value), "yes");
}

TEST(QMQuickTimeClipMetadata, MediaIdentifierMustBeCanonicalLowerCase) {
    const std::string key = std::string(QM_METADATA_KEY_PREFIX) + ".mediaID";
    const std::string lower = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
    const QMClipMetadataDictionary good{{key, lower}};
    const std::optional<QMUUID> identifier = QMClipMetadata::mediaIdentifier(&good);
    ASSERT_TRUE(identifier.has_value());
    EXPECT_EQ(*identifier, *QMUUID::fromString(lower));

    const QMClipMetadataDictionary upper{{key, "3F2504E0-4F89-41D3-9A0C-0305E82C3301"}};
    const QMClipMetadataDictionary number{{key, 7}};
    const QMClipMetadataDictionary braces{{key, "{3f2504e0-4f89-41d3-9a0c-0305e82c3301}"}};
    EXPECT_EQ(QMClipMetadata::mediaIdentifier(&upper), std::nullopt);
    EXPECT_EQ(QMClipMetadata::mediaIdentifier(&number), std::nullopt);
    EXPECT_EQ(QMClipMetadata::mediaIdentifier(&braces), std::nullopt);
    EXPECT_EQ(QMClipMetadata::mediaIdentifier(nullptr), std::nullopt);
    EXPECT_FALSE(QMClipMetadata::isCanonicalLowercaseUUID("3f2504e0"));
}

TEST(QMQuickTimeClipMetadata, AudioTrackLanguageTags) {
    struct Case {
        std::string tag;
        bool accepted;
        std::string reason;
        std::optional<std::string> code;
        std::optional<std::string> extended;
    };
    const Case cases[] = {
        {" en_us ", true, "", std::nullopt, "en-us"},
        {"ENG", true, "", "eng", std::nullopt},
        {"de-CH-1996", true, "", std::nullopt, "de-CH-1996"},
        {"en", true, "", std::nullopt, "en"},
        {" \n", true, "", std::nullopt, std::nullopt},
        {"e", false, "the audio language tag has an invalid primary subtag", std::nullopt, std::nullopt},
        {"e1", false, "the audio language tag has an invalid primary subtag", std::nullopt, std::nullopt},
        {"en-verylongsub", false, "the audio language tag has an invalid subtag", std::nullopt, std::nullopt},
        {"en--us", false, "the audio language tag has an invalid subtag", std::nullopt, std::nullopt},
        {"en-", false, "the audio language tag has an invalid subtag", std::nullopt, std::nullopt},
        {"en-u$", false, "the audio language tag has an invalid subtag", std::nullopt, std::nullopt},
        {std::string("en\0us", 5), false, "the audio language tag contains an embedded NUL", std::nullopt,
         std::nullopt},
        {"en-\xff", false, "the language tag is not valid UTF-8", std::nullopt, std::nullopt},
        {"en" + std::string(63, 'a'), false, "the audio language tag is too long", std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        QMRecordingAssetWriterInput input;
        const QMExpected<void, std::string> result = QMApplyAVTrackLanguage(&input, c.tag);
        EXPECT_EQ(result.hasValue(), c.accepted) << c.tag;
        if (!c.accepted) {
            EXPECT_EQ(result.error(), c.reason) << c.tag;
        }
        EXPECT_EQ(input.languageCode, c.code) << c.tag;
        EXPECT_EQ(input.extendedLanguageTag, c.extended) << c.tag;
    }
    EXPECT_FALSE(QMApplyAVTrackLanguage(nullptr, "en").hasValue());
}

} // namespace
