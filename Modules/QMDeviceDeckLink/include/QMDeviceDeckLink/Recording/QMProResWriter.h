#pragma once
// What the capture device's input side asks of one destination writer of a DeckLink take: the ordinal
// that labels its media positions, the paths its file is accepted and published under for media
// actions, and whether it writes live MXF. The writer itself (encoding, files, finalisation) belongs to
// the DeckLink movie writer, which implements this interface; takes hold writers by shared reference.
// Also what a writer reports for one appended video frame.
//
// Threads: every member may be called from any thread (the writer publishes these values atomically).

#include <QMMedia/Time/QMMediaTime.h>
#include <cstdint>
#include <memory>
#include <string>

class QMProResWriter {
public:
    virtual ~QMProResWriter() = default;
    // The writer's ordinal among a take's destinations.
    virtual std::int32_t nativeMediaActionWriterOrdinal() const = 0;
    // The path the writer accepted for media actions; empty when none.
    virtual std::string acceptedFilePathForMediaAction() const = 0;
    // The path the writer's file is published under for media actions; empty when none.
    virtual std::string publishedFilePathForMediaAction() const = 0;
    virtual bool isLiveMXF() const = 0;
};

// Where one writer put one video frame: not numeric when it did not append it.
struct QMVideoAppendPosition {
    std::shared_ptr<QMProResWriter> writer;
    QMMediaTime presentationTime = QMMediaTime::invalidTime();
};
