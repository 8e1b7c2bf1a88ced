#include "Capture/CaptureJSON.h"

#include <QMSettings/Capture/CaptureInputFormatSelection.h>
#include <QMSettings/Capture/UVCCaptureFormatSelection.h>
#include <gtest/gtest.h>
#include <unordered_set>

namespace {

QMJSON parsed(const char* text) {
    return qm_settings_json::parse(text).value();
}

} // namespace

TEST(UVCCaptureFormatSelection, AutoIsTheDefaultAndIdentifiers) {
    const auto automatic = UVCCaptureFormatSelection::auto_();
    EXPECT_TRUE(automatic.automatic);
    EXPECT_EQ(automatic.formatID, "");
    EXPECT_EQ(automatic.frameDurationValue, 0);
    EXPECT_EQ(automatic.frameDurationTimescale, 0);
    EXPECT_EQ(automatic, UVCCaptureFormatSelection{});
    EXPECT_EQ(automatic.identifier(), "automatic");
    EXPECT_EQ((UVCCaptureFormatSelection{true, "fmt-1", 1, 30}.identifier()), "automatic")
        << "the other fields are ignored when automatic";
    EXPECT_EQ((UVCCaptureFormatSelection{false, "fmt-1", 1001, 30000}.identifier()), "fmt-1");
}

TEST(UVCCaptureFormatSelection, GoldenJSONDecodesAndRoundTrips) {
    const auto decoded = fromJSON<UVCCaptureFormatSelection>(parsed(
        R"({"automatic": false, "formatID": "0x1234:420v", "frameDurationValue": 1001, "frameDurationTimescale": 30000})"));
    ASSERT_TRUE(decoded.hasValue());
    EXPECT_EQ(decoded.value(), (UVCCaptureFormatSelection{false, "0x1234:420v", 1001, 30000}));
    EXPECT_EQ(
        qm_settings_json::dumpCompact(toJSON(*decoded)).value(),
        R"({"automatic":false,"formatID":"0x1234:420v","frameDurationTimescale":30000,"frameDurationValue":1001})");
    for (const UVCCaptureFormatSelection& selection :
         {UVCCaptureFormatSelection::auto_(), UVCCaptureFormatSelection{false, "x", INT64_MAX, INT32_MAX},
          UVCCaptureFormatSelection{true, "kept", -1, INT32_MIN}}) {
        const auto again = fromJSON<UVCCaptureFormatSelection>(
            parsed(qm_settings_json::dumpCompact(toJSON(selection)).value().c_str()));
        ASSERT_TRUE(again.hasValue());
        EXPECT_EQ(again.value(), selection);
    }
}

TEST(UVCCaptureFormatSelection, DecodingRequiresEveryKeyWithItsType) {
    using Error = UVCCaptureFormatSelection::DecodeError;
    const struct {
        const char* json;
        Error error;
    } rows[] = {
        {R"({"formatID": "a", "frameDurationValue": 1, "frameDurationTimescale": 30})", Error::missingKey},
        {R"({"automatic": true, "frameDurationValue": 1, "frameDurationTimescale": 30})", Error::missingKey},
        {R"({"automatic": true, "formatID": "a", "frameDurationTimescale": 30})", Error::missingKey},
        {R"({"automatic": true, "formatID": "a", "frameDurationValue": 1})", Error::missingKey},
        {R"({"automatic": 1, "formatID": "a", "frameDurationValue": 1, "frameDurationTimescale": 30})",
         Error::wrongType},
        {R"({"automatic": true, "formatID": 7, "frameDurationValue": 1, "frameDurationTimescale": 30})",
         Error::wrongType},
        {R"({"automatic": true, "formatID": null, "frameDurationValue": 1, "frameDurationTimescale": 30})",
         Error::wrongType},
        {R"({"automatic": true, "formatID": "a", "frameDurationValue": 1.5, "frameDurationTimescale": 30})",
         Error::wrongType},
        {R"({"automatic": true, "formatID": "a", "frameDurationValue": "1", "frameDurationTimescale": 30})",
         Error::wrongType},
        {R"({"automatic": true, "formatID": "a", "frameDurationValue": 1, "frameDurationTimescale": 2147483648})",
         Error::wrongType},
        {R"({"automatic": true, "formatID": "a", "frameDurationValue": 1, "frameDurationTimescale": -2147483649})",
         Error::wrongType},
        {R"({"automatic": true, "formatID": "a", "frameDurationValue": 9223372036854775808, "frameDurationTimescale": 30})",
         Error::wrongType},
        {R"([true, "a", 1, 30])", Error::notAnObject},
        {"null", Error::notAnObject},
    };
    for (const auto& row : rows) {
        const auto decoded = fromJSON<UVCCaptureFormatSelection>(parsed(row.json));
        ASSERT_FALSE(decoded.hasValue()) << row.json;
        EXPECT_EQ(decoded.error(), row.error) << row.json;
    }
}

TEST(CaptureInputFormatSelection, AutoIsTheDefaultAndIdentifiers) {
    EXPECT_EQ(CaptureInputFormatSelection::auto_(), (CaptureInputFormatSelection{true, 0, 0}));
    EXPECT_EQ(CaptureInputFormatSelection::auto_().identifier(), "automatic");
    EXPECT_EQ((CaptureInputFormatSelection{false, 0x48703630, 0x76323130}.identifier()),
              "1215313456:1983000880");
    EXPECT_EQ((CaptureInputFormatSelection{false, 0, 0}.identifier()), "0:0");
    EXPECT_EQ((CaptureInputFormatSelection{false, UINT32_MAX, 1}.identifier()), "4294967295:1");
}

TEST(CaptureInputFormatSelection, GoldenJSONDecodesAndRoundTrips) {
    const auto decoded = fromJSON<CaptureInputFormatSelection>(parsed(
        R"({"automatic": false, "displayMode": 1215313456, "pixelFormat": 1983000880, "note": "ignored"})"));
    ASSERT_TRUE(decoded.hasValue());
    EXPECT_EQ(decoded.value(), (CaptureInputFormatSelection{false, 1215313456, 1983000880}));
    EXPECT_EQ(qm_settings_json::dumpCompact(toJSON(*decoded)).value(),
              R"({"automatic":false,"displayMode":1215313456,"pixelFormat":1983000880})");
    for (const CaptureInputFormatSelection& selection :
         {CaptureInputFormatSelection::auto_(), CaptureInputFormatSelection{false, UINT32_MAX, UINT32_MAX},
          CaptureInputFormatSelection{true, 5, 6}}) {
        const auto again = fromJSON<CaptureInputFormatSelection>(
            parsed(qm_settings_json::dumpCompact(toJSON(selection)).value().c_str()));
        ASSERT_TRUE(again.hasValue());
        EXPECT_EQ(again.value(), selection);
    }
}

TEST(CaptureInputFormatSelection, DecodingRequiresEveryKeyWithItsType) {
    using Error = CaptureInputFormatSelection::DecodeError;
    const struct {
        const char* json;
        Error error;
    } rows[] = {
        {R"({"displayMode": 1, "pixelFormat": 2})", Error::missingKey},
        {R"({"automatic": false, "pixelFormat": 2})", Error::missingKey},
        {R"({"automatic": false, "displayMode": 1})", Error::missingKey},
        {R"({"automatic": "false", "displayMode": 1, "pixelFormat": 2})", Error::wrongType},
        {R"({"automatic": false, "displayMode": -1, "pixelFormat": 2})", Error::wrongType},
        {R"({"automatic": false, "displayMode": 4294967296, "pixelFormat": 2})", Error::wrongType},
        {R"({"automatic": false, "displayMode": 1, "pixelFormat": "v210"})", Error::wrongType},
        {R"({"automatic": false, "displayMode": 1, "pixelFormat": 2.5})", Error::wrongType},
        {R"({"automatic": false, "displayMode": 1, "pixelFormat": 1e300})", Error::wrongType},
        {R"("automatic")", Error::notAnObject},
    };
    for (const auto& row : rows) {
        const auto decoded = fromJSON<CaptureInputFormatSelection>(parsed(row.json));
        ASSERT_FALSE(decoded.hasValue()) << row.json;
        EXPECT_EQ(decoded.error(), row.error) << row.json;
    }
}

TEST(CaptureFormatSelections, EqualityAndHashingCoverEveryField) {
    std::unordered_set<UVCCaptureFormatSelection> uvc{
        UVCCaptureFormatSelection::auto_(),           UVCCaptureFormatSelection::auto_(),
        UVCCaptureFormatSelection{false, "a", 1, 30}, UVCCaptureFormatSelection{false, "a", 1, 60},
        UVCCaptureFormatSelection{false, "a", 2, 30}, UVCCaptureFormatSelection{false, "b", 1, 30}};
    EXPECT_EQ(uvc.size(), 5u);
    std::unordered_set<CaptureInputFormatSelection> card{
        CaptureInputFormatSelection::auto_(), CaptureInputFormatSelection{true, 0, 0},
        CaptureInputFormatSelection{false, 0, 0}, CaptureInputFormatSelection{false, 1, 0},
        CaptureInputFormatSelection{false, 0, 1}};
    EXPECT_EQ(card.size(), 4u);
}
