#include <QMMedia/SampleBuffer/QMSampleBuffer.h>

bool QMSampleBuffer::timingCountFits(std::size_t entries, std::size_t samples) {
    return entries <= 1 || entries == samples;
}

QMExpected<QMSampleBuffer, QMSampleBufferError>
QMSampleBuffer::makeWithBlock(QMBlockBuffer block, QMFormatDescriptionRef format, std::size_t sampleCount,
                              std::vector<QMSampleTimingInfo> timing, std::vector<std::size_t> sampleSizes) {
    if (sampleCount == 0 || block.empty()) {
        return QMUnexpected(QMSampleBufferError::missingData);
    }
    if (!timingCountFits(timing.size(), sampleCount)) {
        return QMUnexpected(QMSampleBufferError::timingCountMismatch);
    }
    QMSampleBuffer buffer;
    if (sampleSizes.size() == 1) {
        // Checked by division so that a huge count cannot wrap the product.
        if (sampleSizes[0] == 0 || block.size() % sampleSizes[0] != 0 ||
            block.size() / sampleSizes[0] != sampleCount) {
            return QMUnexpected(QMSampleBufferError::sizeMismatch);
        }
        buffer.uniformSampleSize_ = sampleSizes[0];
    } else if (sampleSizes.size() == sampleCount) {
        buffer.sampleOffsets_.reserve(sampleCount + 1);
        std::size_t offset = 0;
        for (std::size_t size : sampleSizes) {
            buffer.sampleOffsets_.push_back(offset);
            if (size > block.size() - offset) {
                return QMUnexpected(QMSampleBufferError::sizeMismatch);
            }
            offset += size;
        }
        if (offset != block.size()) {
            return QMUnexpected(QMSampleBufferError::sizeMismatch);
        }
        buffer.sampleOffsets_.push_back(offset);
    } else {
        return QMUnexpected(QMSampleBufferError::sizeMismatch);
    }
    buffer.format_ = std::move(format);
    buffer.sampleCount_ = sampleCount;
    buffer.block_ = std::move(block);
    buffer.timing_ = std::move(timing);
    return buffer;
}

QMExpected<QMSampleBuffer, QMSampleBufferError>
QMSampleBuffer::makeWithPixelBuffer(QMPixelBufferRef pixels, QMFormatDescriptionRef format,
                                    QMSampleTimingInfo timing) {
    if (!pixels) {
        return QMUnexpected(QMSampleBufferError::missingData);
    }
    const QMVideoFormat* video = format ? format->video() : nullptr;
    if (video == nullptr || video->width != pixels->width() || video->height != pixels->height()) {
        return QMUnexpected(QMSampleBufferError::formatMismatch);
    }
    QMSampleBuffer buffer;
    buffer.format_ = std::move(format);
    buffer.sampleCount_ = 1;
    buffer.pixels_ = std::move(pixels);
    buffer.timing_ = {timing};
    return buffer;
}

QMExpected<QMSampleBuffer, QMSampleBufferError>
QMSampleBuffer::makeEmpty(QMFormatDescriptionRef format, std::vector<QMSampleTimingInfo> timing,
                          QMSampleBufferAttachments attachments) {
    if (timing.size() > 1) {
        return QMUnexpected(QMSampleBufferError::timingCountMismatch);
    }
    QMSampleBuffer buffer;
    buffer.format_ = std::move(format);
    buffer.timing_ = std::move(timing);
    buffer.bufferAttachments_ = attachments;
    return buffer;
}

QMSampleTimingInfo QMSampleBuffer::sampleTiming(std::size_t index) const {
    if (timing_.empty() || (index >= sampleCount_ && !(sampleCount_ == 0 && index == 0))) {
        return {};
    }
    if (timing_.size() > 1) {
        return timing_[index];
    }
    // One entry for all samples: sample i starts i durations later.
    QMSampleTimingInfo entry = timing_.front();
    if (index == 0) {
        return entry;
    }
    const QMMediaTime offset =
        QMMediaTimeMultiplyByRatio(entry.duration, static_cast<std::int64_t>(index), 1);
    entry.presentationTimeStamp = QMMediaTimeAdd(entry.presentationTimeStamp, offset);
    if (entry.decodeTimeStamp.isValid()) {
        entry.decodeTimeStamp = QMMediaTimeAdd(entry.decodeTimeStamp, offset);
    }
    return entry;
}

QMMediaTime QMSampleBuffer::presentationTimeStamp() const {
    if (timing_.empty()) {
        return QMMediaTime::invalidTime();
    }
    QMMediaTime earliest = timing_.front().presentationTimeStamp;
    for (const QMSampleTimingInfo& entry : timing_) {
        earliest = std::min(earliest, entry.presentationTimeStamp);
    }
    return earliest;
}

QMMediaTime QMSampleBuffer::decodeTimeStamp() const {
    return timing_.empty() ? QMMediaTime::invalidTime() : timing_.front().decodeTimeStamp;
}

QMMediaTime QMSampleBuffer::duration() const {
    if (timing_.empty()) {
        return QMMediaTime::invalidTime();
    }
    if (timing_.size() == 1) {
        const std::size_t samples = std::max<std::size_t>(sampleCount_, 1);
        return QMMediaTimeMultiplyByRatio(timing_.front().duration, static_cast<std::int64_t>(samples), 1);
    }
    QMMediaTime total = QMMediaTime::zero();
    for (const QMSampleTimingInfo& entry : timing_) {
        if (!entry.duration.isValid()) {
            return QMMediaTime::invalidTime();
        }
        total = QMMediaTimeAdd(total, entry.duration);
    }
    return total;
}

std::size_t QMSampleBuffer::sampleSize(std::size_t index) const {
    if (block_.empty() || index >= sampleCount_) {
        return 0;
    }
    return sampleOffsets_.empty() ? uniformSampleSize_ : sampleOffsets_[index + 1] - sampleOffsets_[index];
}

std::span<const std::uint8_t> QMSampleBuffer::sampleBytes(std::size_t index) const {
    const std::size_t size = sampleSize(index);
    if (size == 0) {
        return {};
    }
    const std::size_t offset = sampleOffsets_.empty() ? index * uniformSampleSize_ : sampleOffsets_[index];
    return block_.bytes().subspan(offset, size);
}

QMSampleAttachments QMSampleBuffer::sampleAttachments(std::size_t index) const {
    return index < sampleAttachments_.size() ? sampleAttachments_[index] : QMSampleAttachments{};
}

void QMSampleBuffer::setSampleAttachments(std::size_t index, const QMSampleAttachments& attachments) {
    if (index >= sampleCount_) {
        return;
    }
    if (sampleAttachments_.size() < sampleCount_) {
        sampleAttachments_.resize(sampleCount_);
    }
    sampleAttachments_[index] = attachments;
}

QMExpected<QMSampleBuffer, QMSampleBufferError>
QMSampleBuffer::retimed(std::vector<QMSampleTimingInfo> timing) const {
    if (!timingCountFits(timing.size(), std::max<std::size_t>(sampleCount_, 1))) {
        return QMUnexpected(QMSampleBufferError::timingCountMismatch);
    }
    QMSampleBuffer copy = *this;
    copy.timing_ = std::move(timing);
    return copy;
}
