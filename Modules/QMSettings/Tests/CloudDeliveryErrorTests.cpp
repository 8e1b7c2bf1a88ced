#include <QMSettings/Delivery/CloudDeliveryError.h>
#include <gtest/gtest.h>
#include <unordered_set>

namespace {

struct DescriptionCase {
    CloudDeliveryError error;
    const char* description;
};

constexpr DescriptionCase kCases[] = {
    {CloudDeliveryError::invalidSettings, "Cloud delivery settings are incomplete or out of bounds."},
    {CloudDeliveryError::invalidRoute, "Configure an exact cloud account and folder for each enabled route."},
    {CloudDeliveryError::invalidAdmission, "The cloud delivery admission is incomplete."},
    {CloudDeliveryError::invalidAsset,
     "This clip has no complete finalized media receipt for cloud delivery."},
    {CloudDeliveryError::admissionNotFound, "No cloud delivery admission exists for this media."},
    {CloudDeliveryError::admissionChanged,
     "An existing cloud delivery receipt names a different route or file."},
    {CloudDeliveryError::roleMismatch, "The finalized media role differs from the role frozen at recording."},
    {CloudDeliveryError::stageOrder, "Cloud delivery publication stages were reported out of order."},
    {CloudDeliveryError::duplicateIdentityChanged,
     "An existing media ID names different file bytes or identity."},
    {CloudDeliveryError::journalFull, "The cloud delivery admission journal is full."},
    {CloudDeliveryError::outboxFull, "The cloud delivery queue is full."},
    {CloudDeliveryError::archiveFull, "The cloud delivery receipt archive is full."},
    {CloudDeliveryError::invalidStorage, "Cloud delivery receipts cannot be read safely."},
    {CloudDeliveryError::unsupportedStorageSchema,
     "Cloud delivery receipts were written by a newer Mirelvast."},
    {CloudDeliveryError::storageTooLarge, "A cloud delivery receipt exceeds its size limit."},
    {CloudDeliveryError::persistenceUnavailable,
     "The cloud delivery receipt could not be saved. Cloud delivery is paused."},
    {CloudDeliveryError::jobNotFound, "The cloud delivery job no longer exists."},
    {CloudDeliveryError::invalidTransition, "That action is not available for this cloud delivery job."},
    {CloudDeliveryError::staleLease, "The cloud delivery job changed while an upload attempt was running."},
    {CloudDeliveryError::sourceUnavailable,
     "The finalized media is offline or its access grant is unavailable."},
    {CloudDeliveryError::sourceChanged, "The finalized media changed after publication."},
    {CloudDeliveryError::sourceDeleted, "The finalized media was deleted."},
    {CloudDeliveryError::sourceUnsafe, "The finalized media path is not a regular file."},
};

TEST(CloudDeliveryError, EveryCaseHasItsEnglishDescription) {
    for (const DescriptionCase& testCase : kCases) {
        EXPECT_EQ(testCase.error.errorDescription(), testCase.description);
    }
}

TEST(CloudDeliveryError, CasesAreDistinctAndHashable) {
    std::unordered_set<CloudDeliveryError> seen;
    for (const DescriptionCase& testCase : kCases) {
        EXPECT_TRUE(seen.insert(testCase.error).second) << testCase.description;
    }
    EXPECT_EQ(seen.size(), 23u);
    EXPECT_EQ(CloudDeliveryError(CloudDeliveryError::invalidRoute), CloudDeliveryError::invalidRoute);
    EXPECT_NE(CloudDeliveryError(CloudDeliveryError::invalidRoute), CloudDeliveryError::invalidSettings);
}

} // namespace
