#include "Recording/TakeFileWriter.h"

#include <chrono>
#include <fstream>
#include <stdexcept>

namespace recording_test {

TakeFileWriter::TakeFileWriter(std::filesystem::path path, Options options)
    : partial_(path.string() + ".partial"), path_(std::move(path)), options_(options) {
    std::ofstream(partial_, std::ios::binary);
}

TakeFileWriter::~TakeFileWriter() {
    releaseFinish();
    if (finisher_.joinable()) {
        finisher_.join();
    }
}

void TakeFileWriter::appendFrame() {
    std::lock_guard lock(mutex_);
    std::ofstream(partial_, std::ios::binary | std::ios::app) << "frame " << frames_ << '\n';
    ++frames_;
}

void TakeFileWriter::holdFinish() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void TakeFileWriter::releaseFinish() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

bool TakeFileWriter::waitSettled() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return settled_; });
}

std::string TakeFileWriter::filePath() const {
    std::lock_guard lock(mutex_);
    return path_.string();
}

bool TakeFileWriter::renameOutputFile(const std::string& newPath) {
    std::lock_guard lock(mutex_);
    if (closed_) {
        return false;
    }
    path_ = newPath;
    return true;
}

bool TakeFileWriter::isClosed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

std::uint64_t TakeFileWriter::videoFramesAppended() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

void TakeFileWriter::setDeferredFinishHandler(DeferredFinishHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

bool TakeFileWriter::complete(bool keep) {
    {
        std::lock_guard lock(mutex_);
        ++finishCalls_;
        keep_ = keep;
        closed_ = true;
        deferred_ = options_.finish == Finish::deferred;
        completedOn_ = std::this_thread::get_id();
    }
    changed_.notify_all();
    switch (options_.finish) {
    case Finish::throws:
        throw std::runtime_error("the disk went away");
    case Finish::fails:
        return false;
    case Finish::atOnce:
    case Finish::deferred:
        break;
    }
    finisher_ = std::thread([this, keep] { settle(keep); });
    if (options_.finish == Finish::deferred) {
        return false;
    }
    finisher_.join();
    return true;
}

void TakeFileWriter::settle(bool keep) {
    DeferredFinishHandler handler;
    std::filesystem::path path;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !held_; });
        handler = handler_;
        path = path_;
    }
    std::error_code ignored;
    if (keep) {
        std::filesystem::rename(partial_, path, ignored);
    } else {
        std::filesystem::remove(partial_, ignored);
    }
    if (handler) {
        handler(keep ? options_.outcome : kDiscardedOutcome, path.string(),
                keep ? path.string() : std::string());
    }
    {
        std::lock_guard lock(mutex_);
        settled_ = true;
        settledOn_ = std::this_thread::get_id();
    }
    changed_.notify_all();
}

bool TakeFileWriter::lastCompleteWasDeferred() const {
    std::lock_guard lock(mutex_);
    return deferred_;
}

bool TakeFileWriter::abandonPreservingPublicMaster() {
    std::lock_guard lock(mutex_);
    ++finishCalls_;
    changed_.notify_all();
    abandoned_ = true;
    closed_ = true;
    if (options_.finish == Finish::throws) {
        throw std::runtime_error("the disk went away");
    }
    if (options_.finish == Finish::fails) {
        return false;
    }
    // What was written is kept where it stands, under its final name.
    std::error_code ignored;
    std::filesystem::rename(partial_, path_, ignored);
    return true;
}

int TakeFileWriter::finishCalls() const {
    std::lock_guard lock(mutex_);
    return finishCalls_;
}

std::optional<bool> TakeFileWriter::keepAsked() const {
    std::lock_guard lock(mutex_);
    return keep_;
}

bool TakeFileWriter::abandoned() const {
    std::lock_guard lock(mutex_);
    return abandoned_;
}

std::thread::id TakeFileWriter::settledOn() const {
    std::lock_guard lock(mutex_);
    return settledOn_;
}

bool TakeFileWriter::waitFinishCalled() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return finishCalls_ > 0; });
}

std::thread::id TakeFileWriter::completedOn() const {
    std::lock_guard lock(mutex_);
    return completedOn_;
}

} // namespace recording_test
