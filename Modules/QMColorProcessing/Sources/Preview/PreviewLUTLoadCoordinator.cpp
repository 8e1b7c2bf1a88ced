#include <QMColorProcessing/Preview/PreviewLUTLoadCoordinator.h>

PreviewLUTLoadTicket PreviewLUTLoadCoordinator::begin(const std::filesystem::path& url) {
    ++nextSequence_;
    ++activeLoadCounts_[url];
    return PreviewLUTLoadTicket{url, QMUUID::random(), nextSequence_};
}

PreviewLUTObservedLoad PreviewLUTLoadCoordinator::observe(const PreviewLUTFileIdentity& identity,
                                                          const PreviewLUTLoadTicket& ticket) {
    const auto latest = latestObservedSequences_.find(ticket.url);
    if (latest == latestObservedSequences_.end() || latest->second < ticket.sequence) {
        latestObservedSequences_.insert_or_assign(ticket.url, ticket.sequence);
        latestObservedIdentities_.insert_or_assign(ticket.url, identity);
    }
    return PreviewLUTObservedLoad{ticket, identity};
}

PreviewLUTLoadCoordinator::PublicationDecision PreviewLUTLoadCoordinator::publicationDecision(
    const PreviewLUTObservedLoad& load, const PreviewLUTFileIdentity& currentIdentity,
    const std::optional<PreviewLUTFileIdentity>& cachedIdentity) const {
    const auto latest = latestObservedIdentities_.find(load.ticket.url);
    if (latest == latestObservedIdentities_.end() || latest->second != currentIdentity) {
        return PublicationDecision::rejectStale;
    }
    if (cachedIdentity && *cachedIdentity == currentIdentity) {
        return PublicationDecision::reuseCached;
    }
    if (load.identity == currentIdentity) {
        return PublicationDecision::publish;
    }
    return PublicationDecision::rejectStale;
}

void PreviewLUTLoadCoordinator::finish(const PreviewLUTLoadTicket& ticket) {
    const auto count = activeLoadCounts_.find(ticket.url);
    if (count == activeLoadCounts_.end() || count->second <= 0) {
        return;
    }
    if (count->second > 1) {
        --count->second;
        return;
    }
    activeLoadCounts_.erase(count);
    latestObservedSequences_.erase(ticket.url);
    latestObservedIdentities_.erase(ticket.url);
}

std::int64_t PreviewLUTLoadCoordinator::activeLoadCount(const std::filesystem::path& url) const {
    const auto count = activeLoadCounts_.find(url);
    return count == activeLoadCounts_.end() ? 0 : count->second;
}

std::optional<std::uint64_t>
PreviewLUTLoadCoordinator::latestObservedSequence(const std::filesystem::path& url) const {
    const auto latest = latestObservedSequences_.find(url);
    return latest == latestObservedSequences_.end() ? std::nullopt : std::optional(latest->second);
}

std::optional<PreviewLUTFileIdentity>
PreviewLUTLoadCoordinator::latestObservedIdentity(const std::filesystem::path& url) const {
    const auto latest = latestObservedIdentities_.find(url);
    return latest == latestObservedIdentities_.end() ? std::nullopt : std::optional(latest->second);
}
