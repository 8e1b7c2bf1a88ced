#pragma once
// QMConfigurationPersistenceLaneOf<Job>: the one place where configuration documents, the folder
// naming formats and the recording folder are written off the main thread. One serial queue at
// utility quality of service runs all of the lane's work in enqueue order:
// - autosaves, coalesced per slot (the lane's epoch plus the target file) so that only the newest
//   document of a burst is written;
// - ordered operations, run in submission order and never coalesced; each advances the epoch, so
//   coalescing never moves a document across one;
// - folder naming format snapshots, coalesced to the newest and stored in user defaults under
//   "qm.autoFolderFormatByMode";
// - the preparation of a recording folder.
//
// The lane is generic over its autosave job: a Job has a `fileURL` (std::filesystem::path) and a
// `perform()` returning `Job::Result`; the lane calls perform() only on its queue.
//
// Ownership: the lane owns its queue handle and its bookkeeping; queued blocks share the
// bookkeeping, so a lane destroyed with work still queued leaves that work safe to run.
// Threads: every member may be called from any thread, except performOrderedAndWait() and drain(),
// which must not be called on the lane's queue (they would wait for themselves). The lock is held
// only for bookkeeping, never across a job, an encode, a file operation or a callback.

#include <QMBase/QMNoDestructor.h>
#include <QMDispatch/QMDispatchQueue.h>
#include <QMFoundation/LatestMainValueDelivery.h>
#include <QMSettings/Configuration/ConfigurationPersistenceFolderFormats.h>
#include <QMSettings/Naming/FolderNamingPersistenceSnapshot.h>
#include <QMThreadKit/QMAssert.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <tuple>
#include <utility>

// The lane's default queue: serial, labelled with the application identifier followed by
// ".configuration.persistence", at utility quality of service, with no target.
QMDispatchQueue QMConfigurationPersistenceLaneDefaultQueue();

// Creates the folder with intermediate folders; an existing folder counts as success.
std::error_code QMConfigurationPersistenceCreateDirectory(const std::filesystem::path& directory);

template <class JobType> class QMConfigurationPersistenceLaneOf {
public:
    using Job = JobType;
    using Result = typename Job::Result;
    // Receives the job's result on the lane's queue.
    using Completion = std::function<void(Result)>;
    using Block = std::function<void()>;

    // Two autosaves share a slot only if they target the same file and no ordered operation was
    // submitted between them.
    struct Slot {
        std::uint64_t epoch = 0;
        std::filesystem::path fileURL;
        friend bool operator==(const Slot&, const Slot&) = default;
        friend bool operator<(const Slot& a, const Slot& b) {
            return std::tie(a.epoch, a.fileURL) < std::tie(b.epoch, b.fileURL);
        }
    };

    // The process-wide lane on the default queue, created on first use and never torn down.
    static QMConfigurationPersistenceLaneOf& shared() {
        static QMNoDestructor<QMConfigurationPersistenceLaneOf> lane;
        return lane.get();
    }

    // Tags the queue so that queue-affinity checks recognise it.
    explicit QMConfigurationPersistenceLaneOf(
        QMDispatchQueue queue = QMConfigurationPersistenceLaneDefaultQueue())
        : queue_(QMThreadAffinityTagged(std::move(queue))), state_(std::make_shared<State>()) {}

    QMConfigurationPersistenceLaneOf(const QMConfigurationPersistenceLaneOf&) = delete;
    QMConfigurationPersistenceLaneOf& operator=(const QMConfigurationPersistenceLaneOf&) = delete;

    const QMDispatchQueue& workerQueue() const { return queue_; }

    // Accepts an autosave and returns at once. The completion receives the job's result on the
    // lane's queue, or is never called when a newer autosave of the same slot replaces this one
    // before it starts.
    void submitAutosave(Job job, Completion completion) {
        bool hadEntry = false;
        Slot slot;
        {
            std::lock_guard lock(state_->lock);
            slot = Slot{state_->epoch, job.fileURL};
            auto found = state_->pendingAutosaves.find(slot);
            hadEntry = found != state_->pendingAutosaves.end();
            state_->pendingAutosaves.insert_or_assign(slot,
                                                      PendingAutosave{std::move(job), std::move(completion)});
        }
        if (hadEntry) {
            // The block already queued for the slot writes the newest job.
            return;
        }
        queue_.async([state = state_, queue = queue_, slot] {
            QMAssertOffMain();
            QMAssertOnQueue(queue);
            std::optional<PendingAutosave> entry;
            {
                std::lock_guard lock(state->lock);
                auto found = state->pendingAutosaves.find(slot);
                if (found == state->pendingAutosaves.end()) {
                    return;
                }
                entry.emplace(std::move(found->second));
                state->pendingAutosaves.erase(found);
            }
            Result result = entry->job.perform();
            if (entry->completion) {
                entry->completion(std::move(result));
            }
        });
    }

    // Advances the epoch and enqueues the block after everything enqueued before it.
    void submitOrdered(Block block) {
        {
            std::lock_guard lock(state_->lock);
            ++state_->epoch;
        }
        queue_.async([queue = queue_, block = std::move(block)] {
            QMAssertOffMain();
            QMAssertOnQueue(queue);
            block();
        });
    }

    // Advances the epoch, runs the job on the lane's queue after everything enqueued before it, and
    // blocks the caller until it has run.
    Result performOrderedAndWait(Job job) {
        QMAssertNotOnQueue(queue_);
        std::promise<Result> promise;
        auto future = promise.get_future();
        submitOrdered([&job, &promise] { promise.set_value(job.perform()); });
        return future.get();
    }

    // Runs the operation on the lane's queue as an ordered operation. `submitted` runs on the main
    // thread once the block is enqueued (call execute on the main thread); `completion` receives the
    // value on the main thread afterwards.
    template <class T>
    void execute(std::function<void()> submitted, std::function<T()> operation,
                 std::function<void(T)> completion) {
        QMAssertOnMain();
        auto delivery =
            LatestMainValueDelivery<T>::makeOnMain({}, [completion = std::move(completion)](T value) {
                if (completion) {
                    completion(std::move(value));
                }
            });
        // The delivery is held by the block until it has published; the published value holds it
        // until it has run on the main thread.
        submitOrdered([delivery, operation = std::move(operation)] { delivery->publish(operation()); });
        if (submitted) {
            submitted();
        }
    }

    // Blocks the caller until every block enqueued before the call has run.
    void drain() {
        QMAssertNotOnQueue(queue_);
        queue_.sync([] {});
    }

    // Accepts a folder-format snapshot and returns at once. `didPersist` runs on the lane's queue
    // after this snapshot has been stored; not when a newer snapshot replaced it before its write
    // started, nor when encoding failed.
    void submitFolderFormats(FolderNamingPersistenceSnapshot snapshot, Block didPersist) {
        bool hadPending = false;
        {
            std::lock_guard lock(state_->lock);
            const std::uint64_t revision = ++state_->folderFormatsRevision;
            state_->folderFormatsAwaitingPersistence = snapshot;
            hadPending = static_cast<bool>(state_->pendingFolderFormats);
            state_->pendingFolderFormats = [state = std::weak_ptr<State>(state_),
                                            snapshot = std::move(snapshot),
                                            didPersist = std::move(didPersist), revision] {
                if (qm_configuration_persistence::storeFolderFormats(snapshot) && didPersist) {
                    didPersist();
                }
                if (auto strong = state.lock()) {
                    std::lock_guard relock(strong->lock);
                    if (strong->folderFormatsRevision == revision) {
                        strong->folderFormatsAwaitingPersistence.reset();
                    }
                }
            };
        }
        if (hadPending) {
            return;
        }
        queue_.async([state = state_, queue = queue_] {
            QMAssertOffMain();
            QMAssertOnQueue(queue);
            Block write;
            {
                std::lock_guard lock(state->lock);
                write = std::move(state->pendingFolderFormats);
                state->pendingFolderFormats = nullptr;
            }
            if (write) {
                write();
            }
        });
    }

    // The newest submitted snapshot whose write has not finished yet.
    std::optional<FolderNamingPersistenceSnapshot> pendingFolderFormatsSnapshot() const {
        std::lock_guard lock(state_->lock);
        return state_->folderFormatsAwaitingPersistence;
    }

    // Creates the folder with intermediate folders on the lane's queue; errors give false.
    // `didPrepare` receives the flag on the lane's queue, then `completion` on the main thread.
    // Does not advance the epoch.
    void prepareRecordingDirectory(std::filesystem::path directory, std::function<void(bool)> didPrepare,
                                   std::function<void(bool)> completion = {}) {
        auto delivery =
            LatestMainValueDelivery<bool>::makeOnMain({}, [completion = std::move(completion)](bool ok) {
                if (completion) {
                    completion(ok);
                }
            });
        queue_.async(
            [queue = queue_, directory = std::move(directory), didPrepare = std::move(didPrepare), delivery] {
                QMAssertOffMain();
                QMAssertOnQueue(queue);
                const bool prepared = !QMConfigurationPersistenceCreateDirectory(directory);
                if (didPrepare) {
                    didPrepare(prepared);
                }
                delivery->publish(prepared);
            });
    }

private:
    struct PendingAutosave {
        Job job;
        Completion completion;
    };

    struct State {
        mutable std::mutex lock;
        std::uint64_t epoch = 0;
        std::map<Slot, PendingAutosave> pendingAutosaves;
        Block pendingFolderFormats;
        std::uint64_t folderFormatsRevision = 0;
        std::optional<FolderNamingPersistenceSnapshot> folderFormatsAwaitingPersistence;
    };

    QMDispatchQueue queue_;
    std::shared_ptr<State> state_;
};
