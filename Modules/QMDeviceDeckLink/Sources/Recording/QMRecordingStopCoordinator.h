#pragma once
// Finishes the writers a stopped take leaves behind and reports the take's outcome, so that a take
// ends with at most one "recording completed" status and, when its required files did not complete,
// one "file write failed" error.
//
// A synchronous stop abandons every writer at once, keeping what they already made public. An
// asynchronous stop finishes every writer normally: the required ones before finishWriters returns
// (two or more concurrently, one task each on a global queue), the optional ones afterwards on the
// utility queue; each writer's outcome reaches the take's completion aggregator once, through the
// writer's deferred finish handler or, when that never came, as a failure. When every writer is
// resolved the final notice runs once.
//
// Ownership: the capture device makes one coordinator per stop on its writer queue and drops it after
// announce(); the bookkeeping the handlers and optional finish tasks share outlives it.
// Threads: finishWriters and announce run on the stop's thread, in this order. The report functions
// are called from that thread, from the writers' threads and from global queues.

#include <QMDeviceDeckLink/Recording/QMProResWriter.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMRecordingStopCoordinator {
public:
    // What the device does with a take's outcome. Every member must be set.
    struct Reporting {
        // One file's finalisation: attempt path, final path (empty when none), success.
        std::function<void(const std::string&, const std::string&, bool)> fileFinalized;
        // The final paths of the files that completed, once per asynchronous take.
        std::function<void(std::vector<std::string>)> completedPaths;
        std::function<void()> takeCompleted;
        std::function<void()> fileWriteFailed;
        // Every writer of an asynchronous take is resolved (runs once).
        std::function<void()> finalNotice;
    };

    QMRecordingStopCoordinator(std::vector<std::shared_ptr<QMProResWriter>> writers, bool asynchronous,
                               bool appendedNoVideo, Reporting reporting);
    ~QMRecordingStopCoordinator();
    QMRecordingStopCoordinator(const QMRecordingStopCoordinator&) = delete;
    QMRecordingStopCoordinator& operator=(const QMRecordingStopCoordinator&) = delete;

    // Installs the finish handlers (asynchronous stop), finishes the writers the stop waits for and
    // resolves those whose handler will never come. Releases the writer references it no longer needs.
    void finishWriters();
    // The file paths of the required writers (the take's last completed paths after a synchronous stop).
    const std::vector<std::string>& requiredPaths() const { return requiredPaths_; }
    // Arms the completion and queues the optional finishes (asynchronous), or reports a synchronous
    // take's outcome.
    void announce();

private:
    struct Entry;
    struct Bookkeeping;

    void finishRequiredWriters();
    void resolveRequiredWriters();
    void finishWritersSynchronously();

    std::vector<Entry> entries_;
    std::vector<std::string> requiredPaths_;
    const bool asynchronous_;
    const bool appendedNoVideo_;
    bool fileWriteFailureMarked_ = false;
    bool everyRequiredWriterFinished_ = true;
    std::shared_ptr<Bookkeeping> bookkeeping_;
};
