#pragma once
// The fixed violation table behind the affinity checks. The process has one (the checks use it);
// tests make their own to start from empty.

#include <QMThreadKit/QMThreadAffinity.h>
#include <QMThreadKit/QMThreadAffinityDiagnostics.h>
#include <array>
#include <atomic>
#include <cstdint>

struct QMThreadAffinitySlot {
    std::atomic<const char*> site{nullptr};
    std::uint32_t line = 0;
    std::atomic<std::uint32_t> ready{0};
    std::atomic<std::uint64_t> count{0};
};

struct QMThreadAffinityTable {
    std::array<QMThreadAffinitySlot, kQMThreadAffinitySlotCount> slots;
    std::atomic<std::uint64_t> overflow{0};
};

// The process-wide table and overflow counter.
QMThreadAffinityTable& QMThreadAffinityProcessTable();

// The slot index a site and line start probing at.
std::uint64_t QMThreadAffinitySiteHash(const char* site, std::uint32_t line);

void QMThreadAffinityRecordViolationIn(QMThreadAffinityTable& table, const char* site, std::uint32_t line);
std::size_t QMThreadAffinityCopyViolationsFrom(const QMThreadAffinityTable& table,
                                               QMThreadAffinityViolation* out, std::size_t capacity);
QMThreadAffinityDiagnostics::Snapshot QMThreadAffinitySnapshotOf(const QMThreadAffinityTable& table);
std::string QMThreadAffinityReportText(const QMThreadAffinityDiagnostics::Snapshot& snapshot, bool traps);
