#include <QMFoundation/QMEngineNotificationNames.h>
#include <QMFoundation/QMEngineNotificationUserInfoKeys.h>
#include <QMFoundationKit/QMNotificationCenter.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

TEST(QMBridgeNotification, NamesAreTheEngineStrings) {
    const std::vector<std::pair<std::string_view, std::string_view>> rows = {
        {QMBridgeNotification::clipPlayoutStopped, "QMClipPlayoutStopped"},
        {QMBridgeNotification::clipPlayoutNativeReceipt, "QMClipPlayoutNativeReceipt"},
        {QMBridgeNotification::clipPlayoutInheritedRestartCommitted,
         "QMClipPlayoutInheritedRestartCommitted"},
        {QMBridgeNotification::ajaPortLayoutChanged, "QMAJAPortLayoutChanged"},
        {QMBridgeNotification::hardwareCleanupDidFinish, "QMHardwareCleanupDidFinish"},
        {QMBridgeNotification::externalAudioDeviceDied, "QMExternalAudioDeviceDied"},
        {QMBridgeNotification::externalAudioResidueDidClear, "QMExternalAudioResidueDidClear"},
        {QMBridgeNotification::externalAudioRouteStatusChanged, "QMExternalAudioRouteStatusChanged"},
    };
    std::set<std::string_view> distinct;
    for (const auto& [name, expected] : rows) {
        EXPECT_EQ(name, expected);
        distinct.insert(name);
    }
    EXPECT_EQ(distinct.size(), 8u);
}

TEST(QMBridgeNotification, UserInfoKeysAreTheEngineStrings) {
    const std::vector<std::pair<std::string_view, std::string_view>> rows = {
        {QMBridgeNotificationUserInfoKey::reachedEnd, "reachedEnd"},
        {QMBridgeNotificationUserInfoKey::finished, "finished"},
        {QMBridgeNotificationUserInfoKey::session, "session"},
        {QMBridgeNotificationUserInfoKey::held, "held"},
        {QMBridgeNotificationUserInfoKey::eofHoldFailed, "eofHoldFailed"},
        {QMBridgeNotificationUserInfoKey::deviceID, "deviceID"},
        {QMBridgeNotificationUserInfoKey::uid, "uid"},
        {QMBridgeNotificationUserInfoKey::stoppedRecording, "stoppedRecording"},
        {QMBridgeNotificationUserInfoKey::routeRestored, "routeRestored"},
        {QMBridgeNotificationUserInfoKey::openFailed, "openFailed"},
    };
    for (const auto& [key, expected] : rows) {
        EXPECT_EQ(key, expected);
    }
    EXPECT_EQ(kQMAJAClipPlayoutSessionBit, std::int64_t{0x100000000});
}

// The engine posts with literal strings; an observer registered through the shared constants must
// receive them, with the user info typed as the keys say.
TEST(QMBridgeNotification, LiteralPostsReachObserversOfTheConstants) {
    const auto& center = QMNotificationCenter::defaultCenter();
    auto bridge = std::make_shared<int>(0);
    std::vector<QMNotification> received;
    const auto stoppedToken =
        center->addObserver(std::string(QMBridgeNotification::clipPlayoutStopped), bridge, std::nullopt,
                            [&](const QMNotification& n) { received.push_back(n); });
    const auto routeToken =
        center->addObserver(std::string(QMBridgeNotification::externalAudioRouteStatusChanged), nullptr,
                            std::nullopt, [&](const QMNotification& n) { received.push_back(n); });

    const std::int64_t ajaSession = 17 | kQMAJAClipPlayoutSessionBit;
    center->post("QMClipPlayoutStopped", bridge,
                 {{"reachedEnd", true},
                  {"finished", false},
                  {"session", ajaSession},
                  {"held", true},
                  {"eofHoldFailed", false}});
    center->post("QMExternalAudioRouteStatusChanged", nullptr,
                 {{"deviceID", std::int64_t{-5}}, {"openFailed", true}});
    center->post("QMExternalAudioRouteStatusChanged", nullptr, {{"deviceID", std::int64_t{-5}}});

    ASSERT_EQ(received.size(), 3u);
    const auto* session = received[0].userInfoValue(QMBridgeNotificationUserInfoKey::session);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->integerValue(), ajaSession);
    EXPECT_NE(*session->integerValue() & kQMAJAClipPlayoutSessionBit, 0);
    EXPECT_EQ(received[0].userInfoValue(QMBridgeNotificationUserInfoKey::held)->boolValue(), true);
    EXPECT_EQ(received[0].object.get(), bridge.get());
    EXPECT_EQ(received[1].userInfoValue(QMBridgeNotificationUserInfoKey::openFailed)->boolValue(), true);
    EXPECT_EQ(received[2].userInfoValue(QMBridgeNotificationUserInfoKey::openFailed), nullptr);
    EXPECT_EQ(received[2].userInfoValue(QMBridgeNotificationUserInfoKey::deviceID)->integerValue(), -5);

    center->removeObserver(stoppedToken);
    center->removeObserver(routeToken);
}
