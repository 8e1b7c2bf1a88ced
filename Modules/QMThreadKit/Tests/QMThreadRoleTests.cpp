#include <QMThreadKit/QMThreadRole.h>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace {

struct RoleRow {
    QMThreadRole role;
    const char* name;
    std::int32_t rank;
    QMQoSClass qosClass;
    std::int32_t relativePriority;
};

constexpr RoleRow kExpectedRoles[] = {
    {QMThreadRoleCaptureIngest, "capture-ingest", 0, QMQoSClass::userInteractive, 0},
    {QMThreadRoleRecordingWriter, "recording-writer", 0, QMQoSClass::userInitiated, 0},
    {QMThreadRoleLiveOutput, "live-output", 1, QMQoSClass::userInteractive, -1},
    {QMThreadRoleLiveProcessing, "live-processing", 1, QMQoSClass::userInitiated, -1},
    {QMThreadRolePreview, "preview", 2, QMQoSClass::userInitiated, -4},
    {QMThreadRoleAnalysis, "analysis", 3, QMQoSClass::userInitiated, -8},
    {QMThreadRoleUIWork, "ui-work", 4, QMQoSClass::userInitiated, -12},
    {QMThreadRoleBackground, "background", 5, QMQoSClass::background, 0},
};

} // namespace

TEST(QMThreadRole, TableMatchesTheRoleTableExactly) {
    ASSERT_EQ(QMThreadPriorityPolicyCount(), 8);
    EXPECT_EQ(static_cast<std::int32_t>(QMQoSClass::userInteractive), 0x21);
    EXPECT_EQ(static_cast<std::int32_t>(QMQoSClass::userInitiated), 0x19);
    EXPECT_EQ(static_cast<std::int32_t>(QMQoSClass::background), 0x09);
    for (const RoleRow& expected : kExpectedRoles) {
        SCOPED_TRACE(expected.name);
        QMThreadPriorityPolicy policy{};
        ASSERT_TRUE(QMThreadGetPriorityPolicy(expected.role, &policy));
        EXPECT_EQ(policy.role, static_cast<std::int32_t>(expected.role));
        EXPECT_STREQ(policy.name, expected.name);
        EXPECT_EQ(policy.rank, expected.rank);
        EXPECT_EQ(policy.qosClass, static_cast<std::int32_t>(expected.qosClass));
        EXPECT_EQ(policy.relativePriority, expected.relativePriority);

        const QMDispatchQoS qos = QMThreadDispatchQoS(expected.role);
        EXPECT_EQ(qos.qosClass, expected.qosClass);
        EXPECT_EQ(qos.relativePriority, expected.relativePriority);

        const QMDispatchQueueAttributes attributes = QMThreadSerialQueueAttributes(expected.role);
        EXPECT_FALSE(attributes.concurrent);
        EXPECT_EQ(attributes.qosClass, expected.qosClass);
        EXPECT_EQ(attributes.relativePriority, expected.relativePriority);
    }
}

TEST(QMThreadRole, InvalidRolesAndNullOutputsAreRefused) {
    for (std::int32_t role : {8, -1, 1000}) {
        QMThreadPriorityPolicy policy{7, 7, 7, 7, "stale"};
        EXPECT_FALSE(QMThreadGetPriorityPolicy(role, &policy));
        EXPECT_EQ(policy.role, 0);
        EXPECT_EQ(policy.rank, 0);
        EXPECT_EQ(policy.qosClass, 0);
        EXPECT_EQ(policy.relativePriority, 0);
        EXPECT_EQ(policy.name, nullptr);

        std::optional<QMDispatchQueueAttributes> attributes = QMDispatchQueueAttributes{};
        EXPECT_FALSE(QMThreadMakeQueueAttributes(role, nullptr, &attributes));
        EXPECT_FALSE(attributes.has_value());
        EXPECT_FALSE(QMThreadApplyRoleQoS(role));
    }
    EXPECT_FALSE(QMThreadGetPriorityPolicy(QMThreadRolePreview, nullptr));
    EXPECT_FALSE(QMThreadMakeQueueAttributes(QMThreadRolePreview, nullptr, nullptr));
}

TEST(QMThreadRoleDeathTest, InvalidRoleStopsTheProcessWhereNoRefusalExists) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(QMThreadSerialQueueAttributes(static_cast<QMThreadRole>(8)), "invalid thread role 8");
    EXPECT_DEATH(QMThreadDispatchQoS(static_cast<QMThreadRole>(-1)), "invalid thread role -1");
}

TEST(QMThreadRole, MakeQueueAttributesKeepsTheBaseAndSetsTheRole) {
    const QMDispatchQueueAttributes concurrentBase{true, QMQoSClass::utility, -3};
    std::optional<QMDispatchQueueAttributes> attributes;
    ASSERT_TRUE(QMThreadMakeQueueAttributes(QMThreadRoleAnalysis, &concurrentBase, &attributes));
    ASSERT_TRUE(attributes.has_value());
    EXPECT_TRUE(attributes->concurrent);
    EXPECT_EQ(attributes->qosClass, QMQoSClass::userInitiated);
    EXPECT_EQ(attributes->relativePriority, -8);

    ASSERT_TRUE(QMThreadMakeQueueAttributes(QMThreadRoleLiveOutput, nullptr, &attributes));
    EXPECT_FALSE(attributes->concurrent);
    EXPECT_EQ(attributes->qosClass, QMQoSClass::userInteractive);
}

TEST(QMThreadRole, ApplyRoleQoSChangesWorkerThreadsButNeverTheMainThread) {
    ASSERT_TRUE(QMDispatchIsMainThread());
    const QMDispatchQoS before = QMDispatchCurrentThreadQoS();
    EXPECT_FALSE(QMThreadApplyRoleQoS(QMThreadRoleCaptureIngest));
    EXPECT_EQ(QMDispatchCurrentThreadQoS(), before);

    bool applied = false;
    QMDispatchQoS seen{};
    std::thread([&] {
        applied = QMThreadApplyRoleQoS(QMThreadRolePreview);
        seen = QMDispatchCurrentThreadQoS();
    }).join();
    EXPECT_TRUE(applied);
    EXPECT_EQ(seen, (QMDispatchQoS{QMQoSClass::userInitiated, -4}));
}

TEST(QMThreadRole, QueueMatchesRoleOnlyOnExactClassAndRelativePriority) {
    const auto preview =
        QMDispatchQueue::makeSerial("test.preview", QMThreadSerialQueueAttributes(QMThreadRolePreview));
    EXPECT_TRUE(QMThreadQueueMatchesRole(preview, QMThreadRolePreview));
    EXPECT_FALSE(QMThreadQueueMatchesRole(preview, QMThreadRoleAnalysis))
        << "same class, other relative priority";
    EXPECT_FALSE(QMThreadQueueMatchesRole(preview, QMThreadRoleBackground));
    EXPECT_FALSE(QMThreadQueueMatchesRole(preview, 8));
}

TEST(QMThreadRole, OperationQueuePolicyAppliesOnlyWhenEveryConditionHolds) {
    const auto applyAndRead = [](const QMOperationQueue& queue, std::int32_t role) {
        const bool applied = QMThreadApplyOperationQueuePolicy(queue, role);
        return std::make_pair(applied, queue.qualityOfService());
    };

    QMOperationQueue plain("test.plain");
    EXPECT_EQ(applyAndRead(plain, QMThreadRolePreview), std::make_pair(true, 0x19));

    QMOperationQueue matching("test.matching");
    matching.setUnderlyingQueue(QMDispatchQueue::makeSerial(
        "test.matching.queue", QMThreadSerialQueueAttributes(QMThreadRoleBackground)));
    EXPECT_EQ(applyAndRead(matching, QMThreadRoleBackground), std::make_pair(true, 0x09));

    QMOperationQueue mismatched("test.mismatched");
    mismatched.setUnderlyingQueue(QMDispatchQueue::makeSerial(
        "test.mismatched.queue", QMThreadSerialQueueAttributes(QMThreadRoleAnalysis)));
    EXPECT_EQ(applyAndRead(mismatched, QMThreadRolePreview),
              std::make_pair(false, kQMOperationQueueDefaultQoS));

    EXPECT_EQ(applyAndRead(QMOperationQueue::main(), QMThreadRoleUIWork).first, false);
    EXPECT_EQ(applyAndRead(plain, 8), std::make_pair(false, 0x19)) << "invalid role leaves the earlier value";

    QMOperationQueue busy("test.busy");
    busy.setSuspended(true);
    busy.addOperation([] {});
    EXPECT_EQ(applyAndRead(busy, QMThreadRolePreview), std::make_pair(false, kQMOperationQueueDefaultQoS));
    busy.setSuspended(false);
    busy.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(applyAndRead(busy, QMThreadRolePreview), std::make_pair(true, 0x19));
}
