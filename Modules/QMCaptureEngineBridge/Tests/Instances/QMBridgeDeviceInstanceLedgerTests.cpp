// The instance ledger: generations, currency, replacement and retirement.

#include <QMCaptureEngineBridge/Instances/QMBridgeDeviceInstanceLedger.h>
#include <QMCaptureEngineBridge/Instances/QMBridgeDeviceInstanceReceipt.h>
#include <gtest/gtest.h>

namespace {

// Device objects whose addresses serve as identities.
int deviceA = 0;
int deviceB = 0;

QMBridgeDeviceInstanceAdmission admission(const void* identity, std::int64_t deviceID = 7,
                                          std::uint64_t runEpoch = 1, std::string uid = "uid-7",
                                          QMVideoBackend backend = QMVideoBackend::deckLink) {
    return {deviceID, backend, std::move(uid), identity, runEpoch, {}, nullptr};
}

} // namespace

TEST(QMBridgeDeviceInstanceLedgerTest, RepeatedUnchangedAdmissionGivesTheSameStorageAndChangedDataNothing) {
    QMBridgeDeviceInstanceLedger ledger;
    const auto first = ledger.admit(admission(&deviceA));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->generation(), 1u);
    EXPECT_EQ(ledger.admit(admission(&deviceA)), first);

    struct Change {
        const char* what;
        QMBridgeDeviceInstanceAdmission changed;
    };
    const Change changes[] = {
        {"device ID", admission(&deviceA, 8)},
        {"run epoch", admission(&deviceA, 7, 2)},
        {"device UID", admission(&deviceA, 7, 1, "uid-other")},
        {"backend", admission(&deviceA, 7, 1, "uid-7", QMVideoBackend::aja)},
    };
    for (const auto& change : changes) {
        EXPECT_FALSE(ledger.admit(change.changed)) << change.what;
    }
    EXPECT_TRUE(ledger.isCurrent(first)) << "a refused admission changes nothing";
    EXPECT_FALSE(ledger.admit(admission(nullptr)));
    EXPECT_FALSE(ledger.admit(admission(&deviceB, 7, 0)));
}

TEST(QMBridgeDeviceInstanceLedgerTest, ANewerIdentityTakesTheDeviceIDAndSurvivesTheOldOnesRetirement) {
    QMBridgeDeviceInstanceLedger ledger;
    const auto a = ledger.admit(admission(&deviceA));
    const auto b = ledger.admit(admission(&deviceB));
    ASSERT_TRUE(a && b);
    EXPECT_GT(b->generation(), a->generation());
    EXPECT_FALSE(ledger.isCurrent(a));
    EXPECT_TRUE(ledger.isCurrent(b));
    EXPECT_EQ(ledger.current(7), b);

    EXPECT_FALSE(ledger.retire(7, QMVideoBackend::deckLink, &deviceA, 2)) << "another run epoch";
    EXPECT_FALSE(a->isRetired());
    const auto retired = ledger.retire(7, QMVideoBackend::deckLink, &deviceA, 1);
    EXPECT_EQ(retired, a);
    EXPECT_TRUE(a->isRetired());
    EXPECT_EQ(ledger.current(7), b) << "the newer instance stays current";
}

TEST(QMBridgeDeviceInstanceLedgerTest, RetireAllEndsEveryInstanceAndTheSequenceGoesOn) {
    QMBridgeDeviceInstanceLedger ledger;
    const auto a = ledger.admit(admission(&deviceA, 1));
    const auto b = ledger.admit(admission(&deviceB, 2));
    EXPECT_EQ(ledger.retireAll().size(), 2u);
    EXPECT_FALSE(ledger.current(1));
    EXPECT_FALSE(ledger.current(2));
    EXPECT_FALSE(ledger.isCurrent(a));
    EXPECT_FALSE(ledger.isCurrent(b));
    // The same object admitted again is a new instance.
    const auto again = ledger.admit(admission(&deviceA, 1));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->generation(), 3u);
}

TEST(QMBridgeDeviceInstanceLedgerTest, TheGenerationAfterTheLargestIsOneNeverZero) {
    QMBridgeDeviceInstanceLedger ledger;
    ledger.setLastGenerationForTesting(~std::uint64_t{0} - 1);
    EXPECT_EQ(ledger.admit(admission(&deviceA, 1))->generation(), ~std::uint64_t{0});
    EXPECT_EQ(ledger.admit(admission(&deviceB, 2))->generation(), 1u);
}

TEST(QMBridgeDeviceInstanceReceiptTest, AReceiptWithoutStorageIsInvalidAndInvalidUTF8ReadsEmpty) {
    const QMBridgeDeviceInstanceReceipt empty;
    EXPECT_EQ(empty.deviceID(), 0);
    EXPECT_EQ(empty.generation(), 0u);
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(empty.deviceUID(), "");

    QMBridgeDeviceInstanceLedger ledger;
    const QMBridgeDeviceInstanceReceipt good(ledger.admit(admission(&deviceA, 1, 1, "Caf\xC3\xA9")));
    EXPECT_EQ(good.deviceUID(), "Caf\xC3\xA9");
    const QMBridgeDeviceInstanceReceipt bad(ledger.admit(admission(&deviceB, 2, 1, "bad\xC0\xAF")));
    EXPECT_TRUE(bad.isValid());
    EXPECT_EQ(bad.deviceUID(), "") << "an overlong form is not UTF-8";
}
