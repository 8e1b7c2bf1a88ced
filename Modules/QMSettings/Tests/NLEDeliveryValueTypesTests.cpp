#include "Delivery/DeliveryJSON.h"

#include <QMSettings/Delivery/NLEAvidOutputDirectoryIdentity.h>
#include <QMSettings/Delivery/NLEDeliveryTarget.h>
#include <QMSettings/Delivery/NLEFinalFileTimecode.h>
#include <QMSettings/Delivery/NLEResolveBinding.h>
#include <QMSettings/Delivery/NLEResolveDeliveryMode.h>
#include <QMSettings/Delivery/NLEResolveOutputDirectoryIdentity.h>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Kind = ClipRecordDecodingError::Kind;

QMJSON json(std::string_view text) {
    auto parsed = qm_settings_json::parse(text);
    EXPECT_TRUE(parsed);
    return parsed ? *parsed : QMJSON{};
}

TEST(NLEDeliveryTarget, RawValuesDisplayNamesAndOrder) {
    const std::tuple<NLEDeliveryTarget, const char*, const char*> cases[] = {
        {NLEDeliveryTarget::finalCutPro, "finalCutPro", "Final Cut Pro"},
        {NLEDeliveryTarget::premierePro, "premierePro", "Premiere Pro"},
        {NLEDeliveryTarget::avidMediaComposer, "avidMediaComposer", "Avid Media Composer"},
        {NLEDeliveryTarget::daVinciResolve, "daVinciResolve", "DaVinci Resolve"},
    };
    const auto all = NLEDeliveryTarget::allCases();
    ASSERT_EQ(all.size(), 4u);
    for (std::size_t index = 0; index < all.size(); ++index) {
        const auto& [target, raw, display] = cases[index];
        EXPECT_EQ(all[index], target);
        EXPECT_EQ(target.rawValue(), raw);
        EXPECT_EQ(target.displayName(), display);
        EXPECT_EQ(NLEDeliveryTarget::fromRawValue(raw), target);
    }
    for (const char* unknown : {"resolve", "FinalCutPro", "", "avid"}) {
        EXPECT_EQ(NLEDeliveryTarget::fromRawValue(unknown), std::nullopt) << unknown;
    }
}

TEST(NLEDeliveryTarget, AvailableTargetsLeaveOutResolve) {
    const auto available = NLEDeliveryTarget::availableTargets();
    ASSERT_EQ(available.size(), 3u);
    EXPECT_EQ(available[0], NLEDeliveryTarget::finalCutPro);
    EXPECT_EQ(available[1], NLEDeliveryTarget::premierePro);
    EXPECT_EQ(available[2], NLEDeliveryTarget::avidMediaComposer);
    EXPECT_EQ(std::count(available.begin(), available.end(), NLEDeliveryTarget::daVinciResolve), 0);
}

TEST(FinalCutEdition, RawValuesAndDisplayNames) {
    const auto all = FinalCutEdition::allCases();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], FinalCutEdition::purchase);
    EXPECT_EQ(all[1], FinalCutEdition::subscription);
    EXPECT_EQ(FinalCutEdition(FinalCutEdition::purchase).rawValue(), "purchase");
    EXPECT_EQ(FinalCutEdition(FinalCutEdition::subscription).rawValue(), "subscription");
    EXPECT_EQ(FinalCutEdition(FinalCutEdition::purchase).displayName(), "Final Cut Pro");
    EXPECT_EQ(FinalCutEdition(FinalCutEdition::subscription).displayName(), "Final Cut Pro Creator Studio");
    EXPECT_EQ(FinalCutEdition::fromRawValue("subscription"), FinalCutEdition::subscription);
    EXPECT_EQ(FinalCutEdition::fromRawValue("Subscription"), std::nullopt);
}

TEST(NLEAvidDeliveryMode, RawValues) {
    const auto all = NLEAvidDeliveryMode::allCases();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].rawValue(), "externalSDK");
    EXPECT_EQ(all[1].rawValue(), "preparedDelivery");
    EXPECT_EQ(NLEAvidDeliveryMode::fromRawValue("preparedDelivery"), NLEAvidDeliveryMode::preparedDelivery);
    EXPECT_EQ(NLEAvidDeliveryMode::fromRawValue("prepared"), std::nullopt);
}

TEST(NLEResolveDeliveryMode, RawValues) {
    EXPECT_EQ(NLEResolveDeliveryMode(NLEResolveDeliveryMode::automatic).rawValue(), "automatic");
    EXPECT_EQ(NLEResolveDeliveryMode(NLEResolveDeliveryMode::preparedScript).rawValue(), "preparedScript");
    EXPECT_EQ(NLEResolveDeliveryMode::fromRawValue("preparedScript"), NLEResolveDeliveryMode::preparedScript);
    EXPECT_EQ(NLEResolveDeliveryMode::fromRawValue("script"), std::nullopt);
}

TEST(NLEOutputDirectoryIdentity, JSONRoundTripAndRefusals) {
    const NLEAvidOutputDirectoryIdentity avid{18446744073709551615ULL, 42};
    EXPECT_EQ(qm_settings_json::dumpCompact(toJSON(avid)).value(),
              R"({"device":18446744073709551615,"inode":42})");
    EXPECT_EQ(fromJSON<NLEAvidOutputDirectoryIdentity>(toJSON(avid)).value(), avid);
    const NLEResolveOutputDirectoryIdentity resolve{1, 2};
    EXPECT_EQ(fromJSON<NLEResolveOutputDirectoryIdentity>(json(R"({"device":1,"inode":2})")).value(),
              resolve);

    const std::pair<const char*, ClipRecordDecodingError> refusals[] = {
        {R"({"device":1})", {Kind::keyNotFound, "inode"}},
        {R"({"inode":1})", {Kind::keyNotFound, "device"}},
        {R"({"device":-1,"inode":1})", {Kind::dataCorrupted, "device"}},
        {R"({"device":1.5,"inode":1})", {Kind::dataCorrupted, "device"}},
        {R"({"device":"1","inode":1})", {Kind::typeMismatch, "device"}},
        {R"({"device":null,"inode":1})", {Kind::typeMismatch, "device"}},
        {R"([1,2])", {Kind::typeMismatch, ""}},
    };
    for (const auto& [text, error] : refusals) {
        const auto result = fromJSON<NLEAvidOutputDirectoryIdentity>(json(text));
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(result.error(), error) << text;
    }
}

TEST(NLEResolveBinding, DefaultsAndJSON) {
    EXPECT_EQ(NLEResolveBinding{}.protocolVersion, 1);
    const NLEResolveBinding binding{2,    "P1",      "Show",
                                    "F1", "Dailies", {{"DbType", "Disk"}, {"DbName", "Local"}}};
    const QMJSON golden = json(R"({"protocolVersion":2,"projectID":"P1","projectName":"Show","folderID":"F1",
                                  "folderName":"Dailies","database":{"DbType":"Disk","DbName":"Local"}})");
    EXPECT_EQ(toJSON(binding), golden);
    EXPECT_EQ(fromJSON<NLEResolveBinding>(golden).value(), binding);

    for (const char* key :
         {"protocolVersion", "projectID", "projectName", "folderID", "folderName", "database"}) {
        QMJSON missing = golden;
        missing.erase(key);
        const auto result = fromJSON<NLEResolveBinding>(missing);
        ASSERT_FALSE(result) << key;
        EXPECT_EQ(result.error(), (ClipRecordDecodingError{Kind::keyNotFound, key}));
    }
    QMJSON badEntry = golden;
    badEntry["database"]["DbType"] = 3;
    EXPECT_EQ(fromJSON<NLEResolveBinding>(badEntry).error(),
              (ClipRecordDecodingError{Kind::typeMismatch, "database.DbType"}));
}

TEST(NLEFinalFileTimecode, JSONRoundTripAndRequiredMembers) {
    const NLEFinalFileTimecode timecode{107892, 1001, 30000, 30, true, false, 2400};
    const QMJSON golden = json(R"({"startFrameNumber":107892,"frameDurationNumerator":1001,
        "frameDurationDenominator":30000,"frameQuanta":30,"dropFrame":true,"coversVideo":false,
        "videoFrameCount":2400})");
    EXPECT_EQ(toJSON(timecode), golden);
    EXPECT_EQ(fromJSON<NLEFinalFileTimecode>(golden).value(), timecode);

    NLEFinalFileTimecode withoutCount = timecode;
    withoutCount.videoFrameCount.reset();
    EXPECT_FALSE(toJSON(withoutCount).contains("videoFrameCount"));
    EXPECT_EQ(fromJSON<NLEFinalFileTimecode>(toJSON(withoutCount)).value(), withoutCount);

    for (const char* key : {"startFrameNumber", "frameDurationNumerator", "frameDurationDenominator",
                            "frameQuanta", "dropFrame", "coversVideo"}) {
        QMJSON missing = golden;
        missing.erase(key);
        EXPECT_EQ(fromJSON<NLEFinalFileTimecode>(missing).error(),
                  (ClipRecordDecodingError{Kind::keyNotFound, key}));
    }
    QMJSON wrongType = golden;
    wrongType["dropFrame"] = "yes";
    EXPECT_EQ(fromJSON<NLEFinalFileTimecode>(wrongType).error(),
              (ClipRecordDecodingError{Kind::typeMismatch, "dropFrame"}));
}

} // namespace
