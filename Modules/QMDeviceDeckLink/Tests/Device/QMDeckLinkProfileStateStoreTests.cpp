#include "Device/DeckLinkDeviceTestSupport.h"

#include <QMDeviceDeckLink/Device/QMDeckLinkProfileStateStore.h>
#include <gtest/gtest.h>

using namespace decklink_test;
using Store = QMDeckLinkProfileStateStore;
using Settlement = Store::RefreshSettlement;
using RequestStatus = Store::ConnectionRequestStatus;

// Stands in for capture start, which makes connection requests and input-mode sessions.
class QMDeckLinkProfileStateStoreTestAccess {
public:
    static void request(Store& store, std::int64_t connection) {
        std::lock_guard lock(store.mutex_);
        ++store.token_.requestGeneration;
        store.requestedConnection_ = connection;
        store.requestPending_ = true;
    }
    static void finishRunner(Store& store, std::int64_t connection) {
        std::lock_guard lock(store.mutex_);
        store.sdkRunnerActive_ = false;
        store.published_.activeInputConnection = connection;
        ++store.token_.sequence;
    }
    static bool requestPending(const Store& store) {
        std::lock_guard lock(store.mutex_);
        return store.requestPending_;
    }
};
using Access = QMDeckLinkProfileStateStoreTestAccess;

namespace {

constexpr std::int64_t kSDI = 1;
constexpr std::int64_t kHDMI = 2;
constexpr std::int64_t kOptical = 4;

// A store with a published, available profile offering SDI and HDMI with SDI active.
void publishSDIAndHDMI(Store& store, std::int64_t active = kSDI) {
    QMDeckLinkProfileSnapshot snapshot;
    snapshot.supportedInputConnections = kSDI | kHDMI;
    snapshot.activeInputConnection = active;
    ASSERT_TRUE(store.publishProfileIfCurrent(snapshot, store.mutationToken()));
}

} // namespace

TEST(QMDeckLinkProfileStateStore, ASnapshotStartsWithTheDocumentedDefaults) {
    Store store;
    const QMDeckLinkProfileSnapshot snapshot = store.snapshot();
    EXPECT_FALSE(snapshot.published());
    EXPECT_TRUE(snapshot.available);
    EXPECT_EQ(snapshot.hancInputUserDataWordsLimit, -2);
    EXPECT_EQ(snapshot.capture1080pAsPsF, 3);
    EXPECT_EQ(snapshot.colorspaceMetadata, QMDeckLinkCapabilityState::failed);
    EXPECT_EQ(snapshot.hdrMetadata, QMDeckLinkCapabilityState::failed);
    EXPECT_EQ(snapshot.psfDetection, QMDeckLinkCapabilityState::failed);
    EXPECT_STREQ(snapshot.programOutputStage, "");
    store.setProgramOutputStage("program out open");
    EXPECT_STREQ(store.snapshot().programOutputStage, "program out open") << "read live";
}

TEST(QMDeckLinkProfileStateStore, ConnectionExactnessTable) {
    struct Case {
        const char* name;
        std::int64_t supported;
        std::int64_t active;
        bool available;
        bool exact;
    };
    const Case cases[] = {
        {"one supported bit", kSDI | kHDMI, kHDMI, true, true},
        {"unknown (0)", kSDI | kHDMI, 0, true, false},
        {"negative", kSDI | kHDMI, -1, true, false},
        {"two bits", kSDI | kHDMI, kSDI | kHDMI, true, false},
        {"bit outside the supported set", kSDI | kHDMI, kOptical, true, false},
        {"profile not available", kSDI | kHDMI, kSDI, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMDeckLinkProfileSnapshot snapshot;
        snapshot.supportedInputConnections = c.supported;
        snapshot.activeInputConnection = c.active;
        snapshot.available = c.available;
        EXPECT_EQ(QMDeckLinkActiveVideoInputConnectionIsExact(snapshot), c.exact);
    }
}

TEST(QMDeckLinkProfileStateStore, ARefreshClearsTheActiveConnectionAndSettlesWhenNothingIsRequested) {
    Store store;
    publishSDIAndHDMI(store);
    const auto before = store.snapshotWithMutationToken();
    const auto claim = store.beginInputConfigurationRefresh();
    ASSERT_TRUE(claim.active());
    const auto during = store.snapshotWithMutationToken();
    EXPECT_EQ(during.snapshot.activeInputConnection, 0) << "unknown until re-read";
    EXPECT_GT(during.snapshot.revision, before.snapshot.revision);
    EXPECT_GT(during.token.sequence, before.token.sequence);
    EXPECT_GT(during.token.requestGeneration, before.token.requestGeneration);
    EXPECT_EQ(during.token.epoch, before.token.epoch);
    EXPECT_FALSE(store.isProfileTransitionCurrent(during.token)) << "a refresh is active";

    Store::ActiveVideoInputConnectionMutation mutation;
    std::int64_t settled = -1;
    EXPECT_EQ(store.settleOrClaimInputConfigurationRefresh(claim, mutation, &settled), Settlement::notSettled)
        << "the active connection is not known yet";

    QMDeckLinkProfileSnapshot reread = during.snapshot;
    reread.activeInputConnection = kHDMI;
    ASSERT_TRUE(store.publishProfileForInputConfigurationRefreshIfCurrent(reread, claim));
    EXPECT_EQ(store.snapshot().activeInputConnection, kHDMI) << "a refresh publishes the re-read connection";
    EXPECT_EQ(store.settleOrClaimInputConfigurationRefresh(claim, mutation, &settled), Settlement::settled);
    EXPECT_EQ(settled, kHDMI);
    EXPECT_FALSE(store.isInputConfigurationRefreshCurrent(claim)) << "the refresh ended";
    EXPECT_TRUE(store.isProfileTransitionCurrent(store.mutationToken()));
}

TEST(QMDeckLinkProfileStateStore, TwoRefreshesInARowLeaveOnlyTheNewerClaimCurrent) {
    Store store;
    publishSDIAndHDMI(store);
    const auto first = store.beginInputConfigurationRefresh();
    const auto second = store.beginInputConfigurationRefresh();
    EXPECT_EQ(first.refreshID, second.refreshID) << "the refresh id stays";
    EXPECT_NE(first.refreshSequence, second.refreshSequence);
    EXPECT_FALSE(store.isInputConfigurationRefreshCurrent(first));
    EXPECT_TRUE(store.isInputConfigurationRefreshCurrent(second));

    QMDeckLinkProfileSnapshot reread = store.snapshot();
    reread.activeInputConnection = kSDI;
    EXPECT_FALSE(store.publishProfileForInputConfigurationRefreshIfCurrent(reread, first));
    EXPECT_FALSE(store.failInputConfigurationRefreshIfCurrent(first));
    Store::ActiveVideoInputConnectionMutation mutation;
    EXPECT_EQ(store.settleOrClaimInputConfigurationRefresh(first, mutation, nullptr), Settlement::notSettled);
    EXPECT_TRUE(store.publishProfileForInputConfigurationRefreshIfCurrent(reread, second));
    EXPECT_EQ(store.settleOrClaimInputConfigurationRefresh(second, mutation, nullptr), Settlement::settled);
}

TEST(QMDeckLinkProfileStateStore, AProfileTransitionDuringARefreshMakesClaimAndOlderTokensStale) {
    Store store;
    publishSDIAndHDMI(store);
    const auto older = store.mutationToken();
    const auto claim = store.beginInputConfigurationRefresh();
    store.markUnavailable();
    EXPECT_FALSE(store.isInputConfigurationRefreshCurrent(claim));
    EXPECT_FALSE(store.failInputConfigurationRefreshIfCurrent(claim));
    EXPECT_FALSE(store.isProfileTransitionCurrent(older));
    EXPECT_FALSE(store.publishProfileIfCurrent(store.snapshot(), older));
    EXPECT_FALSE(store.beginInputConfigurationRefresh().active()) << "an unavailable store starts no refresh";
    EXPECT_FALSE(store.snapshot().available);
    EXPECT_TRUE(store.isProfileTransitionCurrent(store.mutationToken())) << "the refresh is gone";
}

TEST(QMDeckLinkProfileStateStore, AFailedRefreshLeavesTheConnectionUnknownAndMovesTheSequence) {
    Store store;
    publishSDIAndHDMI(store);
    const auto claim = store.beginInputConfigurationRefresh();
    QMDeckLinkProfileSnapshot reread = store.snapshot();
    reread.activeInputConnection = kSDI;
    ASSERT_TRUE(store.publishProfileForInputConfigurationRefreshIfCurrent(reread, claim));
    const auto before = store.mutationToken();
    EXPECT_TRUE(store.failInputConfigurationRefreshIfCurrent(claim));
    EXPECT_FALSE(store.failInputConfigurationRefreshIfCurrent(claim)) << "once";
    EXPECT_EQ(store.snapshot().activeInputConnection, 0);
    EXPECT_GT(store.mutationToken().sequence, before.sequence);
}

TEST(QMDeckLinkProfileStateStore, APublicationWithATokenOlderThanAConnectionChangeKeepsTheNewerConnection) {
    Store store;
    publishSDIAndHDMI(store);
    const auto token = store.mutationToken();
    Access::request(store, kHDMI);
    Store::ActiveVideoInputConnectionMutation mutation;
    ASSERT_TRUE(store.claimPendingActiveVideoInputConnectionMutation(mutation));
    Access::finishRunner(store, kHDMI);

    QMDeckLinkProfileSnapshot reread = store.snapshot();
    reread.activeInputConnection = kSDI; // read before the change landed
    reread.maximumAudioChannels = 16;
    ASSERT_TRUE(store.publishProfileIfCurrent(reread, token));
    EXPECT_EQ(store.snapshot().activeInputConnection, kHDMI);
    EXPECT_EQ(store.snapshot().maximumAudioChannels, 16) << "the other facts are published";
}

TEST(QMDeckLinkProfileStateStore, ClaimingAPendingRequestTable) {
    struct Case {
        const char* name;
        std::int64_t requested;
        bool refreshActive;
        bool claimed;
        bool pendingAfter;
    };
    const Case cases[] = {
        {"a supported, different connection", kHDMI, false, true, true},
        {"the active connection already", kSDI, false, false, true},
        {"no longer supported: dropped", kOptical, false, false, false},
        {"two connections at once: dropped", kSDI | kHDMI, false, false, false},
        {"a refresh is active", kHDMI, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store store;
        publishSDIAndHDMI(store);
        if (c.refreshActive) {
            store.beginInputConfigurationRefresh();
        }
        Access::request(store, c.requested);
        Store::ActiveVideoInputConnectionMutation mutation;
        EXPECT_EQ(store.claimPendingActiveVideoInputConnectionMutation(mutation), c.claimed);
        EXPECT_EQ(Access::requestPending(store), c.pendingAfter);
        if (c.claimed) {
            EXPECT_TRUE(mutation.ownsSDKRunner);
            EXPECT_NE(mutation.sdkRunnerID, 0u);
            EXPECT_EQ(mutation.previousConnection, kSDI);
            EXPECT_EQ(mutation.requestedConnection, c.requested);
            Store::ActiveVideoInputConnectionMutation second;
            EXPECT_FALSE(store.claimPendingActiveVideoInputConnectionMutation(second)) << "one runner";
        }
    }
}

TEST(QMDeckLinkProfileStateStore, ARefreshHandsOverAPendingRequestBeforeItSettles) {
    Store store;
    publishSDIAndHDMI(store);
    const auto claim = store.beginInputConfigurationRefresh();
    Access::request(store, kHDMI); // a request arriving during the refresh
    QMDeckLinkProfileSnapshot reread = store.snapshot();
    reread.activeInputConnection = kSDI;
    ASSERT_TRUE(store.publishProfileForInputConfigurationRefreshIfCurrent(reread, claim));
    Store::ActiveVideoInputConnectionMutation mutation;
    std::int64_t settled = 0;
    ASSERT_EQ(store.settleOrClaimInputConfigurationRefresh(claim, mutation, &settled),
              Settlement::mutationClaimed);
    EXPECT_EQ(mutation.requestedConnection, kHDMI);
    EXPECT_EQ(store.settleOrClaimInputConfigurationRefresh(claim, mutation, &settled), Settlement::notSettled)
        << "the runner is active";
    EXPECT_EQ(store.activeVideoInputConnectionRequestStatus(mutation), RequestStatus::inProgress);
    Access::finishRunner(store, kHDMI);
    EXPECT_EQ(store.settleOrClaimInputConfigurationRefresh(claim, mutation, &settled), Settlement::settled);
    EXPECT_EQ(settled, kHDMI);
}

TEST(QMDeckLinkProfileStateStore, RequestStatusTable) {
    Store store;
    publishSDIAndHDMI(store);
    Access::request(store, kHDMI);
    Store::ActiveVideoInputConnectionMutation mutation;
    ASSERT_TRUE(store.claimPendingActiveVideoInputConnectionMutation(mutation));
    EXPECT_EQ(store.activeVideoInputConnectionRequestStatus(mutation), RequestStatus::inProgress);
    Access::finishRunner(store, kHDMI);
    EXPECT_EQ(store.activeVideoInputConnectionRequestStatus(mutation), RequestStatus::settled);

    auto invalidated = mutation;
    invalidated.activeConnectionInvalidated = true;
    EXPECT_EQ(store.activeVideoInputConnectionRequestStatus(invalidated), RequestStatus::stale);
    auto notApplied = mutation;
    notApplied.requestedConnection = kSDI;
    EXPECT_EQ(store.activeVideoInputConnectionRequestStatus(notApplied), RequestStatus::notApplied);
    Access::request(store, kSDI); // a newer request generation
    EXPECT_EQ(store.activeVideoInputConnectionRequestStatus(mutation), RequestStatus::stale);
    store.markUnavailable();
    EXPECT_EQ(store.activeVideoInputConnectionRequestStatus(mutation), RequestStatus::stale);
}

TEST(QMDeckLinkProfileStateStore, RebindingMovesTheCardsRegistryEntry) {
    int cardA = 0;
    int cardB = 0;
    auto* a = reinterpret_cast<IDeckLink*>(&cardA);
    auto* b = reinterpret_cast<IDeckLink*>(&cardB);
    Store first;
    first.setProgramOutputStage("first");
    first.bindOutputAdmissionDevice(a);
    first.bindOutputAdmissionDevice(b);
    EXPECT_FALSE(Store::outputAdmissionSnapshot(a)) << "no entry is left for A";
    ASSERT_TRUE(Store::outputAdmissionSnapshot(b));
    {
        Store second;
        second.setProgramOutputStage("second");
        second.bindOutputAdmissionDevice(b);
        EXPECT_STREQ(Store::outputAdmissionSnapshot(b)->snapshot.programOutputStage, "second");
        first.bindOutputAdmissionDevice(nullptr);
        EXPECT_TRUE(Store::outputAdmissionSnapshot(b)) << "the first store erases only its own entry";
    }
    EXPECT_FALSE(Store::outputAdmissionSnapshot(b)) << "destroying the bound store removes its entry";
}

class QMDeckLinkOutputAdmissionTest : public DeckLinkDeviceTest {};

TEST_F(QMDeckLinkOutputAdmissionTest, ACardWithoutABoundStoreIsReadDirectlyAndCountedAsAMiss) {
    struct Case {
        const char* name;
        const char* scenario;
        bool duplexKnown;
        bool available;
    };
    const Case cases[] = {
        {"full duplex", R"({"clock": "virtual", "cards": [{}]})", true, true},
        {"inactive profile", R"({"clock": "virtual", "cards": [{"duplex": "dxin"}]})", true, false},
        {"duplex not implemented",
         R"({"clock": "virtual", "cards": [{"notImplementedAttributes": ["dupx"]}]})", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadScenario(c.scenario);
        auto deckLink = device();
        const std::uint64_t missesBefore = QMDeckLinkOutputAdmission::registryMissCount();
        const QMDeckLinkOutputAdmission admission = QMDeckLinkOutputAdmission::read(deckLink.get());
        EXPECT_FALSE(admission.fromProfileStore);
        EXPECT_EQ(admission.duplexKnown, c.duplexKnown);
        EXPECT_EQ(admission.available, c.available);
        EXPECT_EQ(QMDeckLinkOutputAdmission::registryMissCount(), missesBefore + 1);

        Store store;
        QMDeckLinkProfileSnapshot published;
        published.duplexMode = bmdDuplexHalf;
        published.duplexKnown = true;
        ASSERT_TRUE(store.publishProfileIfCurrent(published, store.mutationToken()));
        store.bindOutputAdmissionDevice(deckLink.get());
        const QMDeckLinkOutputAdmission bound = QMDeckLinkOutputAdmission::read(deckLink.get());
        EXPECT_TRUE(bound.fromProfileStore);
        EXPECT_EQ(bound.duplexMode, bmdDuplexHalf) << "the store's snapshot, not the card";
        EXPECT_EQ(QMDeckLinkOutputAdmission::registryMissCount(), missesBefore + 1) << "no miss";
    }
}
