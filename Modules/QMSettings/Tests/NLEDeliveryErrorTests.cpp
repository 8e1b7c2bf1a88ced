#include <QMSettings/Delivery/NLEDeliveryError.h>
#include <gtest/gtest.h>

namespace {

struct DescriptionCase {
    NLEDeliveryError error;
    NLEDeliveryError::Case expectedCase;
    const char* description;
};

TEST(NLEDeliveryError, EveryCaseHasItsEnglishDescription) {
    const DescriptionCase cases[] = {
        {NLEDeliveryError::invalidFinalizedMXF("footer missing"), NLEDeliveryError::Case::invalidFinalizedMXF,
         "This MXF clip has no complete final media receipt: footer missing"},
        {NLEDeliveryError::journalUnreadable("checksum mismatch"), NLEDeliveryError::Case::journalUnreadable,
         "The NLE delivery receipts could not be read (checksum mismatch). New takes are not queued for NLE "
         "delivery, and receipt recovery is paused."},
        {NLEDeliveryError::invalidDestination(), NLEDeliveryError::Case::invalidDestination,
         "Configure an exact NLE project and event or bin."},
        {NLEDeliveryError::invalidFinalizedClip(), NLEDeliveryError::Case::invalidFinalizedClip,
         "This clip has no complete final media receipt."},
        {NLEDeliveryError::invalidGrowingClip(), NLEDeliveryError::Case::invalidGrowingClip,
         "The native writer has not produced a readable growing MOV fragment."},
        {NLEDeliveryError::inaccessibleMedia(), NLEDeliveryError::Case::inaccessibleMedia,
         "The media file or its access grant is unavailable."},
        {NLEDeliveryError::changedMedia(), NLEDeliveryError::Case::changedMedia,
         "The file at the media path was replaced or its identity changed."},
        {NLEDeliveryError::outboxFull(), NLEDeliveryError::Case::outboxFull,
         "The NLE delivery outbox is full."},
        {NLEDeliveryError::invalidOutbox(), NLEDeliveryError::Case::invalidOutbox,
         "The NLE delivery outbox cannot be read safely."},
        {NLEDeliveryError::duplicateIdentityChanged(), NLEDeliveryError::Case::duplicateIdentityChanged,
         "An existing media ID names different file bytes or identity."},
        {NLEDeliveryError::persistenceUnavailable(), NLEDeliveryError::Case::persistenceUnavailable,
         "The NLE delivery receipt could not be saved. Delivery is paused."},
        {NLEDeliveryError::invalidGrowingRequest(), NLEDeliveryError::Case::invalidGrowingRequest,
         "This take's path or slate metadata exceeds the REC-stage delivery limits."},
        {NLEDeliveryError::finalCutNotRunning(), NLEDeliveryError::Case::finalCutNotRunning,
         "Final Cut Pro is not running and may not be started now. No document was sent."},
    };
    for (const DescriptionCase& testCase : cases) {
        EXPECT_EQ(testCase.error.errorCase(), testCase.expectedCase);
        EXPECT_EQ(testCase.error.errorDescription(), testCase.description);
    }
}

TEST(NLEDeliveryError, OnlyTheTwoDetailCasesCarryADetail) {
    EXPECT_EQ(NLEDeliveryError::invalidFinalizedMXF("x").detail(), std::optional<std::string>("x"));
    EXPECT_EQ(NLEDeliveryError::journalUnreadable("").detail(), std::optional<std::string>(""));
    EXPECT_EQ(NLEDeliveryError::invalidDestination().detail(), std::nullopt);
    EXPECT_EQ(
        NLEDeliveryError::journalUnreadable("").errorDescription(),
        "The NLE delivery receipts could not be read (). New takes are not queued for NLE delivery, and "
        "receipt recovery is paused.");
}

TEST(NLEDeliveryError, EqualityComparesCaseAndDetail) {
    EXPECT_EQ(NLEDeliveryError::invalidFinalizedMXF("a"), NLEDeliveryError::invalidFinalizedMXF("a"));
    EXPECT_NE(NLEDeliveryError::invalidFinalizedMXF("a"), NLEDeliveryError::invalidFinalizedMXF("b"));
    EXPECT_NE(NLEDeliveryError::invalidFinalizedMXF("a"), NLEDeliveryError::journalUnreadable("a"));
    EXPECT_NE(NLEDeliveryError::outboxFull(), NLEDeliveryError::invalidOutbox());
}

} // namespace
