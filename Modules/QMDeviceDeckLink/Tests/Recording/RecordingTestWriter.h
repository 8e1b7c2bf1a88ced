#pragma once
// A destination writer for the recording tests: it keeps the presentation timeline of the frames
// appended to it (each frame starts where the previous one ended) and answers what a take asks of a
// writer (its media action ordinal and paths, whether it writes live MXF).

#include "Recording/NeutralProResWriter.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm_recording_test {

class RecordingTestWriter final : public NeutralProResWriter,
                                  public std::enable_shared_from_this<RecordingTestWriter> {
public:
    static std::shared_ptr<RecordingTestWriter> make(std::int32_t ordinal, std::string path,
                                                     bool liveMXF = false) {
        return std::shared_ptr<RecordingTestWriter>(
            new RecordingTestWriter(ordinal, std::move(path), liveMXF));
    }

    std::int32_t nativeMediaActionWriterOrdinal() const override { return ordinal_; }
    std::string acceptedFilePathForMediaAction() const override { return path_ + ".attempt"; }
    std::string publishedFilePathForMediaAction() const override { return path_; }
    bool isLiveMXF() const override { return liveMXF_; }

    // Appends one frame of that duration and answers where it was put.
    QMVideoAppendPosition appendVideo(std::int64_t duration, std::int32_t timeScale) {
        std::lock_guard lock(mutex_);
        const QMMediaTime start = QMMediaTime::make(nextValue_, timeScale);
        nextValue_ += duration;
        appended_.push_back(start);
        return {shared_from_this(), start};
    }
    std::vector<QMMediaTime> appended() const {
        std::lock_guard lock(mutex_);
        return appended_;
    }

private:
    RecordingTestWriter(std::int32_t ordinal, std::string path, bool liveMXF)
        : ordinal_(ordinal), path_(std::move(path)), liveMXF_(liveMXF) {}

    const std::int32_t ordinal_;
    const std::string path_;
    const bool liveMXF_;
    mutable std::mutex mutex_;
    std::int64_t nextValue_ = 0;
    std::vector<QMMediaTime> appended_;
};

} // namespace qm_recording_test
