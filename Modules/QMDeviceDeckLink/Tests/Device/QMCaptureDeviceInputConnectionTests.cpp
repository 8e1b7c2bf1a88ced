#include "Device/DeckLinkDeviceTestSupport.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace decklink_test;

namespace {

class InputConnectionTest : public DeckLinkDeviceTest {
protected:
    void SetUp() override {
        DeckLinkDeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        findControl(configurationFault_, "qm_decklink_sim_set_configuration_fault");
        loadScenario(
            R"({"clock": "virtual", "cards": [{"inputConnections": ["sdi", "hdmi", "opticalSDI"]}]})");
        auto deckLink = device();
        captureDevice = make_com_ptr<QMCaptureDevice>(deckLink);
        ASSERT_TRUE(captureDevice->init(0x0F030000));
        ASSERT_EQ(captureDevice->profileSnapshot().activeInputConnection, bmdVideoConnectionSDI);
        captureDevice->setStatusListener([this](QMCaptureDevice&, QMDeviceStatus status) {
            const auto code = static_cast<std::int32_t>(status);
            if (code != 0) {
                std::lock_guard lock(mutex_);
                statuses_.push_back(code);
            }
        });
        captureDevice->setErrorListener([this](QMCaptureDevice&, QMDeviceError error) {
            std::lock_guard lock(mutex_);
            errors_.push_back(static_cast<std::int32_t>(error));
        });
        captureDevice->setVerifiedInputConnectionListener([this](QMCaptureDevice&, std::int64_t connection) {
            std::lock_guard lock(mutex_);
            verified_.push_back(connection);
        });
    }
    void TearDown() override {
        if (captureDevice) {
            configurationFault("SetInt", S_OK, 0);
            configurationFault("GetInt", S_OK, 0);
            throwOn("IDeckLinkConfiguration::SetInt", false);
            captureDevice->disable();
            EXPECT_TRUE(captureDevice->finalizeRetiredCaptureCleanup());
        }
    }

    void configurationFault(const char* method, HRESULT result, std::uint32_t delayMicroseconds) {
        ASSERT_EQ(configurationFault_(0, method, result, delayMicroseconds), 0);
    }
    QMCaptureDevice::InputConnectionMutation request(std::int64_t connection, bool announce = true) {
        return captureDevice->profileStore().beginActiveVideoInputConnectionMutation(connection, std::nullopt,
                                                                                     announce);
    }
    // The connector values the device wrote, in order.
    std::vector<std::string> connectorWrites() {
        std::vector<std::string> writes;
        for (const auto& line : callLog()) {
            if (line.name == "IDeckLinkConfiguration::SetInt" &&
                line.arguments.find("'vicn'") != std::string::npos) {
                writes.push_back(line.arguments.substr(line.arguments.find("value=")));
            }
        }
        return writes;
    }
    std::vector<std::int32_t> statuses() {
        std::lock_guard lock(mutex_);
        return statuses_;
    }
    std::vector<std::int32_t> errors() {
        std::lock_guard lock(mutex_);
        return errors_;
    }
    std::vector<std::int64_t> verified() {
        std::lock_guard lock(mutex_);
        return verified_;
    }

    com_ptr<QMCaptureDevice> captureDevice;

private:
    std::mutex mutex_;
    std::vector<std::int32_t> statuses_;
    std::vector<std::int32_t> errors_;
    std::vector<std::int64_t> verified_;
    decltype(&qm_decklink_sim_set_configuration_fault) configurationFault_ = nullptr;
};

} // namespace

TEST_F(InputConnectionTest, ANewConnectorIsSetReadBackPublishedAndAnnounced) {
    clearCallLog();
    const auto mutation = request(bmdVideoConnectionHDMI);
    ASSERT_TRUE(mutation.ownsSDKRunner);
    captureDevice->runVideoInputConnectionMutation(mutation, true);

    EXPECT_EQ(connectorWrites(), std::vector<std::string>{"value=0x2"});
    const auto log = callLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const CallLogLine& line) {
        return line.name == "IDeckLinkConfiguration::GetInt" &&
               line.arguments.find("'vicn'") != std::string::npos;
    })) << "read back before it is relied on";
    EXPECT_EQ(captureDevice->profileSnapshot().activeInputConnection, bmdVideoConnectionHDMI);
    EXPECT_FALSE(captureDevice->profileStore().sdkRunnerActive());
    EXPECT_EQ(verified(), std::vector<std::int64_t>{bmdVideoConnectionHDMI});
    EXPECT_EQ(statuses(), std::vector<std::int32_t>{1});
}

TEST_F(InputConnectionTest, NoNoticeWhenTheRequesterDidNotAskForOne) {
    captureDevice->runVideoInputConnectionMutation(request(bmdVideoConnectionHDMI, false), true);
    EXPECT_EQ(captureDevice->profileSnapshot().activeInputConnection, bmdVideoConnectionHDMI);
    EXPECT_TRUE(verified().empty());
    EXPECT_TRUE(statuses().empty());
}

TEST_F(InputConnectionTest, TheActiveConnectorNeedsNoRuntimeCall) {
    clearCallLog();
    const auto mutation = request(bmdVideoConnectionSDI);
    EXPECT_FALSE(mutation.ownsSDKRunner);
    captureDevice->runVideoInputConnectionMutation(mutation, true);
    EXPECT_TRUE(connectorWrites().empty());
    EXPECT_TRUE(statuses().empty());
}

TEST_F(InputConnectionTest, ARefusedSetFailsTheRequestAndLeavesTheConnectorUnknown) {
    configurationFault("SetInt", E_FAIL, 0);
    captureDevice->runVideoInputConnectionMutation(request(bmdVideoConnectionHDMI), true);
    EXPECT_EQ(captureDevice->profileSnapshot().activeInputConnection, 0)
        << "the next publication re-reads it";
    EXPECT_FALSE(captureDevice->profileStore().sdkRunnerActive());
    EXPECT_TRUE(verified().empty());
    EXPECT_TRUE(statuses().empty());
}

TEST_F(InputConnectionTest, AThrowingRuntimeFailsTheRunner) {
    throwOn("IDeckLinkConfiguration::SetInt", true);
    captureDevice->runVideoInputConnectionMutation(request(bmdVideoConnectionHDMI), true);
    EXPECT_EQ(captureDevice->profileSnapshot().activeInputConnection, 0);
    EXPECT_FALSE(captureDevice->profileStore().sdkRunnerActive());
}

TEST_F(InputConnectionTest, AFullDisableAbandonsTheRunnerWithoutTouchingTheRuntime) {
    const auto mutation = request(bmdVideoConnectionHDMI);
    captureDevice->publishFullDisableRequest();
    clearCallLog();
    captureDevice->runVideoInputConnectionMutation(mutation, true);
    EXPECT_TRUE(connectorWrites().empty());
    EXPECT_FALSE(captureDevice->profileStore().sdkRunnerActive());
}

TEST_F(InputConnectionTest, ANewerRequestDuringTheRunIsAdoptedAndTheOlderOneNeverPublished) {
    configurationFault("GetInt", S_OK, 20000); // read-backs take a while: the newer request lands meanwhile
    clearCallLog();
    const auto first = request(bmdVideoConnectionHDMI);
    auto runner =
        std::async(std::launch::async, [&] { captureDevice->runVideoInputConnectionMutation(first, true); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (connectorWrites().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    const auto second = request(bmdVideoConnectionOpticalSDI);
    EXPECT_FALSE(second.ownsSDKRunner) << "the running runner carries it out";
    runner.get();

    EXPECT_EQ(connectorWrites(), (std::vector<std::string>{"value=0x2", "value=0x4"}));
    EXPECT_EQ(captureDevice->profileSnapshot().activeInputConnection, bmdVideoConnectionOpticalSDI);
    EXPECT_EQ(verified(), std::vector<std::int64_t>{bmdVideoConnectionOpticalSDI});
    EXPECT_FALSE(captureDevice->profileStore().sdkRunnerActive());
}

TEST_F(InputConnectionTest, EmbeddedAudioStandsInForAnUnavailableAnalogInput) {
    captureDevice->setState(QMDeviceIOState::running, false);
    captureDevice->setAnalogAudioInputPreferred(true);
    clearCallLog();
    captureDevice->runVideoInputConnectionMutation(request(bmdVideoConnectionHDMI), true);
    EXPECT_EQ(captureDevice->profileSnapshot().activeInputConnection, bmdVideoConnectionHDMI);
    EXPECT_EQ(errors(), std::vector<std::int32_t>{14});
    const auto log = callLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const CallLogLine& line) {
        return line.name == "IDeckLinkConfiguration::SetInt" &&
               line.arguments.find("'aicn' value=0x1") != std::string::npos;
    }));
}

TEST_F(InputConnectionTest, AFullDisableEndsTheDrainWaitWithFalse) {
    EXPECT_TRUE(
        captureDevice->waitForDeckLinkConfigurationSDKOperationsToDrain(std::chrono::milliseconds(2000)));
    auto operation = captureDevice->admitConfigurationSDKOperation();
    ASSERT_TRUE(operation);
    auto waiter = std::async(std::launch::async, [&] {
        return captureDevice->waitForDeckLinkConfigurationSDKOperationsToDrain(
            std::chrono::milliseconds(20000));
    });
    captureDevice->publishFullDisableRequest();
    EXPECT_FALSE(waiter.get());
    operation = {};
    EXPECT_FALSE(
        captureDevice->waitForDeckLinkConfigurationSDKOperationsToDrain(std::chrono::milliseconds(2000)))
        << "never drained under a full disable";
}

TEST_F(InputConnectionTest, ARefreshRunsTheConnectionChangeItIsHandedAndReportsTheSettledConnection) {
    std::mutex mutex;
    std::vector<std::int64_t> settled;
    captureDevice->setInputConfigurationSettledListener([&](QMCaptureDevice&, std::int64_t connection) {
        std::lock_guard lock(mutex);
        settled.push_back(connection);
    });
    auto operation = captureDevice->admitConfigurationSDKOperation(); // holds the worker at its drain
    ASSERT_EQ(captureDevice->Notify(bmdPreferencesChanged, 0, 0), S_OK);
    EXPECT_TRUE(captureDevice->programOutSourceAuthorityHeld()) << "program out waits for the refreshed input";
    const auto mutation = request(bmdVideoConnectionHDMI);
    EXPECT_FALSE(mutation.ownsSDKRunner) << "the refresh carries it out";
    operation = {};
    captureDevice->waitForCaptureTransitionWorkerIdle();

    EXPECT_EQ(captureDevice->profileSnapshot().activeInputConnection, bmdVideoConnectionHDMI);
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(settled, std::vector<std::int64_t>{bmdVideoConnectionHDMI});
    }
    const auto reported = statuses();
    EXPECT_NE(std::find(reported.begin(), reported.end(), 2), reported.end())
        << "input configuration settled";
    EXPECT_TRUE(verified().empty()) << "a refresh's change is not announced";
}
