#pragma once
// Puts a writer into the state a take's opening leaves, for the tests of the operations that run
// on an open take before the opening itself is part of the writer, and a real asset writer for them.

#include <QMCodec/AssetWriter/QMAssetWriter.h>
#include <QMCodec/AssetWriter/QMAssetWriterInput.h>

#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <QMColorProcessing/Deinterlace/QMDeinterlacer.h>
#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>
#include <QMMovieWriter/Effects/QMObjectMatteRecordingBuffers.h>
#include <QMMovieWriter/Resize/QMWriterRecordResizeTransfer.h>
#include <QMMovieWriter/Writer/QMMovieWriter.h>
#include <QMObjectMatte/QMObjectMatteProcessor.h>
#include <functional>
#include <memory>
#include <mutex>

// A QuickTime asset writer for the path, not started yet (status unknown).
inline std::shared_ptr<QMAssetWriter> makeUnstartedAssetWriter(const std::filesystem::path& path) {
    auto writer = QMAssetWriter::make(path, QMAssetWriterFileType::quickTimeMovie);
    return writer ? *writer : nullptr;
}

struct QMMovieWriterTestAccess {
    static void edit(QMMovieWriter& writer, const std::function<void(QMMovieWriterState&)>& change) {
        std::lock_guard lock(writer.mutex_);
        change(writer.state_);
    }
    static void setWriting(QMMovieWriter& writer, bool writing) { writer.writing_.store(writing); }
    static void setFullGateEnabled(QMMovieWriter& writer, bool enabled) {
        writer.fullGateEnabled_.store(enabled);
    }
    static bool fullGateEnabled(const QMMovieWriter& writer) { return writer.fullGateEnabled_.load(); }
    static void setDelegates(QMMovieWriter& writer, bool classic, bool liveMXF) {
        writer.classicActive_.store(classic);
        writer.liveMXFActive_.store(liveMXF);
    }
    static void setRecordedSeconds(QMMovieWriter& writer, double seconds) {
        writer.recordedSeconds_.store(seconds);
    }

    static QMWriterRecordResizeTransfer& recordResizeTransfer(QMMovieWriter& writer) {
        return *writer.recordResizeTransfer_;
    }
    static QMPixelBufferRef applyRecordResize(QMMovieWriter& writer, const QMPixelBufferRef& frame) {
        std::lock_guard lock(writer.mutex_);
        return writer.applyRecordResizeLocked(frame);
    }
    static bool prepareRecordResizeResources(QMMovieWriter& writer, std::uint32_t inputPixelFormat) {
        std::lock_guard lock(writer.mutex_);
        return writer.prepareRecordResizeResourcesLocked(inputPixelFormat);
    }
    static bool hasResizeResources(const QMMovieWriter& writer) {
        return writer.resizeTransferSession_ != nullptr && writer.resizePool_ != nullptr;
    }

    // The effects a take's opening makes.
    static void installBurnInRenderer(QMMovieWriter& writer) {
        writer.burnInRenderer_ = std::make_unique<QMBurnInRenderer>();
    }
    static void installObjectMatteProcessor(QMMovieWriter& writer) {
        writer.objectMatteProcessor_ = std::make_unique<QMObjectMatteProcessor>();
    }
    static QMPixelBufferRef compositePlate(const QMMovieWriter& writer) { return writer.compositePlate_; }
    static bool applyPixelEffects(QMMovieWriter& writer, const QMPixelBufferRef& frame,
                                  std::string_view timecode) {
        std::lock_guard lock(writer.mutex_);
        return writer.applyPixelEffectsLocked(frame, timecode);
    }

    // An asset writer take that is writing, with the given writer and video input.
    static void openAssetWriterTake(QMMovieWriter& writer, std::shared_ptr<QMAssetWriter> assetWriter,
                                    std::shared_ptr<QMAssetWriterInput> videoInput, std::string path) {
        edit(writer, [&](QMMovieWriterState& state) {
            state.assetWriter = std::move(assetWriter);
            state.videoInput = std::move(videoInput);
            state.filePath = std::move(path);
        });
        setWriting(writer, true);
    }
};
