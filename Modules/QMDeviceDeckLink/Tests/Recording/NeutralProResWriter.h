#pragma once
// The neutral answers of a take writer, for test writers that look at one side of it only: media is
// ignored (no video frame is appended), the writer has no identity or file, is required, and finishes at once
// with a complete outcome reported through its handler. Test writers derive from it and override what they
// test.

#include <QMDeviceDeckLink/Recording/QMProResWriter.h>
#include <atomic>
#include <mutex>
#include <utility>

namespace qm_recording_test {

class NeutralProResWriter : public QMProResWriter {
public:
    QMMediaTime writeVideoFrame(const QMCaptureRecordedVideo&,
                                const std::optional<QMCaptureRecordedAudio>&) override {
        return QMMediaTime::invalidTime();
    }
    void writeAudioPackets(const QMCaptureRecordedAudio&) override {}
    std::int32_t nativeMediaActionWriterOrdinal() const override { return 0; }
    std::string acceptedFilePathForMediaAction() const override { return {}; }
    std::string publishedFilePathForMediaAction() const override { return {}; }
    std::string filePath() const override { return {}; }
    bool isOptional() const override { return false; }
    bool isPublicGrowingFile() const override { return false; }
    bool isLiveMXF() const override { return false; }
    bool isClosed() const override { return finished_.load(); }
    std::uint64_t videoFramesAppended() const override { return 0; }
    bool renameOutputFile(const std::string&) override { return false; }
    void setDeferredFinishHandler(DeferredFinishHandler handler) override {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    bool complete(bool) override {
        finished_ = true;
        DeferredFinishHandler handler;
        {
            std::lock_guard lock(mutex_);
            handler = std::exchange(handler_, nullptr);
        }
        if (handler) {
            handler(0, filePath(), filePath());
        }
        return true;
    }
    bool lastCompleteWasDeferred() const override { return false; }
    bool abandonPreservingPublicMaster() override {
        finished_ = true;
        return true;
    }
    // Whether a stop completed or abandoned the writer.
    bool finished() const { return finished_.load(); }

private:
    std::mutex mutex_;
    DeferredFinishHandler handler_;
    std::atomic<bool> finished_{false};
};

} // namespace qm_recording_test
