#pragma once
// The readable side of the affinity checks: merged, sorted violation counts and the report text that
// the diagnostics bundle stores as "thread-affinity.txt". Allocates; call from any thread.

#include <cstdint>
#include <string>
#include <vector>

struct QMThreadAffinityDiagnostics {
    struct Entry {
        std::string site;
        std::uint32_t line = 0;
        std::uint64_t count = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    struct Snapshot {
        std::vector<Entry> entries;
        std::uint64_t overflow = 0;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };

    static Snapshot snapshot();
    static std::string reportText();
};
