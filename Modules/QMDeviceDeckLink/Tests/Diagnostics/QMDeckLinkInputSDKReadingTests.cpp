#include "Diagnostics/QMDeckLinkInputSDKReading.h"
#include "Runtime/DeckLinkRuntimeTestSupport.h"

#include <gtest/gtest.h>

using namespace decklink_test;

namespace {

constexpr const char* kCard =
    R"({"clock": "virtual", "cards": [{"inputConnections": ["sdi", "hdmi"], "signal": {"mode": "Hp59"}}]})";

class InputSDKReadingTest : public SimulatedRuntimeTest {
protected:
    void SetUp() override {
        SimulatedRuntimeTest::SetUp();
        loadScenario(kCard);
        card = device();
        ASSERT_TRUE(card);
        ASSERT_EQ(card.query(IID_IDeckLinkConfiguration, configuration), S_OK);
        ASSERT_EQ(card.query(IID_IDeckLinkStatus, status), S_OK);
    }

    com_ptr<IDeckLink> card;
    com_ptr<IDeckLinkConfiguration> configuration;
    com_ptr<IDeckLinkStatus> status;
};

std::optional<std::int64_t> integer(const QMDiagnosticDictionary& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    return found != dictionary.end() ? found->second.integerValue() : std::nullopt;
}

} // namespace

TEST_F(InputSDKReadingTest, ReadsEachValueWithItsResultCode) {
    const QMDiagnosticDictionary reading =
        QMDeckLinkReadInputSDKDiagnostic(configuration.get(), status.get(), [] { return true; });
    EXPECT_EQ(integer(reading, "inputConnection"), bmdVideoConnectionSDI);
    EXPECT_EQ(integer(reading, "inputConnectionHR"), 0);
    EXPECT_EQ(integer(reading, "audioInputConnection"), bmdAudioConnectionEmbedded);
    EXPECT_EQ(integer(reading, "audioInputConnectionHR"), 0);
    EXPECT_EQ(integer(reading, "detectedMode"), bmdModeHD1080p5994);
    EXPECT_EQ(integer(reading, "currentMode"), bmdModeUnknown); // no input enabled
    EXPECT_EQ(integer(reading, "busy"), 0);
    for (const char* key : {"detectedModeHR", "detectedFlagsHR", "currentModeHR", "currentPixelFormatHR",
                            "currentFlagsHR", "busyHR", "signalLockedHR"}) {
        EXPECT_EQ(integer(reading, key), 0) << key;
    }
    EXPECT_EQ(reading.at("signalLocked").boolValue(), true);
    EXPECT_EQ(reading.count("error"), 0u);
}

TEST_F(InputSDKReadingTest, MissingInterfacesGiveResultCodesOrNoStatusKeys) {
    const QMDiagnosticDictionary reading =
        QMDeckLinkReadInputSDKDiagnostic(nullptr, nullptr, [] { return true; });
    EXPECT_EQ(reading.size(), 2u);
    EXPECT_EQ(integer(reading, "inputConnectionHR"), static_cast<std::int32_t>(E_NOINTERFACE));
    EXPECT_EQ(integer(reading, "audioInputConnectionHR"), static_cast<std::int32_t>(E_NOINTERFACE));
    EXPECT_EQ(reading.count("inputConnection"), 0u);
}

TEST_F(InputSDKReadingTest, AProfileChangeBetweenTheConfigurationAndStatusReadsSupersedesTheReading) {
    QMDeckLinkProfileStateStore store;
    const QMDeckLinkProfileStateStore::MutationToken token = store.mutationToken();
    int checks = 0;
    const auto stillCurrent = [&] {
        if (++checks == 3) {
            store.markUnavailable(); // the profile changes after the two configuration reads
        }
        return store.isProfileTransitionCurrent(token);
    };
    const QMDiagnosticDictionary reading =
        QMDeckLinkReadInputSDKDiagnostic(configuration.get(), status.get(), stillCurrent);
    EXPECT_EQ(reading, QMDeckLinkInputSDKDiagnosticRefusal("superseded_configuration"));
    EXPECT_EQ(checks, 3);
}
