#include "QMThreadAffinityTable.h"

#include <QMBase/QMNoDestructor.h>
#include <algorithm>
#include <map>

namespace {
constexpr const char* kUnknownSite = "unknown-site";
}

QMThreadAffinityTable& QMThreadAffinityProcessTable() {
    // Never destroyed: checks may run on threads that outlive static destruction.
    static QMNoDestructor<QMThreadAffinityTable> table;
    return *table;
}

std::uint64_t QMThreadAffinitySiteHash(const char* site, std::uint32_t line) {
    std::uint64_t h =
        (static_cast<std::uint64_t>(line) * 0x9E3779B97F4A7C15ULL) ^ reinterpret_cast<std::uintptr_t>(site);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return h;
}

void QMThreadAffinityRecordViolationIn(QMThreadAffinityTable& table, const char* site, std::uint32_t line) {
    if (site == nullptr) {
        site = kUnknownSite;
    }
    const std::uint64_t h = QMThreadAffinitySiteHash(site, line);
    for (std::uint64_t k = 0; k < kQMThreadAffinitySlotCount; ++k) {
        QMThreadAffinitySlot& slot = table.slots[(h + k) % kQMThreadAffinitySlotCount];
        const char* owner = slot.site.load(std::memory_order_acquire);
        if (owner == nullptr) {
            if (slot.site.compare_exchange_strong(owner, site, std::memory_order_acq_rel)) {
                slot.line = line;
                slot.count.fetch_add(1, std::memory_order_relaxed);
                slot.ready.store(1, std::memory_order_release);
                return;
            }
            // Lost the claim: owner now holds the winner's site.
        }
        if (owner == site && slot.ready.load(std::memory_order_acquire) != 0 && slot.line == line) {
            slot.count.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    }
    table.overflow.fetch_add(1, std::memory_order_relaxed);
}

std::size_t QMThreadAffinityCopyViolationsFrom(const QMThreadAffinityTable& table,
                                               QMThreadAffinityViolation* out, std::size_t capacity) {
    if (out == nullptr) {
        return 0;
    }
    std::size_t written = 0;
    for (const QMThreadAffinitySlot& slot : table.slots) {
        if (written == capacity) {
            break;
        }
        if (slot.ready.load(std::memory_order_acquire) == 0) {
            continue;
        }
        out[written++] = QMThreadAffinityViolation{slot.site.load(std::memory_order_acquire), slot.line,
                                                   slot.count.load(std::memory_order_relaxed)};
    }
    return written;
}

QMThreadAffinityDiagnostics::Snapshot QMThreadAffinitySnapshotOf(const QMThreadAffinityTable& table) {
    std::array<QMThreadAffinityViolation, kQMThreadAffinitySlotCount> records{};
    const std::size_t copied = QMThreadAffinityCopyViolationsFrom(table, records.data(), records.size());

    // Slots with equal text (different addresses, or a claim race) merge into one entry.
    std::map<std::string, std::size_t> indexByKey;
    QMThreadAffinityDiagnostics::Snapshot snapshot;
    for (std::size_t i = 0; i < copied; ++i) {
        const auto& record = records[i];
        std::string site = record.site != nullptr ? record.site : kUnknownSite;
        std::string key = site + ":" + std::to_string(record.line);
        const auto [found, inserted] = indexByKey.emplace(std::move(key), snapshot.entries.size());
        if (inserted) {
            snapshot.entries.push_back({std::move(site), record.line, record.count});
        } else {
            snapshot.entries[found->second].count += record.count;
        }
    }
    std::stable_sort(snapshot.entries.begin(), snapshot.entries.end(), [](const auto& a, const auto& b) {
        if (a.site != b.site) {
            return a.site < b.site;
        }
        return a.line < b.line;
    });
    snapshot.overflow = table.overflow.load(std::memory_order_relaxed);
    return snapshot;
}

std::string QMThreadAffinityReportText(const QMThreadAffinityDiagnostics::Snapshot& snapshot, bool traps) {
    std::string text = "thread affinity checks: ";
    text += traps ? "trap (DEBUG build)" : "count-only (release build)";
    text += '\n';
    if (snapshot.entries.empty()) {
        text += "thread affinity violations: none\n";
    }
    for (const auto& entry : snapshot.entries) {
        text += "thread affinity violations: " + entry.site + ":" + std::to_string(entry.line) + "=" +
                std::to_string(entry.count) + "\n";
    }
    text += "thread affinity overflow: " + std::to_string(snapshot.overflow) + "\n";
    return text;
}

QMThreadAffinityDiagnostics::Snapshot QMThreadAffinityDiagnostics::snapshot() {
    return QMThreadAffinitySnapshotOf(QMThreadAffinityProcessTable());
}

std::string QMThreadAffinityDiagnostics::reportText() {
    return QMThreadAffinityReportText(snapshot(), QMThreadAffinityTrapsInThisBuild());
}
