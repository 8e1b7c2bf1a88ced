#include "Device/DeckLinkDeviceTestSupport.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMDeviceDeckLink/Device/QMDeckLinkDeviceID.h>
#include <QMThreadKit/QMThreadRole.h>

using namespace decklink_test;

namespace {

struct VendorIDCase {
    std::int64_t vendorID;
    std::int64_t deviceID;
};

// A card's scenario with the identifiers of one row ("" leaves the key out; "fails" makes its read fail).
std::string cardWithIdentifiers(const std::string& persistent, const std::string& topological) {
    std::string card = "{";
    std::string failing;
    const auto add = [&](const char* key, const char* code, const std::string& value) {
        if (value == "fails") {
            failing += std::string(failing.empty() ? "" : ", ") + "\"" + code + "\"";
        } else if (!value.empty()) {
            card += std::string(card.size() > 1 ? ", " : "") + "\"" + key + "\": \"" + value + "\"";
        }
    };
    add("persistentID", "peid", persistent);
    add("topologicalID", "toid", topological);
    if (!failing.empty()) {
        card += std::string(card.size() > 1 ? ", " : "") + "\"notImplementedAttributes\": [" + failing + "]";
    }
    return R"({"clock": "virtual", "cards": [)" + card + "}]}";
}

} // namespace

TEST(QMDeckLinkDeviceID, VendorIdentifiersKeepTheirLowSixtyBitsAndZeroBecomesOne) {
    const VendorIDCase cases[] = {
        {0x5A000001, 0x5A000001},
        {0, 1},
        {0x1000000000000000, 1},
        {0x0FFFFFFFFFFFFFFF, 0x0FFFFFFFFFFFFFFF},
        {static_cast<std::int64_t>(0xF234567890ABCDEFull), 0x0234567890ABCDEF},
        {-1, 0x0FFFFFFFFFFFFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QMRuntimeDeckLinkIDFromVendor(c.vendorID), c.deviceID) << std::hex << c.vendorID;
    }
}

class QMCaptureDeviceTest : public DeckLinkDeviceTest {};

TEST_F(QMCaptureDeviceTest, DeviceIDComesFromThePersistentThenTheTopologicalIdentifier) {
    struct Case {
        const char* name;
        std::string persistent;
        std::string topological;
        std::int64_t deviceID;
    };
    const Case cases[] = {
        {"persistent read", "0x5A000001", "0x100", 0x5A000001},
        {"persistent 0 is taken and made 1", "0", "0x100", 1},
        {"only the top nibble set", "0x1000000000000000", "0x100", 1},
        {"masked to 60 bits", "0xF234567890ABCDEF", "0x100", 0x0234567890ABCDEF},
        {"persistent fails: topological", "fails", "0x2345", 0x2345},
        {"persistent fails: topological 0 made 1", "fails", "0", 1},
        {"both fail", "fails", "fails", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadScenario(cardWithIdentifiers(c.persistent, c.topological));
        auto deckLink = device();
        ASSERT_TRUE(deckLink);
        EXPECT_EQ(QMDeckLinkDeviceIDOf(deckLink.get()), c.deviceID);
        auto captureDevice = make_com_ptr<QMCaptureDevice>(deckLink);
        ASSERT_TRUE(captureDevice);
        EXPECT_EQ(captureDevice->getDeviceID(), c.deviceID);
    }
}

TEST_F(QMCaptureDeviceTest, ACardWithoutAttributesGivesIDZeroAndNoWriterOrProgramOutQueues) {
    com_ptr<IDeckLink> none;
    auto empty = make_com_ptr<QMCaptureDevice>(none);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getDeviceID(), 0);
    EXPECT_TRUE(empty->displayName().empty());
    EXPECT_FALSE(empty->writerQueue());
    EXPECT_FALSE(empty->programOutProcessedQueue());
    EXPECT_FALSE(empty->referenceStatusQueue());
    EXPECT_FALSE(empty->init(0x0F030000));
    EXPECT_FALSE(empty->canCapture());

    auto scripted = com_ptr<IDeckLink>::adopt(new ScriptedDevice());
    auto withoutAttributes = make_com_ptr<QMCaptureDevice>(scripted);
    EXPECT_EQ(withoutAttributes->getDeviceID(), 0);
    EXPECT_FALSE(withoutAttributes->writerQueue());
}

TEST_F(QMCaptureDeviceTest, ConstructionNamesTheDeviceAndMakesItsQueues) {
    loadScenario(
        R"({"clock": "virtual", "cards": [{"displayName": "A camera", "persistentID": "0x5A000001"}]})");
    auto deckLink = device();
    auto captureDevice = make_com_ptr<QMCaptureDevice>(deckLink);
    EXPECT_EQ(captureDevice->displayName(), "A camera");
    EXPECT_EQ(captureDevice->backingDeckLink(), deckLink.get());
    EXPECT_EQ(captureDevice->getDeviceIOState(), QMDeviceIOState::idle);

    const auto writer = captureDevice->writerQueue();
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->label().substr(writer->label().find_last_of('.')), ".filewriter");
    EXPECT_TRUE(QMThreadQueueMatchesRole(*writer, QMThreadRoleRecordingWriter));
    EXPECT_EQ(writer->getSpecific(&kQMFileWriterQueueSpecificKey), &kQMFileWriterQueueSpecificKey);
    captureDevice->ensureRecordingWriterQueue();
    EXPECT_TRUE(*captureDevice->writerQueue() == *writer) << "made once";

    const auto endsWith = [](const std::string& text, const std::string& suffix) {
        return text.size() > suffix.size() &&
               text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    EXPECT_TRUE(endsWith(captureDevice->recordingPlateQueue().label(), ".decklink.recording-plate"));
    EXPECT_TRUE(QMThreadQueueMatchesRole(captureDevice->recordingPlateQueue(), QMThreadRoleRecordingWriter));
    ASSERT_TRUE(captureDevice->programOutProcessedQueue());
    EXPECT_TRUE(endsWith(captureDevice->programOutProcessedQueue()->label(), ".programout.processed"));
    EXPECT_TRUE(
        QMThreadQueueMatchesRole(*captureDevice->programOutProcessedQueue(), QMThreadRoleLiveProcessing));
    ASSERT_TRUE(captureDevice->programOutReopenQueue());
    EXPECT_TRUE(endsWith(captureDevice->programOutReopenQueue()->label(), ".programout.reopen"));
    ASSERT_TRUE(captureDevice->programOutGradeQueue());
    EXPECT_TRUE(endsWith(captureDevice->programOutGradeQueue()->label(), ".programout.grade"));
    ASSERT_TRUE(captureDevice->referenceStatusQueue());
    EXPECT_TRUE(endsWith(captureDevice->referenceStatusQueue()->label(), ".decklink.reference-status"));
    EXPECT_TRUE(QMThreadQueueMatchesRole(*captureDevice->referenceStatusQueue(), QMThreadRoleBackground));
    // The application identifier is written in lower case in the device's own queue labels.
    const std::string plate = captureDevice->recordingPlateQueue().label();
    EXPECT_EQ(plate, [&] {
        std::string lower = plate;
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return lower;
    }());
}

TEST_F(QMCaptureDeviceTest, AllThreeFacesShareOneReferenceCount) {
    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    auto deckLink = device();
    auto captureDevice = make_com_ptr<QMCaptureDevice>(deckLink);
    QMCaptureDevice* object = captureDevice.get();

    void* face = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IDeckLinkNotificationCallback, &face), S_OK);
    auto* notification = static_cast<IDeckLinkNotificationCallback*>(face);
    EXPECT_EQ(notification, static_cast<IDeckLinkNotificationCallback*>(object));
    EXPECT_EQ(notification->AddRef(), 3u);

    EXPECT_EQ(notification->QueryInterface(IID_IDeckLinkProfileCallback, &face), S_OK);
    auto* profile = static_cast<IDeckLinkProfileCallback*>(face);
    EXPECT_EQ(profile, static_cast<IDeckLinkProfileCallback*>(object));
    EXPECT_EQ(profile->QueryInterface(IID_IUnknown, &face), S_OK);
    EXPECT_EQ(face, static_cast<void*>(static_cast<IDeckLinkInputCallback*>(object)));
    EXPECT_EQ(profile->QueryInterface(IID_IDeckLinkInputCallback, &face), S_OK);
    EXPECT_EQ(face, static_cast<void*>(static_cast<IDeckLinkInputCallback*>(object)));
    EXPECT_EQ(object->AddRef(), 7u);
    for (ULONG expected = 6; expected >= 1; --expected) {
        EXPECT_EQ(profile->Release(), expected);
    }

    face = &face;
    EXPECT_EQ(object->QueryInterface(IID_IDeckLinkInputCallback_v14_2_1, &face), E_NOINTERFACE);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(object->QueryInterface(IID_IDeckLinkInput, nullptr), E_POINTER);
}

TEST_F(QMCaptureDeviceTest, InputCallbacksAnswerSOKAndDoNothingYet) {
    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    auto deckLink = device();
    auto captureDevice = make_com_ptr<QMCaptureDevice>(deckLink);
    EXPECT_EQ(captureDevice->VideoInputFormatChanged(bmdVideoInputDisplayModeChanged, nullptr, 0), S_OK);
    EXPECT_EQ(captureDevice->VideoInputFrameArrived(nullptr, nullptr), S_OK);
}

TEST_F(QMCaptureDeviceTest, InitAcquiresTheCardAndAnswersWhetherItCanCapture) {
    struct Case {
        const char* name;
        const char* scenario;
        std::int64_t version;
        bool initialised;
        bool canCapture;
    };
    const Case cases[] = {
        {"current card without a profile manager",
         R"({"clock": "virtual", "cards": [{"profiles": ["1dfd"]}]})", 0x0F030000, true, true},
        {"playback-only card", R"({"clock": "virtual", "cards": [{"capture": false}]})", 0x0F030000, true,
         false},
        {"14.2.1 card through the adapters",
         R"({"clock": "virtual", "interfaceSet": "14.2.1", "cards": [{}]})", 0x0E020100, true, true},
        {"14.2.1 card on a version the adapters do not serve",
         R"({"clock": "virtual", "interfaceSet": "14.2.1", "cards": [{}]})", 0x0F030000, false, false},
        {"card with profiles: the profile callback is installed",
         R"({"clock": "virtual", "cards": [{"profiles": ["1dfd", "1dhd"]}]})", 0x0F030000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadScenario(c.scenario);
        auto deckLink = device();
        auto captureDevice = make_com_ptr<QMCaptureDevice>(deckLink);
        EXPECT_EQ(captureDevice->init(c.version), c.initialised);
        EXPECT_EQ(captureDevice->canCapture(), c.canCapture);
        if (c.initialised) {
            EXPECT_TRUE(captureDevice->profileSnapshot().published());
            EXPECT_FALSE(captureDevice->getDeviceUID().empty());
        }
        captureDevice->disable();
        EXPECT_TRUE(captureDevice->finalizeRetiredCaptureCleanup());
    }
}

TEST_F(QMCaptureDeviceTest, LastReleaseIsBlockedWhileHardwareCleanupIsPending) {
    // Not initialised: no profile callback and no notification subscription, so the runtime holds no
    // reference of the device.
    loadScenario(R"({"clock": "virtual", "cards": [{"profiles": ["1dfd"]}]})");
    auto deckLink = device();
    auto captureDevice = make_com_ptr<QMCaptureDevice>(deckLink);
    ASSERT_TRUE(QMDeckLinkProfileStateStore::outputAdmissionSnapshot(deckLink.get()));

    // A configuration SDK operation is in flight: the hardware's release cannot be proven.
    auto operation = captureDevice->admitConfigurationSDKOperation();
    ASSERT_TRUE(operation);
    QMCaptureDevice* kept = captureDevice.detach();
    testing::internal::CaptureStderr();
    EXPECT_EQ(kept->Release(), 1u);
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("[QMDeckLink] final Release blocked by pending hardware cleanup"),
              std::string::npos)
        << console;
    EXPECT_TRUE(kept->fullDisableRequested());
    EXPECT_FALSE(kept->admitConfigurationSDKOperation()) << "a full disable admits no new operation";
    EXPECT_TRUE(QMDeckLinkProfileStateStore::outputAdmissionSnapshot(deckLink.get()))
        << "the device is alive";
    EXPECT_FALSE(kept->finalizeRetiredCaptureCleanup());

    // The owner of retired devices finishes it once the operation has ended.
    operation = {};
    EXPECT_TRUE(kept->finalizeRetiredCaptureCleanup());
    EXPECT_TRUE(kept->hardwareCleanupFinalized());
    EXPECT_TRUE(kept->finalizeRetiredCaptureCleanup()) << "at once when already finalised";
    EXPECT_EQ(kept->Release(), 0u);
    EXPECT_FALSE(QMDeckLinkProfileStateStore::outputAdmissionSnapshot(deckLink.get()))
        << "the device is gone";
}

TEST_F(QMCaptureDeviceTest, LastReleaseWithNothingPendingDeletesAtOnce) {
    loadScenario(R"({"clock": "virtual", "cards": [{"profiles": ["1dfd", "1dhd"]}]})");
    auto deckLink = device();
    {
        auto captureDevice = make_com_ptr<QMCaptureDevice>(deckLink);
        ASSERT_TRUE(captureDevice->init(0x0F030000));
        // The runtime holds the installed profile callback: the owner's retirement removes it.
        captureDevice->disable();
        EXPECT_TRUE(captureDevice->finalizeRetiredCaptureCleanup());
    }
    EXPECT_FALSE(QMDeckLinkProfileStateStore::outputAdmissionSnapshot(deckLink.get()));
}

TEST_F(QMCaptureDeviceTest, PhysicalLossAdvancesTheGenerationWithoutBlocking) {
    loadScenario(R"({"clock": "virtual", "cards": [{}]})");
    auto deckLink = device();
    auto captureDevice = make_com_ptr<QMCaptureDevice>(deckLink);
    const std::uint64_t before = captureDevice->lifecycleGeneration();
    captureDevice->markPhysicalDeviceLost();
    EXPECT_TRUE(captureDevice->isPhysicallyLost());
    EXPECT_EQ(captureDevice->lifecycleGeneration(), before + 2);
}
