#include <QMColorProcessing/Preview/PreviewLUTLoadCoordinator.h>
#include <gtest/gtest.h>

namespace {

using Coordinator = PreviewLUTLoadCoordinator;
using Decision = Coordinator::PublicationDecision;

PreviewLUTFileIdentity identity(std::uint64_t inode, std::int64_t mtime = 100) {
    PreviewLUTFileIdentity id;
    id.device = 7;
    id.inode = inode;
    id.byteCount = 512;
    id.linkCount = 1;
    id.modificationSeconds = mtime;
    return id;
}

TEST(PreviewLUTLoadCoordinator, TicketsCountLoadsPerURL) {
    Coordinator coordinator;
    EXPECT_EQ(coordinator.nextSequence(), 0u);
    const auto first = coordinator.begin("/a.cube");
    const auto second = coordinator.begin("/a.cube");
    const auto other = coordinator.begin("/b.cube");
    EXPECT_EQ(first.sequence, 1u);
    EXPECT_EQ(second.sequence, 2u);
    EXPECT_EQ(other.sequence, 3u);
    EXPECT_NE(first.requestID, second.requestID);
    EXPECT_EQ(first.url, "/a.cube");
    EXPECT_EQ(coordinator.activeLoadCount("/a.cube"), 2);
    EXPECT_EQ(coordinator.activeLoadCount("/b.cube"), 1);

    coordinator.observe(identity(1), first);
    coordinator.finish(first);
    EXPECT_EQ(coordinator.activeLoadCount("/a.cube"), 1);
    EXPECT_EQ(coordinator.latestObservedSequence("/a.cube"), 1u) << "records stay while a load runs";
    coordinator.finish(second);
    EXPECT_EQ(coordinator.activeLoadCount("/a.cube"), 0);
    EXPECT_FALSE(coordinator.latestObservedSequence("/a.cube"));
    EXPECT_FALSE(coordinator.latestObservedIdentity("/a.cube"));
    // Finishing again, or a URL never begun, changes nothing.
    coordinator.finish(second);
    coordinator.finish(PreviewLUTLoadTicket{"/c.cube", QMUUID::random(), 9});
    EXPECT_EQ(coordinator.activeLoadCount("/b.cube"), 1);
    EXPECT_EQ(coordinator.nextSequence(), 3u);
}

TEST(PreviewLUTLoadCoordinator, OnlyANewerObservationReplacesTheLatest) {
    Coordinator coordinator;
    const auto older = coordinator.begin("/a.cube");
    const auto newer = coordinator.begin("/a.cube");
    const auto newerLoad = coordinator.observe(identity(2), newer);
    EXPECT_EQ(newerLoad, (PreviewLUTObservedLoad{newer, identity(2)}));
    const auto olderLoad = coordinator.observe(identity(1), older);
    EXPECT_EQ(olderLoad.identity, identity(1));
    EXPECT_EQ(coordinator.latestObservedSequence("/a.cube"), newer.sequence);
    EXPECT_EQ(coordinator.latestObservedIdentity("/a.cube"), identity(2));
    // Observing the same sequence again leaves the record.
    coordinator.observe(identity(3), newer);
    EXPECT_EQ(coordinator.latestObservedIdentity("/a.cube"), identity(2));
}

TEST(PreviewLUTLoadCoordinator, PublicationDecisions) {
    Coordinator coordinator;
    const auto older = coordinator.begin("/a.cube");
    const auto newer = coordinator.begin("/a.cube");
    const auto olderLoad = coordinator.observe(identity(1), older);
    const auto newerLoad = coordinator.observe(identity(2), newer);
    struct Case {
        const char* name;
        PreviewLUTObservedLoad load;
        PreviewLUTFileIdentity current;
        std::optional<PreviewLUTFileIdentity> cached;
        Decision expected;
    };
    const Case cases[] = {
        {"newest load, file unchanged", newerLoad, identity(2), std::nullopt, Decision::publish},
        {"newest load, cache already holds it", newerLoad, identity(2), identity(2), Decision::reuseCached},
        {"newest load, cache holds another", newerLoad, identity(2), identity(1), Decision::publish},
        {"file changed since the newest observation", newerLoad, identity(3), std::nullopt,
         Decision::rejectStale},
        {"older load of the replaced file, consistent reads", olderLoad, identity(2), std::nullopt,
         Decision::rejectStale},
        {"older load, the cache holds the current file", olderLoad, identity(2), identity(2),
         Decision::reuseCached},
        {"older load, file now as it saw it", olderLoad, identity(1), std::nullopt, Decision::rejectStale},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coordinator.publicationDecision(c.load, c.current, c.cached), c.expected) << c.name;
    }
    // Once every load finished, nothing may publish.
    coordinator.finish(older);
    coordinator.finish(newer);
    EXPECT_EQ(coordinator.publicationDecision(newerLoad, identity(2), std::nullopt), Decision::rejectStale);
}

TEST(PreviewLUTLoadCoordinator, LoadsOfOneFileForSeveralGPUsMeet) {
    // The records are keyed by URL only: a load for one GPU that saw the file before a load for
    // another GPU saw its replacement is stale.
    Coordinator coordinator;
    const auto gpuA = coordinator.begin("/look.cube");
    const auto loadA = coordinator.observe(identity(1), gpuA);
    const auto gpuB = coordinator.begin("/look.cube");
    const auto loadB = coordinator.observe(identity(2, 200), gpuB);
    EXPECT_EQ(coordinator.publicationDecision(loadB, identity(2, 200), std::nullopt), Decision::publish);
    EXPECT_EQ(coordinator.publicationDecision(loadA, identity(2, 200), std::nullopt), Decision::rejectStale);
    EXPECT_EQ(coordinator.publicationDecision(loadA, identity(1), std::nullopt), Decision::rejectStale);
}

} // namespace
