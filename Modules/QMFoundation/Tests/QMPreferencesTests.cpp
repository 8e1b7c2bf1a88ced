#include "QMUserDefaultsTestSupport.h"

#include <QMFoundation/QMPreferences.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

using qm_user_defaults_test::readFile;
using qm_user_defaults_test::writeFile;

// ctest runs every test of this module as a hosted test (QM_TEST_HOSTED=1), so the preferences of
// this process are its isolated suite. One test, because the store is opened once per process.
TEST(QMPreferences, HostedTestsGetTheirOwnEmptiedSuite) {
    ASSERT_TRUE(QMUserDefaultsIsHostedTestProcess()) << "run through ctest, which sets QM_TEST_HOSTED=1";
    auto hosted = QMUserDefaultsLocation::hostedTestSuite();
    ASSERT_TRUE(hosted);
    // Something an earlier process with the same id left behind.
    std::filesystem::create_directories(hosted->file->parent_path());
    writeFile(*hosted->file, R"({"schemaVersion":1,"values":{"qm.stale":true}})");

    // Every caller, on any thread, gets the one store.
    std::vector<std::shared_ptr<QMUserDefaults>> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = QMPreferences::current(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto& current = QMPreferences::current();
    ASSERT_NE(current, nullptr);
    for (const auto& store : seen) {
        EXPECT_EQ(store.get(), current.get());
    }

    EXPECT_EQ(current->suiteName(), hosted->suiteName);
    EXPECT_EQ(current->filePath(), hosted->file);
    EXPECT_FALSE(current->boolForKey("qm.stale"));
    EXPECT_TRUE(current->dictionaryRepresentation().empty());

    current->setBool(true, "qm.hostedWrite");
    ASSERT_TRUE(current->synchronize());
    EXPECT_NE(readFile(*hosted->file).find("qm.hostedWrite"), std::string::npos);
    EXPECT_TRUE(QMUserDefaults(*hosted).boolForKey("qm.hostedWrite"));

    // The operator's standard suite is not the one in use.
    auto standard = QMUserDefaultsLocation::standard();
    if (standard) {
        EXPECT_NE(current->filePath(), standard->file);
    }
    std::error_code ignored;
    std::filesystem::remove(*hosted->file, ignored);
}
