#pragma once
// The record of a source's latest automatic resume after a signal outage. Created when the resume
// is requested (with the token and start-request sequence of the start it issued); the writer
// fields are filled in as the resumed take's writer reports its start and acceptance, and
// blockedUntilCameraLow is set when the resumed take drops again too soon. Owned by the view
// model's recording logic on the main thread.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMFoundationKit/QMDate.h>
#include <QMFoundationKit/QMUUID.h>
#include <cstdint>
#include <optional>

struct RecordFlagOutageResumeRecord {
    QMDate lastResumeAt;
    bool blockedUntilCameraLow;
    std::optional<QMUUID> startToken;
    std::optional<std::uint64_t> startRequestSequence;
    std::optional<QMDate> writerStartedAt;
    std::optional<std::uint64_t> writerGeneration;
    bool writerAcceptanceConfirmed;

    RecordFlagOutageResumeRecord(QMDate lastResumeAt_, bool blockedUntilCameraLow_,
                                 std::optional<QMUUID> startToken_ = std::nullopt,
                                 std::optional<std::uint64_t> startRequestSequence_ = std::nullopt,
                                 std::optional<QMDate> writerStartedAt_ = std::nullopt,
                                 std::optional<std::uint64_t> writerGeneration_ = std::nullopt,
                                 bool writerAcceptanceConfirmed_ = false)
        : lastResumeAt(lastResumeAt_), blockedUntilCameraLow(blockedUntilCameraLow_), startToken(startToken_),
          startRequestSequence(startRequestSequence_), writerStartedAt(writerStartedAt_),
          writerGeneration(writerGeneration_), writerAcceptanceConfirmed(writerAcceptanceConfirmed_) {}

    friend bool operator==(const RecordFlagOutageResumeRecord&,
                           const RecordFlagOutageResumeRecord&) = default;
};
