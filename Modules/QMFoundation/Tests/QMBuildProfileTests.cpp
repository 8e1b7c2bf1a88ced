#include "QMBuildProfileConfiguration.h"

#include <QMFoundation/QMBuildProfile.h>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(QMBuildProfile, CasesAndSecurityScope) {
    EXPECT_EQ(QMBuildProfile(QMBuildProfile::direct).rawValue(), 0);
    EXPECT_EQ(QMBuildProfile(QMBuildProfile::appStore).rawValue(), 1);
    EXPECT_TRUE(QMBuildProfile(QMBuildProfile::appStore).requiresSecurityScopedResources());
    EXPECT_FALSE(QMBuildProfile(QMBuildProfile::direct).requiresSecurityScopedResources());
}

TEST(QMBuildProfileConfiguration, ConfigurationSequences) {
    using P = QMBuildProfile;
    struct Row {
        const char* name;
        std::vector<P> calls;
        P expected;
    };
    const std::vector<Row> rows = {
        {"unconfigured reads appStore", {}, P::appStore},
        {"direct", {P::direct}, P::direct},
        {"direct twice stays direct", {P::direct, P::direct}, P::direct},
        {"appStore", {P::appStore}, P::appStore},
        {"direct then appStore falls back", {P::direct, P::appStore}, P::appStore},
        {"appStore then direct conflicts", {P::appStore, P::direct}, P::appStore},
        {"fallback is for good", {P::direct, P::appStore, P::direct}, P::appStore},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QMBuildProfileConfiguration configuration;
        EXPECT_FALSE(configuration.isConfigured());
        for (const auto call : row.calls) {
            configuration.configure(call);
        }
        EXPECT_EQ(configuration.current(), row.expected);
        EXPECT_EQ(configuration.isConfigured(), !row.calls.empty());
    }
}

TEST(QMBuildProfileConfiguration, ConcurrentConflictingConfigurationEndsRestrictive) {
    QMBuildProfileConfiguration configuration;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            configuration.configure(i % 2 == 0 ? QMBuildProfile::direct : QMBuildProfile::appStore);
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(configuration.current(), QMBuildProfile::appStore);
}

// The process-wide profile, in one test because it can only be configured once per process.
TEST(QMBuildProfile, ProcessProfileBeforeAndAfterStartUpConfiguration) {
    EXPECT_FALSE(QMBuildProfile::isConfigured());
    EXPECT_EQ(QMBuildProfile::current(), QMBuildProfile::appStore);
    EXPECT_TRUE(QMBuildProfile::current().requiresSecurityScopedResources());

    QMBuildProfile::configure(QMBuildProfile::direct);
    EXPECT_TRUE(QMBuildProfile::isConfigured());
    EXPECT_EQ(QMBuildProfile::current(), QMBuildProfile::direct);
    EXPECT_FALSE(QMBuildProfile::current().requiresSecurityScopedResources());

    QMBuildProfile::configure(QMBuildProfile::direct);
    EXPECT_EQ(QMBuildProfile::current(), QMBuildProfile::direct);

    QMBuildProfile::configure(QMBuildProfile::appStore);
    EXPECT_EQ(QMBuildProfile::current(), QMBuildProfile::appStore);
    QMBuildProfile::configure(QMBuildProfile::direct);
    EXPECT_EQ(QMBuildProfile::current(), QMBuildProfile::appStore);
}
