#include <QMSettings/Recording/CameraRecordTransportReceipt.h>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>

namespace {

using Receipt = CameraRecordTransportReceipt;
using Route = CameraRecordTransportReceipt::PacketRoute;
using Camera = CameraRecordTransportReceipt::Camera;
using Mode = AutoRecordTriggerMode;
using Preset = RecordFlagPreset;
using Dictionary = QMPropertyListValue::Dictionary;

} // namespace

TEST(CameraRecordTransportReceipt, RoutesAndCamerasCarryTheirRawValues) {
    const std::string_view routes[] = {"unknown", "ready",    "unsupported", "capacity",
                                       "filter",  "inactive", "connection"};
    const auto allRoutes = Route::allCases();
    ASSERT_EQ(allRoutes.size(), std::size(routes));
    for (std::size_t index = 0; index < allRoutes.size(); ++index) {
        EXPECT_EQ(allRoutes[index].rawValue(), routes[index]);
        EXPECT_EQ(Route::fromRawValue(routes[index]), allRoutes[index]);
    }
    EXPECT_EQ(Route::fromRawValue("Ready"), std::nullopt);

    const std::string_view cameras[] = {"ARRI ALEXA 35", "RED V-RAPTOR X", "Sony VENICE 2"};
    const auto allCameras = Camera::allCases();
    ASSERT_EQ(allCameras.size(), std::size(cameras));
    for (std::size_t index = 0; index < allCameras.size(); ++index) {
        EXPECT_EQ(allCameras[index].rawValue(), cameras[index]);
        EXPECT_EQ(allCameras[index].id(), cameras[index]);
        EXPECT_EQ(Camera::fromRawValue(cameras[index]), allCameras[index]);
    }
}

TEST(CameraRecordTransportReceipt, UnknownIsBothDefaults) {
    EXPECT_EQ(Receipt::unknown(), Receipt{});
    EXPECT_EQ(Receipt::unknown().packetRoute, Route::unknown);
    EXPECT_FALSE(Receipt::unknown().userBitsObserved);
    const std::unordered_set<Receipt> receipts{Receipt::unknown(), Receipt{Route::ready, false},
                                               Receipt{Route::ready, true}, Receipt{}};
    EXPECT_EQ(receipts.size(), 3u);
}

TEST(CameraRecordTransportReceipt, DictionaryReadsOnlyWellFormedValues) {
    struct Row {
        const char* name;
        Dictionary dictionary;
        Receipt expected;
    };
    const Row rows[] = {
        {"empty", {}, Receipt::unknown()},
        {"ready with user bits",
         {{"packetRoute", "ready"}, {"userBitsObserved", true}},
         Receipt{Route::ready, true}},
        {"every route text", {{"packetRoute", "connection"}}, Receipt{Route::connection, false}},
        {"letter case differs",
         {{"packetRoute", "Ready"}, {"userBitsObserved", true}},
         Receipt{Route::unknown, true}},
        {"route not a text", {{"packetRoute", std::int64_t{1}}}, Receipt::unknown()},
        {"flag not a Boolean",
         {{"packetRoute", "filter"}, {"userBitsObserved", std::int64_t{1}}},
         Receipt{Route::filter, false}},
        {"flag as text", {{"userBitsObserved", "true"}}, Receipt::unknown()},
        {"other keys ignored", {{"route", "ready"}, {"extra", 3.5}}, Receipt::unknown()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Receipt::fromDictionary(row.dictionary), row.expected);
    }
}

TEST(CameraRecordTransportReceipt, StatusKeysFollowTheFirstMatchingRule) {
    const Receipt ready{Route::ready, false};
    const Receipt readyWithBits{Route::ready, true};
    const Receipt filtered{Route::filter, false};
    struct Row {
        const char* name;
        Receipt receipt;
        Camera camera;
        bool hasSignal;
        Mode trigger;
        Preset preset;
        std::string key;
    };
    const Row rows[] = {
        {"no signal", ready, Camera::alexa35, false, Mode::recordFlag, Preset::auto_,
         "source.camera_rec.inactive"},
        {"no signal, RED, HUD", readyWithBits, Camera::vRaptorX, false, Mode::hudRec, Preset::customMask,
         "source.camera_rec.inactive"},
        {"HUD REC", ready, Camera::alexa35, true, Mode::hudRec, Preset::auto_, "source.camera_rec.hud_rec"},
        {"timecode run", ready, Camera::venice2, true, Mode::hdmiTimecodeRun, Preset::auto_,
         "source.camera_rec.preset"},
        {"diagnostic", ready, Camera::alexa35, true, Mode::recordFlag, Preset::diagnosticOnly,
         "source.camera_rec.preset"},
        {"RED, bits seen", readyWithBits, Camera::vRaptorX, true, Mode::recordFlag, Preset::auto_,
         "source.camera_rec.red_observed"},
        {"RED, tcflag, bits seen", Receipt{Route::unsupported, true}, Camera::vRaptorX, true,
         Mode::recordFlag, Preset::timecodeFlag, "source.camera_rec.red_observed"},
        {"RED, waiting", ready, Camera::vRaptorX, true, Mode::recordFlag, Preset::auto_,
         "source.camera_rec.red_waiting"},
        {"RED, packet preset", readyWithBits, Camera::vRaptorX, true, Mode::recordFlag,
         Preset::cameraStatusPacket, "source.camera_rec.preset"},
        {"RED, custom preset", readyWithBits, Camera::vRaptorX, true, Mode::recordFlag, Preset::customMask,
         "source.camera_rec.preset"},
        {"ALEXA ready", ready, Camera::alexa35, true, Mode::recordFlag, Preset::auto_,
         "source.camera_rec.arri_ready"},
        {"ALEXA ready, packet", ready, Camera::alexa35, true, Mode::recordFlag, Preset::cameraStatusPacket,
         "source.camera_rec.arri_ready"},
        {"VENICE ready", ready, Camera::venice2, true, Mode::recordFlag, Preset::auto_,
         "source.camera_rec.sony_unverified"},
        {"ALEXA filtered", filtered, Camera::alexa35, true, Mode::recordFlag, Preset::auto_,
         "source.camera_rec.filter"},
        {"VENICE route unknown", Receipt::unknown(), Camera::venice2, true, Mode::recordFlag,
         Preset::cameraStatusPacket, "source.camera_rec.unknown"},
        {"route inactive with a signal", Receipt{Route::inactive, false}, Camera::alexa35, true,
         Mode::recordFlag, Preset::auto_, "source.camera_rec.inactive"},
        {"ALEXA tcflag", ready, Camera::alexa35, true, Mode::recordFlag, Preset::timecodeFlag,
         "source.camera_rec.preset"},
        {"VENICE custom", ready, Camera::venice2, true, Mode::recordFlag, Preset::customMask,
         "source.camera_rec.preset"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.receipt.statusKey(row.camera, row.hasSignal, row.trigger, row.preset), row.key);
    }
}

TEST(CameraRecordTransportReceipt, EveryUnreadyRouteNamesItsOwnKey) {
    for (const Route route : Route::allCases()) {
        if (route == Route::ready) {
            continue;
        }
        for (const Camera camera : {Camera(Camera::alexa35), Camera(Camera::venice2)}) {
            const Receipt receipt{route, false};
            EXPECT_EQ(receipt.statusKey(camera, true, Mode::recordFlag, Preset::auto_),
                      "source.camera_rec." + std::string(route.rawValue()));
        }
    }
}
