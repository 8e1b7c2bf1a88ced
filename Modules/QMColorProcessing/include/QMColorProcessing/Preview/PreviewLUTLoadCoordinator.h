#pragma once
// Orders the overlapping loads of one `.cube` file (for one GPU or several) and decides whether a
// finished load may publish its texture, must take the cached one, or is stale: only a load whose
// observation of the file is the newest (or equals it) may publish, and only while the file is
// still the one it read. A load that read an older version never replaces what a newer load saw.
// Records of a file live while at least one load of it is in progress.
//
// A value owned by the preview LUT cache and changed only under the cache's lock; it takes no lock
// of its own.

#include <QMColorProcessing/Preview/PreviewLUTFileIdentity.h>
#include <QMFoundationKit/QMUUID.h>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

struct PreviewLUTLoadTicket {
    std::filesystem::path url;
    QMUUID requestID; // random, one per load
    std::uint64_t sequence = 0;
    friend bool operator==(const PreviewLUTLoadTicket&, const PreviewLUTLoadTicket&) = default;
};

// A load and the identity it saw before reading.
struct PreviewLUTObservedLoad {
    PreviewLUTLoadTicket ticket;
    PreviewLUTFileIdentity identity;
    friend bool operator==(const PreviewLUTObservedLoad&, const PreviewLUTObservedLoad&) = default;
};

class PreviewLUTLoadCoordinator {
public:
    enum class PublicationDecision { publish, reuseCached, rejectStale };

    // A new ticket: the next sequence (the first is 1) and one more load of the file in progress.
    PreviewLUTLoadTicket begin(const std::filesystem::path& url);
    // Records the identity as the file's latest observation when the ticket is newer than the
    // latest one recorded.
    PreviewLUTObservedLoad observe(const PreviewLUTFileIdentity& identity,
                                   const PreviewLUTLoadTicket& ticket);
    // rejectStale without a latest observation of the file or when it differs from the current
    // identity; reuseCached when the cached identity equals the current one; publish when the
    // load's own identity equals the current one; rejectStale otherwise.
    PublicationDecision
    publicationDecision(const PreviewLUTObservedLoad& load, const PreviewLUTFileIdentity& currentIdentity,
                        const std::optional<PreviewLUTFileIdentity>& cachedIdentity) const;
    // One load of the file fewer; the last one forgets the file's records.
    void finish(const PreviewLUTLoadTicket& ticket);

    // The records, for inspection.
    std::uint64_t nextSequence() const { return nextSequence_; }
    std::int64_t activeLoadCount(const std::filesystem::path& url) const;
    std::optional<std::uint64_t> latestObservedSequence(const std::filesystem::path& url) const;
    std::optional<PreviewLUTFileIdentity> latestObservedIdentity(const std::filesystem::path& url) const;

private:
    std::map<std::filesystem::path, std::int64_t> activeLoadCounts_;
    std::uint64_t nextSequence_ = 0;
    std::map<std::filesystem::path, std::uint64_t> latestObservedSequences_;
    std::map<std::filesystem::path, PreviewLUTFileIdentity> latestObservedIdentities_;
};
