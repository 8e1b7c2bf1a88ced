#pragma once
// The facts of a failed take that its one cause line is made of: where the pipeline broke (stage
// and disposition), the pixel route, the error chain's deepest cause, the take's codec, rasters and
// rate, the colour tags asked for and seen, and the machine's own facts.
//
// Pure functions on the caller's records, except the system facts, which are read once per process
// (thread-safe) and copied. The finishing failure reporter runs on the finalisation queue and
// touches only its copy and its shared record; see its comment.

#include <QMMedia/QMPixelBuffer.h>
#include <QMMovieWriter/Writer/QMMovieWriterState.h>
#include <QMMovieWriter/Writer/QMWriterError.h>
#include <RulesCore/qm_core_recording.h>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

// Zero-fills the field and copies at most its size less one byte of the text, cut at a byte.
template <std::size_t N> void QMRecordingCauseText(char (&field)[N], std::string_view text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// A record with only the operating system version, the hardware model and the professional codec
// plug-in filled (the last is empty: this platform has no such plug-ins).
QMCoreRecordingFailureFacts QMRecordingFailureSystemFacts();

// Takes code and domain from the error and then from each error under it, at most four deep; the
// deepest reached wins. Nothing for no error.
void QMApplyWriterErrorChain(QMCoreRecordingFailureFacts& facts, const QMWriterErrorRef& error);

// What noting one failure changes in the take's facts. `writing`: the take is open.
struct QMRecordingFailureNote {
    // 0: the stage the take last set.
    std::uint32_t stage = 0;
    QMAJAVideoWriteDisposition disposition = QMAJAVideoWriteDisposition::unknown;
    std::int32_t status = 0;
    bool hasStatus = false;
    // None: the take's stored error, else the asset writer's.
    QMWriterErrorRef error;
    // The failing buffer, if any.
    const QMPixelBuffer* buffer = nullptr;
};
void QMNoteRecordingFailure(QMMovieWriterState& state, bool writing, const QMRecordingFailureNote& note);

// The line of the facts with a cause and a detail; empty when it cannot be formed.
std::string QMRecordingFailureLineOfFacts(QMCoreRecordingFailureFacts facts, std::string_view cause,
                                          std::string_view detail);

// Reports a failure of finishing or publishing a take: built by the take's completion with a copy
// of its facts and its failure observer, run (at most once per failure) by the finaliser on its
// queue. Completion reads the shared record only after the finaliser has signalled it.
class QMRecordingFinishFailureReporter {
public:
    QMRecordingFinishFailureReporter(QMCoreRecordingFailureFacts facts, QMRecordingFailureObserver observer);

    // Stage 6 keeps a failure already noted during the take; otherwise the stage is set, the
    // ordinal advanced and the error replaced by the given one's chain.
    void operator()(std::uint32_t stage, const QMWriterErrorRef& error);

    const std::shared_ptr<QMCoreRecordingFailureFacts>& sharedFacts() const { return shared_; }

private:
    QMCoreRecordingFailureFacts facts_;
    QMRecordingFailureObserver observer_;
    std::shared_ptr<QMCoreRecordingFailureFacts> shared_;
};
