#pragma once
// How a take's file is published and finalised: published at its final name when it completes, or
// handed off for deferred publication, or written in place at its public path while it grows (with
// its movie fragment intervals), and the proof of what the destination volume can do when the file
// is renamed into place. Filled by the writer settings decode; the writer keeps a copy per take.
// Plain values: copy them freely; any thread.

#include <cstdint>

// The finalisation capability proven for the destination volume.
struct QMFinalizationReceipt {
    // The volume's device identifier.
    std::uint64_t deviceIdentifier = 0;
    // 0: the volume supports the exclusive rename; 1: it needs the verified fallback.
    std::uint32_t mode = 0;
    bool present = false;

    friend bool operator==(const QMFinalizationReceipt&, const QMFinalizationReceipt&) = default;
};

inline QMFinalizationReceipt QMFinalizationReceiptMake(std::uint64_t deviceIdentifier, std::uint32_t mode) {
    return QMFinalizationReceipt{deviceIdentifier, mode, true};
}

struct QMWriterFileLifecyclePolicy {
    bool deferPublicPublication = false;
    // The take is written in place at its public path and may be read while it grows.
    bool publicWhileWriting = false;
    bool writerOptional = false;
    // Movie fragment intervals of a growing file, in seconds.
    double movieFragmentSeconds = 0;
    double initialMovieFragmentSeconds = 0;
    bool autoSplitEnabled = false;
    QMFinalizationReceipt finalizationReceipt;

    bool isPublicGrowingFile() const { return publicWhileWriting; }

    friend bool operator==(const QMWriterFileLifecyclePolicy&, const QMWriterFileLifecyclePolicy&) = default;
};
