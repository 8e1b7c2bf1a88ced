#include <QMMovieWriter/Failure/QMRecordingFailureFacts.h>
#include <QMMovieWriter/Writer/QMMovieWriter.h>

QMMovieWriterState QMMovieWriter::stateSnapshot() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::uint64_t QMMovieWriter::nextDiagnosticInstance() {
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void QMMovieWriter::addChapterMarker(double seconds, std::string name) {
    if (publicGrowingFile_.load(std::memory_order_acquire)) {
        return;
    }
    std::lock_guard lock(chapterMutex_);
    QMChapterTrack::appendBoundedMarker(chapterMarkers_, QMChapterEntry{seconds, std::move(name)});
}

void QMMovieWriter::addChapterMarkerNow(std::string name) {
    addChapterMarker(recordedSeconds_.load(std::memory_order_acquire), std::move(name));
}

std::vector<QMChapterEntry> QMMovieWriter::chapterMarkers() const {
    std::lock_guard lock(chapterMutex_);
    return chapterMarkers_;
}

void QMMovieWriter::resetChapterMarkersForTake(bool publicGrowingFile) {
    std::lock_guard lock(chapterMutex_);
    chapterMarkers_.clear();
    publicGrowingFile_.store(publicGrowingFile, std::memory_order_release);
}

QMCoreRecordingFailureFacts QMMovieWriter::recordingFailureFacts() const {
    std::lock_guard lock(mutex_);
    return state_.failureFacts;
}

std::string QMMovieWriter::recordingFailureLine(QMCoreRecordingFailureFacts facts, std::string_view cause,
                                                std::string_view detail) {
    return QMRecordingFailureLineOfFacts(facts, cause, detail);
}

void QMMovieWriter::noteFailureLocked(std::uint32_t stage, QMAJAVideoWriteDisposition disposition,
                                      std::int32_t status, bool hasStatus, const QMWriterErrorRef& error,
                                      const QMPixelBuffer* buffer) {
    QMNoteRecordingFailure(state_, writing_.load(std::memory_order_acquire),
                           QMRecordingFailureNote{stage, disposition, status, hasStatus, error, buffer});
}
