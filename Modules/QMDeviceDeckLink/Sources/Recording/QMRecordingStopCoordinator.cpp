#include "Recording/QMRecordingStopCoordinator.h"

#include "Input/QMWriterCallbackFailureLog.h"
#include "Recording/QMWriterTakeCompletionAggregator.h"

#include <QMDispatch/QMDispatchGroup.h>
#include <QMDispatch/QMDispatchQueue.h>
#include <QMFoundation/QMExceptionContainment.h>
#include <algorithm>
#include <atomic>
#include <exception>

namespace {

// Runs one report; an exception is logged under the guard's site and goes no further.
template <typename Body> void guarded(const char* site, Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& exception) {
        QMSDKLogException(site, exception.what());
    } catch (...) {
        QMSDKLogException(site, nullptr);
    }
}

// One writer call that may throw: an exception is logged with the call site and counts as failure.
template <typename Call> bool containedFinish(const char* site, Call&& call) noexcept {
    try {
        return call();
    } catch (const std::exception& exception) {
        QMLogWriterCallbackFailureNoThrow(site, exception.what());
    } catch (...) {
        QMLogWriterCallbackFailureNoThrow(site, nullptr);
    }
    return false;
}

// At least user-initiated, or the caller's class when that is higher.
QMQoSClass requiredFinishQoS() {
    const QMQoSClass caller = QMDispatchCurrentThreadQoS().qosClass;
    return static_cast<std::int32_t>(caller) > static_cast<std::int32_t>(QMQoSClass::userInitiated)
               ? caller
               : QMQoSClass::userInitiated;
}

} // namespace

struct QMRecordingStopCoordinator::Entry {
    std::shared_ptr<QMProResWriter> writer;
    std::string path;
    bool optional = false;
    bool finished = false;
    std::shared_ptr<std::atomic<bool>> resolved = std::make_shared<std::atomic<bool>>(false);
};

// What the handlers, the optional finish tasks and the aggregator share after the stop returned.
struct QMRecordingStopCoordinator::Bookkeeping {
    Reporting reporting;
    std::atomic<std::size_t> unresolved{0};
    std::atomic<bool> armed{false};
    std::atomic<bool> fired{false};
    std::shared_ptr<QMWriterTakeCompletionAggregator> aggregator;

    void resolved() {
        unresolved.fetch_sub(1, std::memory_order_acq_rel);
        tryFinalNotice();
    }
    void tryFinalNotice() {
        if (armed.load(std::memory_order_acquire) && unresolved.load(std::memory_order_acquire) == 0 &&
            !fired.exchange(true, std::memory_order_acq_rel)) {
            reporting.finalNotice();
        }
    }
};

QMRecordingStopCoordinator::QMRecordingStopCoordinator(std::vector<std::shared_ptr<QMProResWriter>> writers,
                                                       bool asynchronous, bool appendedNoVideo,
                                                       Reporting reporting)
    : asynchronous_(asynchronous), appendedNoVideo_(appendedNoVideo),
      bookkeeping_(std::make_shared<Bookkeeping>()) {
    bookkeeping_->reporting = std::move(reporting);
    for (std::shared_ptr<QMProResWriter>& writer : writers) {
        if (!writer) {
            continue;
        }
        Entry entry;
        entry.path = writer->filePath();
        entry.optional = writer->isOptional();
        entry.writer = std::move(writer);
        if (!entry.optional) {
            requiredPaths_.push_back(entry.path);
        }
        entries_.push_back(std::move(entry));
    }
}

QMRecordingStopCoordinator::~QMRecordingStopCoordinator() = default;

void QMRecordingStopCoordinator::finishWriters() {
    if (!asynchronous_) {
        finishWritersSynchronously();
        return;
    }
    const std::shared_ptr<Bookkeeping> bookkeeping = bookkeeping_;
    bookkeeping->unresolved.store(entries_.size(), std::memory_order_release);
    bookkeeping->aggregator = std::make_shared<QMWriterTakeCompletionAggregator>(
        requiredPaths_, [weak = std::weak_ptr<Bookkeeping>(bookkeeping), appendedNoVideo = appendedNoVideo_](
                            const QMWriterTakeCompletionAggregator::Summary& summary) {
            const std::shared_ptr<Bookkeeping> shared = weak.lock();
            if (!shared) {
                return;
            }
            const Reporting& reporting = shared->reporting;
            std::vector<std::string> finalPaths;
            for (const auto& file : summary.completed) {
                finalPaths.push_back(file.finalPath);
            }
            reporting.completedPaths(finalPaths);
            for (const auto& file : summary.completed) {
                reporting.fileFinalized(file.attemptPath, file.finalPath, true);
            }
            if (!summary.completed.empty()) {
                reporting.takeCompleted();
            }
            const bool anyCompleted = !summary.completed.empty();
            // A take that never appended video only fails when something completed beside a failure.
            if (appendedNoVideo ? (summary.failed && anyCompleted) : (summary.failed || !anyCompleted)) {
                reporting.fileWriteFailed();
            }
        });
    for (Entry& entry : entries_) {
        // The handler keeps the bookkeeping: a writer may settle long after the stop returned.
        entry.writer->setDeferredFinishHandler(
            [shared = bookkeeping, resolved = entry.resolved,
             optional = entry.optional](QMProResWriter::FinishOutcome outcome, const std::string& attemptPath,
                                        const std::string& finalPath) {
                if (resolved->exchange(true, std::memory_order_acq_rel)) {
                    return;
                }
                if (optional) {
                    guarded("DeckLink.stop.optional.resolve", [&] {
                        shared->reporting.fileFinalized(attemptPath, finalPath,
                                                        QMProResWriter::finishCompleted(outcome));
                    });
                } else {
                    guarded("DeckLink.stop.required.resolve", [&] {
                        if (!QMProResWriter::finishCompleted(outcome)) {
                            shared->reporting.fileFinalized(attemptPath, finalPath, false);
                        }
                        shared->aggregator->report(outcome, attemptPath, finalPath);
                    });
                }
                shared->resolved();
            });
    }
    finishRequiredWriters();
    resolveRequiredWriters();
}

void QMRecordingStopCoordinator::finishRequiredWriters() {
    std::vector<Entry*> required;
    for (Entry& entry : entries_) {
        if (!entry.optional) {
            required.push_back(&entry);
        }
    }
    const auto finish = [appendedNoVideo = appendedNoVideo_](Entry& entry) {
        QMProResWriter& writer = *entry.writer;
        entry.finished = containedFinish("DeckLink.stop.required.complete", [&] {
            // An empty ordinary file of a take without video is finished without being kept as a take.
            const bool keep = !(appendedNoVideo && !writer.isPublicGrowingFile() && !writer.isClosed() &&
                                !writer.isLiveMXF() && writer.videoFramesAppended() == 0);
            return writer.complete(keep);
        });
    };
    if (required.size() < 2) {
        std::for_each(required.begin(), required.end(), [&](Entry* entry) { finish(*entry); });
        return;
    }
    const QMDispatchGroup group;
    const QMDispatchQueue queue = QMDispatchQueue::global(requiredFinishQoS());
    for (Entry* entry : required) {
        group.async(queue, [entry, &finish] { finish(*entry); });
    }
    group.wait();
}

void QMRecordingStopCoordinator::resolveRequiredWriters() {
    const std::shared_ptr<Bookkeeping>& bookkeeping = bookkeeping_;
    for (Entry& entry : entries_) {
        if (entry.optional) {
            continue; // finished after the stop (announce)
        }
        const bool deferred =
            !entry.finished && containedFinish("DeckLink.stop.lastCompleteWasDeferred",
                                               [&] { return entry.writer->lastCompleteWasDeferred(); });
        if (deferred) {
            fileWriteFailureMarked_ = true; // the handler settles the file; this finish failed
        } else if (!entry.resolved->exchange(true, std::memory_order_acq_rel)) {
            guarded("DeckLink.stop.fallback.resolve", [&] {
                bookkeeping->reporting.fileFinalized(entry.path, std::string(), false);
                bookkeeping->aggregator->report(QMProResWriter::kUnresolvedFinishFailure, entry.path,
                                                entry.path);
            });
            bookkeeping->resolved();
        }
        entry.writer.reset();
    }
}

void QMRecordingStopCoordinator::finishWritersSynchronously() {
    for (Entry& entry : entries_) {
        entry.finished = containedFinish("DeckLink.stop.required.complete",
                                         [&] { return entry.writer->abandonPreservingPublicMaster(); });
        if (entry.optional) {
            if (!entry.writer->isPublicGrowingFile()) {
                bookkeeping_->reporting.fileFinalized(entry.path, std::string(), false);
            }
        } else if (!entry.finished) {
            everyRequiredWriterFinished_ = false;
        }
        entry.writer.reset();
    }
}

void QMRecordingStopCoordinator::announce() {
    const std::shared_ptr<Bookkeeping> bookkeeping = bookkeeping_;
    if (!asynchronous_) {
        if (everyRequiredWriterFinished_) {
            bookkeeping->reporting.takeCompleted();
        } else if (!appendedNoVideo_) {
            bookkeeping->reporting.fileWriteFailed();
        }
        return;
    }
    bookkeeping->aggregator->arm();
    bookkeeping->armed.store(true, std::memory_order_release);
    bookkeeping->tryFinalNotice();
    const QMDispatchQueue utility = QMDispatchQueue::global(QMQoSClass::utility);
    for (Entry& entry : entries_) {
        if (!entry.optional) {
            continue;
        }
        utility.async([bookkeeping, writer = std::move(entry.writer), resolved = entry.resolved,
                       path = entry.path] {
            const bool finished = containedFinish("DeckLink.completeOptionalGrowingProxy",
                                                  [&] { return writer->complete(true); });
            const bool deferred = !finished && containedFinish("DeckLink.completeOptionalGrowingProxy", [&] {
                return writer->lastCompleteWasDeferred();
            });
            if (deferred || resolved->exchange(true, std::memory_order_acq_rel)) {
                return;
            }
            guarded("DeckLink.stop.optionalFallback.resolve",
                    [&] { bookkeeping->reporting.fileFinalized(path, std::string(), false); });
            bookkeeping->resolved();
        });
    }
    if (fileWriteFailureMarked_) {
        bookkeeping->reporting.fileWriteFailed();
    }
}
