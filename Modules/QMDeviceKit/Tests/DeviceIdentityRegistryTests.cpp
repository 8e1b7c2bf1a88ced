#include <QMDeviceKit/DeviceIdentityRegistry.h>
#include <gtest/gtest.h>
#include <unordered_set>

using Receipt = DeviceIdentityRegistry::Receipt;

namespace {
constexpr std::string_view kUID = "BMD:pid1a:topo2:sub0";
constexpr std::string_view kOtherUID = "AJA:00ff12:ch1";
} // namespace

TEST(DeviceIdentityRegistry, GenerationsStartAtOneAndRepeatForAnUnchangedBinding) {
    DeviceIdentityRegistry registry;
    EXPECT_EQ(registry.trackedDeviceCount(), 0);

    const Receipt first = registry.issue(7, kUID);
    EXPECT_EQ(first, (Receipt{7, 1, std::string(kUID), std::nullopt}));
    const Receipt second = registry.issue(8, kOtherUID);
    EXPECT_EQ(second.generation, 2u);
    EXPECT_EQ(registry.issue(7, kUID), first);
    EXPECT_EQ(registry.trackedDeviceCount(), 2);

    const Receipt rebound = registry.issue(7, kOtherUID);
    EXPECT_EQ(rebound, (Receipt{7, 3, std::string(kOtherUID), std::nullopt}));
    EXPECT_FALSE(registry.isCurrent(first, kUID));
    EXPECT_EQ(registry.trackedDeviceCount(), 2);
}

TEST(DeviceIdentityRegistry, PlainIssueKeepsAnInstanceBoundWithTheSameIdentifier) {
    DeviceIdentityRegistry registry;
    const Receipt withInstance = registry.issue(7, kUID, 4);
    EXPECT_EQ(withInstance, (Receipt{7, 1, std::string(kUID), 4}));

    EXPECT_EQ(registry.issue(7, kUID), withInstance);

    const Receipt otherIdentifier = registry.issue(7, kOtherUID);
    EXPECT_EQ(otherIdentifier, (Receipt{7, 2, std::string(kOtherUID), std::nullopt}));
}

TEST(DeviceIdentityRegistry, InstanceIssueRebindsUnlessIdentifierAndInstanceBothMatch) {
    DeviceIdentityRegistry registry;
    const Receipt plain = registry.issue(7, kUID);
    const Receipt withInstance = registry.issue(7, kUID, 4);
    EXPECT_EQ(withInstance, (Receipt{7, 2, std::string(kUID), 4}))
        << "an entry without an instance is rebound";
    EXPECT_FALSE(registry.isCurrent(plain, kUID));

    EXPECT_EQ(registry.issue(7, kUID, 4), withInstance);
    EXPECT_EQ(registry.issue(7, kUID, 5), (Receipt{7, 3, std::string(kUID), 5}));
    EXPECT_EQ(registry.issue(7, kOtherUID, 5), (Receipt{7, 4, std::string(kOtherUID), 5}));
}

TEST(DeviceIdentityRegistryDeathTest, InstanceGenerationZeroStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            DeviceIdentityRegistry registry;
            registry.issue(7, kUID, 0);
        },
        "bridge instance generation must be at least 1");
}

TEST(DeviceIdentityRegistry, CurrencyComparesGenerationAndIdentifiersButNotTheInstance) {
    DeviceIdentityRegistry registry;
    const Receipt receipt = registry.issue(7, kUID, 4);

    EXPECT_TRUE(registry.isCurrent(receipt, kUID));
    EXPECT_TRUE(registry.isCurrent(1, 7, kUID));
    EXPECT_FALSE(registry.isCurrent(receipt, kOtherUID));
    EXPECT_FALSE(registry.isCurrent(2, 7, kUID));
    EXPECT_FALSE(registry.isCurrent(1, 8, kUID));

    Receipt otherInstance = receipt;
    otherInstance.bridgeInstanceGeneration = 9;
    EXPECT_TRUE(registry.isCurrent(otherInstance, kUID));
    otherInstance.bridgeInstanceGeneration = std::nullopt;
    EXPECT_TRUE(registry.isCurrent(otherInstance, kUID));

    // The entry still has the receipt's generation, but the receipt itself names another identifier.
    Receipt forged = receipt;
    forged.deviceUID = std::string(kOtherUID);
    EXPECT_FALSE(registry.isCurrent(forged, kUID));
    EXPECT_FALSE(registry.isCurrent(forged, kOtherUID));
}

TEST(DeviceIdentityRegistry, CurrentReceiptNeedsAMatchingPresentInstanceAndChangesNothing) {
    DeviceIdentityRegistry registry;
    const Receipt plain = registry.issue(7, kUID);
    EXPECT_EQ(registry.currentReceipt(7, kUID, 1), std::nullopt) << "entry without an instance";

    const Receipt withInstance = registry.issue(7, kUID, 4);
    EXPECT_EQ(registry.currentReceipt(7, kUID, 4), withInstance);
    EXPECT_EQ(registry.currentReceipt(7, kUID, 0), std::nullopt);
    EXPECT_EQ(registry.currentReceipt(7, kUID, 5), std::nullopt);
    EXPECT_EQ(registry.currentReceipt(7, kOtherUID, 4), std::nullopt);
    EXPECT_EQ(registry.currentReceipt(8, kUID, 4), std::nullopt);
    EXPECT_EQ(registry.issue(9, kUID).generation, 3u) << "lookups hand out no generation";
    EXPECT_NE(plain, withInstance);
}

TEST(DeviceIdentityRegistry, RetiringAReceiptNeedsItToBeExactlyCurrent) {
    DeviceIdentityRegistry registry;
    const Receipt stale = registry.issue(7, kUID);
    const Receipt current = registry.issue(7, kUID, 4);

    EXPECT_FALSE(registry.retire(stale));
    EXPECT_TRUE(registry.isCurrent(current, kUID)) << "the newer binding stays";

    Receipt otherInstance = current;
    otherInstance.bridgeInstanceGeneration = 5;
    EXPECT_FALSE(registry.retire(otherInstance));
    otherInstance.bridgeInstanceGeneration = std::nullopt;
    EXPECT_FALSE(registry.retire(otherInstance));

    EXPECT_TRUE(registry.retire(current));
    EXPECT_EQ(registry.trackedDeviceCount(), 0);
    EXPECT_FALSE(registry.retire(current)) << "already gone";
}

TEST(DeviceIdentityRegistry, RetiringARuntimeIDRemovesWhateverItHolds) {
    DeviceIdentityRegistry registry;
    const Receipt receipt = registry.issue(7, kUID, 4);
    registry.issue(8, kOtherUID);
    registry.retire(std::int64_t{7});
    EXPECT_FALSE(registry.isCurrent(receipt, kUID));
    EXPECT_EQ(registry.trackedDeviceCount(), 1);
    registry.retire(std::int64_t{7});
    EXPECT_EQ(registry.trackedDeviceCount(), 1);
}

TEST(DeviceIdentityRegistry, RotationMovesToANewGenerationKeepingTheRest) {
    DeviceIdentityRegistry registry;
    const Receipt receipt = registry.issue(7, kUID, 4);
    const std::optional<Receipt> rotated = registry.rotateLifecyclePreservingBridgeInstance(receipt);
    ASSERT_TRUE(rotated.has_value());
    EXPECT_GT(rotated->generation, receipt.generation);
    EXPECT_EQ(rotated->sourceID, receipt.sourceID);
    EXPECT_EQ(rotated->deviceUID, receipt.deviceUID);
    EXPECT_EQ(rotated->bridgeInstanceGeneration, receipt.bridgeInstanceGeneration);
    EXPECT_FALSE(registry.isCurrent(receipt, kUID));
    EXPECT_TRUE(registry.isCurrent(*rotated, kUID));

    EXPECT_EQ(registry.rotateLifecyclePreservingBridgeInstance(receipt), std::nullopt) << "stale receipt";
    EXPECT_TRUE(registry.isCurrent(*rotated, kUID)) << "a refused rotation changes nothing";

    const Receipt plain = registry.issue(8, kOtherUID);
    const std::optional<Receipt> plainRotated = registry.rotateLifecyclePreservingBridgeInstance(plain);
    ASSERT_TRUE(plainRotated.has_value());
    EXPECT_EQ(plainRotated->bridgeInstanceGeneration, std::nullopt);
}

TEST(DeviceIdentityRegistry, ResetForgetsBindingsButNeverReusesGenerations) {
    DeviceIdentityRegistry registry;
    const Receipt first = registry.issue(7, kUID);
    registry.issue(8, kOtherUID);
    registry.reset();
    EXPECT_EQ(registry.trackedDeviceCount(), 0);
    EXPECT_FALSE(registry.isCurrent(first, kUID));

    const Receipt again = registry.issue(7, kUID);
    EXPECT_EQ(again.generation, 3u);
    EXPECT_FALSE(registry.isCurrent(first, kUID)) << "a receipt from before the reset stays stale";
    EXPECT_FALSE(registry.retire(first));
}

TEST(DeviceIdentityRegistry, CopiesAreIndependentValues) {
    DeviceIdentityRegistry registry;
    const Receipt receipt = registry.issue(7, kUID);
    DeviceIdentityRegistry copy = registry;
    EXPECT_TRUE(copy.retire(receipt));
    EXPECT_TRUE(registry.isCurrent(receipt, kUID));
    EXPECT_EQ(copy.issue(9, kUID).generation, 2u);
    EXPECT_EQ(registry.issue(9, kUID).generation, 2u);
}

TEST(DeviceIdentityRegistry, ReceiptsCompareAndHashOverAllFields) {
    const Receipt base{7, 1, std::string(kUID), 4};
    Receipt noInstance = base;
    noInstance.bridgeInstanceGeneration = std::nullopt;
    Receipt instanceZero = base;
    instanceZero.bridgeInstanceGeneration = 0;
    Receipt otherGeneration = base;
    otherGeneration.generation = 2;
    Receipt otherSource = base;
    otherSource.sourceID = 8;

    EXPECT_EQ(base, (Receipt{7, 1, std::string(kUID), 4}));
    EXPECT_EQ(std::hash<Receipt>{}(base), std::hash<Receipt>{}(Receipt{7, 1, std::string(kUID), 4}));
    EXPECT_NE(base, noInstance);
    EXPECT_NE(noInstance, instanceZero) << "absent equals only absent";
    EXPECT_NE(base, otherGeneration);
    EXPECT_NE(base, otherSource);

    const std::unordered_set<Receipt> set{base, noInstance, instanceZero, otherGeneration, otherSource, base};
    EXPECT_EQ(set.size(), 5u);
}
