#include <QMDeviceKit/CaptureSourceViewIdentity.h>
#include <gtest/gtest.h>
#include <unordered_map>

using Receipt = DeviceIdentityRegistry::Receipt;

TEST(CaptureSourceViewIdentity, CasesAndPayloadsDecideEquality) {
    const Receipt receipt{7, 1, "BMD:pid1a:topo2:sub0", 4};
    Receipt otherInstance = receipt;
    otherInstance.bridgeInstanceGeneration = 5;

    const auto lifecycle = CaptureSourceViewIdentity::lifecycle(receipt);
    EXPECT_EQ(lifecycle, CaptureSourceViewIdentity::lifecycle(receipt));
    EXPECT_NE(lifecycle, CaptureSourceViewIdentity::lifecycle(otherInstance));
    EXPECT_NE(CaptureSourceViewIdentity::sessionRuntimeID(7), lifecycle);
    EXPECT_EQ(CaptureSourceViewIdentity::sessionRuntimeID(7), CaptureSourceViewIdentity::sessionRuntimeID(7));
    EXPECT_NE(CaptureSourceViewIdentity::sessionRuntimeID(7), CaptureSourceViewIdentity::sessionRuntimeID(8));

    EXPECT_TRUE(lifecycle.isLifecycle());
    EXPECT_EQ(lifecycle.lifecycleReceipt(), receipt);
    EXPECT_EQ(lifecycle.sessionRuntimeIDValue(), std::nullopt);
    const auto session = CaptureSourceViewIdentity::sessionRuntimeID(7);
    EXPECT_FALSE(session.isLifecycle());
    EXPECT_EQ(session.sessionRuntimeIDValue(), 7);
    EXPECT_EQ(session.lifecycleReceipt(), std::nullopt);
}

TEST(CaptureSourceViewIdentity, StateKeyedByIdentityMovesWithTheLifecycle) {
    DeviceIdentityRegistry registry;
    const Receipt before = registry.issue(7, "BMD:pid1a:topo2:sub0");
    std::unordered_map<CaptureSourceViewIdentity, std::string> spotState;
    spotState[CaptureSourceViewIdentity::lifecycle(before)] = "spot on";
    spotState[CaptureSourceViewIdentity::sessionRuntimeID(7)] = "session";

    const Receipt after = registry.issue(7, "AJA:00ff12:ch1");
    EXPECT_FALSE(spotState.contains(CaptureSourceViewIdentity::lifecycle(after)));
    EXPECT_EQ(spotState.at(CaptureSourceViewIdentity::lifecycle(before)), "spot on");
    EXPECT_EQ(spotState.size(), 2u);
}
