#pragma once
// A take writer over a real file for the stop and watchdog tests: appended frames go to
// "<path>.partial"; finishing runs on the writer's own finisher thread, which moves the file to
// its path (keep) or removes it, then calls the deferred finish handler. A test may hold the finisher
// to race the stop with teardown, and chooses how complete answers.

#include "Recording/NeutralProResWriter.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace recording_test {

class TakeFileWriter final : public qm_recording_test::NeutralProResWriter {
public:
    enum class Finish {
        atOnce,   // complete waits for the finisher thread and answers true
        deferred, // complete answers false at once; the finisher settles the file later
        fails,    // complete answers false; nothing settles
        throws,   // complete throws
    };
    // What the finisher reports for a file it was told not to keep.
    static constexpr QMProResWriter::FinishOutcome kDiscardedOutcome = 3;

    struct Options {
        bool optional = false;
        bool publicGrowingFile = false;
        Finish finish = Finish::atOnce;
        QMProResWriter::FinishOutcome outcome = 0; // what the finisher reports for a kept file
    };

    TakeFileWriter(std::filesystem::path path, Options options);
    ~TakeFileWriter() override;

    void appendFrame();
    // Keeps the finisher thread from settling until releaseFinish.
    void holdFinish();
    void releaseFinish();
    // Waits (bounded) until the finisher settled the file; false on time-out.
    bool waitSettled();

    std::string filePath() const override;
    bool isOptional() const override { return options_.optional; }
    bool isPublicGrowingFile() const override { return options_.publicGrowingFile; }
    bool isLiveMXF() const override { return false; }
    bool isClosed() const override;
    std::uint64_t videoFramesAppended() const override;
    bool renameOutputFile(const std::string& newPath) override;
    void setDeferredFinishHandler(DeferredFinishHandler handler) override;
    bool complete(bool keep) override;
    bool lastCompleteWasDeferred() const override;
    bool abandonPreservingPublicMaster() override;

    // What the writer was asked.
    int finishCalls() const;
    std::optional<bool> keepAsked() const;
    bool abandoned() const;
    // Waits (bounded) until complete or abandon was called; false on time-out.
    bool waitFinishCalled();
    // The thread complete was called on, and the one that settled the file.
    std::thread::id completedOn() const;
    std::thread::id settledOn() const;

private:
    void settle(bool keep);

    const std::filesystem::path partial_; // where frames go until the file is settled
    std::filesystem::path path_;          // under mutex_
    const Options options_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    DeferredFinishHandler handler_;
    std::uint64_t frames_ = 0;
    bool closed_ = false;
    bool held_ = false;
    bool settled_ = false;
    bool deferred_ = false;
    bool abandoned_ = false;
    int finishCalls_ = 0;
    std::optional<bool> keep_;
    std::thread::id completedOn_;
    std::thread::id settledOn_;
    std::thread finisher_;
};

} // namespace recording_test
