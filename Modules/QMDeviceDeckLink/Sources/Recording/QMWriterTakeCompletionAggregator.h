#pragma once
// Gathers the outcomes of a take's required writers and answers once, when it is armed and every
// required writer has reported: which files completed (attempt path and final path) and whether any
// outcome carries an issue. A report for a path it does not wait for, or a second report for a path,
// changes nothing.
//
// Ownership: shared (std::shared_ptr) by the stop and the writers' deferred finish handlers.
// Threads: every member may be called from any thread; the completion runs once, on the thread of
// the call that completed the set (arm or the last report), outside the aggregator's lock.

#include <QMDeviceDeckLink/Recording/QMProResWriter.h>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class QMWriterTakeCompletionAggregator {
public:
    struct CompletedFile {
        std::string attemptPath;
        std::string finalPath; // the attempt path when the writer named no other
        friend bool operator==(const CompletedFile&, const CompletedFile&) = default;
    };
    struct Summary {
        std::vector<CompletedFile> completed;
        bool failed = false; // some outcome carries an issue
    };
    using Completion = std::function<void(const Summary&)>;

    QMWriterTakeCompletionAggregator(std::vector<std::string> requiredPaths, Completion completion);

    void arm();
    void report(QMProResWriter::FinishOutcome outcome, const std::string& attemptPath,
                const std::string& finalPath);

private:
    void completeIfDue(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::vector<std::string> awaitedPaths_; // under mutex_; a path leaves when it reported
    Summary summary_;                       // under mutex_
    Completion completion_;                 // under mutex_; emptied when it runs
    bool armed_ = false;                    // under mutex_
};
