#pragma once
// One or more media samples with their timing: compressed or audio samples in a block buffer, one
// picture in a pixel buffer, or no data at all (an empty edit that only occupies time).
//
// Timing: none, one entry for every sample (each sample then lasts the entry's duration and
// follows the one before), or one entry per sample. Sizes, for block data: one entry for every
// sample, or one per sample, adding up to the block's length.
//
// A sample buffer is a value: its payloads (block, pixel buffer, format description) are shared
// and immutable, so copies are cheap and a retimed copy shares the data. Any thread; a pixel
// buffer's pixels follow QMPixelBuffer's own rule (read-only once shared).

#include <QMBase/QMExpected.h>
#include <QMMedia/QMPixelBuffer.h>
#include <QMMedia/SampleBuffer/QMBlockBuffer.h>
#include <QMMedia/SampleBuffer/QMFormatDescription.h>
#include <QMMedia/Time/QMMediaTime.h>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct QMSampleTimingInfo {
    QMMediaTime duration;
    QMMediaTime presentationTimeStamp;
    // Invalid when the samples decode in presentation order.
    QMMediaTime decodeTimeStamp;

    friend bool operator==(const QMSampleTimingInfo&, const QMSampleTimingInfo&) = default;
};

// Per-sample attachments.
struct QMSampleAttachments {
    // Not a sync sample: decoding it needs an earlier sample.
    bool notSync = false;
    // Whether other samples must be decoded first; none when unknown.
    std::optional<bool> dependsOnOthers;
    // Decoded but never shown.
    bool doNotDisplay = false;

    friend bool operator==(const QMSampleAttachments&, const QMSampleAttachments&) = default;
};

// Attachments of the whole buffer, as an empty edit uses them.
struct QMSampleBufferAttachments {
    // The buffer stands for a stretch with no media.
    bool emptyMedia = false;
    // The empty media shows nothing at once instead of holding the last picture.
    bool displayEmptyMediaImmediately = false;
    // The buffer's presentation time ends the previous sample, whatever that sample's duration said.
    bool endsPreviousSampleDuration = false;

    friend bool operator==(const QMSampleBufferAttachments&, const QMSampleBufferAttachments&) = default;
};

enum class QMSampleBufferError : std::uint8_t {
    // Timing entries neither none, one nor one per sample.
    timingCountMismatch,
    // Size entries neither one nor one per sample, or not adding up to the block's length.
    sizeMismatch,
    // A pixel buffer without a video description, or one whose raster differs from it.
    formatMismatch,
    // Samples without data, or data without samples.
    missingData,
};

class QMSampleBuffer {
public:
    // Samples in a block buffer. `sampleSizes` holds one size for all samples or one per sample.
    static QMExpected<QMSampleBuffer, QMSampleBufferError>
    makeWithBlock(QMBlockBuffer block, QMFormatDescriptionRef format, std::size_t sampleCount,
                  std::vector<QMSampleTimingInfo> timing, std::vector<std::size_t> sampleSizes);
    // One picture. The format description must be video of the buffer's raster.
    static QMExpected<QMSampleBuffer, QMSampleBufferError>
    makeWithPixelBuffer(QMPixelBufferRef pixels, QMFormatDescriptionRef format, QMSampleTimingInfo timing);
    // No samples and no data: a stretch of the track's time (an empty edit, a gap marker). The
    // format description may be null.
    static QMExpected<QMSampleBuffer, QMSampleBufferError> makeEmpty(QMFormatDescriptionRef format,
                                                                     std::vector<QMSampleTimingInfo> timing,
                                                                     QMSampleBufferAttachments attachments);

    const QMFormatDescriptionRef& formatDescription() const { return format_; }
    std::size_t sampleCount() const { return sampleCount_; }
    // The block data; empty for a picture or an empty buffer.
    const QMBlockBuffer& dataBuffer() const { return block_; }
    // The picture; null for block data.
    const QMPixelBufferRef& imageBuffer() const { return pixels_; }

    // The timing entries as given (none, one, or one per sample).
    std::span<const QMSampleTimingInfo> timingEntries() const { return timing_; }
    // The timing of one sample (index below sampleCount); the single entry of an empty buffer at 0.
    QMSampleTimingInfo sampleTiming(std::size_t index) const;
    // The earliest presentation time of the samples (the entry's time for an empty buffer);
    // invalid without timing.
    QMMediaTime presentationTimeStamp() const;
    // The first sample's decode time; invalid when none was given.
    QMMediaTime decodeTimeStamp() const;
    // The samples' durations added up; invalid without timing or when a duration is invalid.
    QMMediaTime duration() const;

    // The size and bytes of one sample of block data (0 and empty otherwise).
    std::size_t sampleSize(std::size_t index) const;
    std::span<const std::uint8_t> sampleBytes(std::size_t index) const;
    std::size_t totalSampleSize() const { return block_.size(); }

    // Per-sample attachments: default values until set; an index at or past sampleCount is
    // ignored by the setter and answers the defaults.
    QMSampleAttachments sampleAttachments(std::size_t index) const;
    void setSampleAttachments(std::size_t index, const QMSampleAttachments& attachments);
    const QMSampleBufferAttachments& bufferAttachments() const { return bufferAttachments_; }
    void setBufferAttachments(const QMSampleBufferAttachments& attachments) {
        bufferAttachments_ = attachments;
    }

    // A copy with other timing, sharing the data; the same count rules as at creation.
    QMExpected<QMSampleBuffer, QMSampleBufferError> retimed(std::vector<QMSampleTimingInfo> timing) const;

private:
    QMSampleBuffer() = default;
    static bool timingCountFits(std::size_t entries, std::size_t samples);

    QMFormatDescriptionRef format_;
    std::size_t sampleCount_ = 0;
    QMBlockBuffer block_;
    QMPixelBufferRef pixels_;
    std::vector<QMSampleTimingInfo> timing_;
    // Block data of equal samples keeps one size; otherwise each sample's offset, with the block's
    // length last (sampleCount + 1 entries).
    std::size_t uniformSampleSize_ = 0;
    std::vector<std::size_t> sampleOffsets_;
    // Empty until a sample's attachments are set (most buffers never have any).
    std::vector<QMSampleAttachments> sampleAttachments_;
    QMSampleBufferAttachments bufferAttachments_;
};
