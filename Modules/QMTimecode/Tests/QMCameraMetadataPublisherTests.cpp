#include <QMTimecode/QMCameraMetadataPublisher.h>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

QMCameraMetadataSnapshot shot(const char* scene) {
    QMCameraMetadataSnapshot snapshot;
    snapshot.protocol = "ARRI SDI Metadata";
    snapshot.cameraMake = "ARRI";
    snapshot.scene = scene;
    snapshot.iso = 800;
    return snapshot;
}

TEST(QMCameraMetadataPublisher, StartsEmptyAndLow) {
    const QMCameraMetadataPublisher publisher;
    EXPECT_EQ(publisher.snapshot(), QMCameraMetadataSnapshot{});
}

TEST(QMCameraMetadataPublisher, NumbersObservationsAndRevisesOnlyOnNewContent) {
    QMCameraMetadataPublisher publisher;
    publisher.publish(shot("42A"), 100.0);
    QMCameraMetadataSnapshot first = publisher.snapshot();
    EXPECT_EQ(first.observationSequence, 1u);
    EXPECT_EQ(first.revision, 1u);
    EXPECT_EQ(first.observationTime, 100.0);
    EXPECT_EQ(first.scene, "42A");

    publisher.publish(shot("42A"), 100.04);
    const QMCameraMetadataSnapshot second = publisher.snapshot();
    EXPECT_EQ(second.observationSequence, 2u);
    EXPECT_EQ(second.revision, 1u);
    EXPECT_EQ(second.observationTime, 100.04);

    publisher.publish(shot("42B"), 100.08);
    const QMCameraMetadataSnapshot third = publisher.snapshot();
    EXPECT_EQ(third.observationSequence, 3u);
    EXPECT_EQ(third.revision, 2u);
    EXPECT_EQ(third.scene, "42B");
}

TEST(QMCameraMetadataPublisher, ReportOnlyChangesKeepTheRevision) {
    QMCameraMetadataPublisher publisher;
    publisher.publish(shot("42A"), 1.0);
    const auto changes = {
        +[](QMCameraMetadataSnapshot& s) {
            s.lensFocusDistanceUnit = 1;
            s.lensFocusDistanceRaw = 2200;
        },
        +[](QMCameraMetadataSnapshot& s) { s.reportNDOpticalDensity = 1.2; },
        +[](QMCameraMetadataSnapshot& s) { s.reportExposureTimeMicroseconds = 10417u; },
        +[](QMCameraMetadataSnapshot& s) { s.sdiOutputColorSpace = 2u; },
    };
    std::uint64_t sequence = 1;
    for (const auto change : changes) {
        QMCameraMetadataSnapshot next = shot("42A");
        change(next);
        publisher.publish(next, 2.0);
        const QMCameraMetadataSnapshot latest = publisher.snapshot();
        EXPECT_EQ(latest.revision, 1u);
        EXPECT_EQ(latest.observationSequence, ++sequence);
        // The newest report values are kept even though the revision stands.
        EXPECT_EQ(latest, [&] {
            QMCameraMetadataSnapshot expected = next;
            expected.revision = 1;
            expected.observationSequence = sequence;
            expected.observationTime = 2.0;
            return expected;
        }());
    }
}

// The publisher's own bookkeeping wins over whatever the caller left in the snapshot.
TEST(QMCameraMetadataPublisher, OverwritesBookkeepingOfThePublishedSnapshot) {
    QMCameraMetadataPublisher publisher;
    QMCameraMetadataSnapshot stale = shot("42A");
    stale.revision = 77;
    stale.observationSequence = 78;
    stale.observationTime = 5.0;
    stale.recordFlagHighSince = 4.0;
    publisher.publish(stale, 9.0);
    const QMCameraMetadataSnapshot latest = publisher.snapshot();
    EXPECT_EQ(latest.revision, 1u);
    EXPECT_EQ(latest.observationSequence, 1u);
    EXPECT_EQ(latest.observationTime, 9.0);
    EXPECT_FALSE(latest.recordFlagHighSince);
}

// An empty publication matches the empty start: numbered, but no new revision.
TEST(QMCameraMetadataPublisher, EmptyFirstPublicationKeepsRevisionZero) {
    QMCameraMetadataPublisher publisher;
    publisher.publish(QMCameraMetadataSnapshot{}, 3.0);
    const QMCameraMetadataSnapshot latest = publisher.snapshot();
    EXPECT_EQ(latest.observationSequence, 1u);
    EXPECT_EQ(latest.revision, 0u);
    EXPECT_EQ(latest.observationTime, 3.0);
}

TEST(QMCameraMetadataPublisher, RecordFlagHighSinceTheRisingEdge) {
    QMCameraMetadataPublisher publisher;
    publisher.publish(shot("42A"), 1.0);

    publisher.observeRecordFlag(true, 10.0);
    publisher.observeRecordFlag(true, 11.0);
    EXPECT_EQ(publisher.snapshot().recordFlagHighSince, 10.0);

    publisher.observeUnknownFrame();
    EXPECT_FALSE(publisher.snapshot().recordFlagHighSince);
    publisher.observeRecordFlag(true, 12.0);
    EXPECT_EQ(publisher.snapshot().recordFlagHighSince, 12.0);

    publisher.observeRecordFlag(false, 13.0);
    EXPECT_FALSE(publisher.snapshot().recordFlagHighSince);
    publisher.observeRecordFlag(true, 14.0);
    EXPECT_EQ(publisher.snapshot().recordFlagHighSince, 14.0);
}

// Publishing does not touch the record state: a high flag carries over to the next snapshot.
TEST(QMCameraMetadataPublisher, RecordStateSurvivesPublication) {
    QMCameraMetadataPublisher publisher;
    publisher.observeRecordFlag(true, 20.0);
    EXPECT_EQ(publisher.snapshot().recordFlagHighSince, 20.0);
    publisher.publish(shot("42A"), 21.0);
    publisher.observeRecordFlag(true, 22.0);
    const QMCameraMetadataSnapshot latest = publisher.snapshot();
    EXPECT_EQ(latest.recordFlagHighSince, 20.0);
    EXPECT_EQ(latest.scene, "42A");
}

} // namespace
