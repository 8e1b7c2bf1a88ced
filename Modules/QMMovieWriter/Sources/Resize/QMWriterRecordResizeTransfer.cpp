#include <QMCodec/Compression/QMCompressionSession.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <QMMedia/QMPixelFormat.h>
#include <QMMovieWriter/Resize/QMWriterRecordResizeTransfer.h>
#include <QMMovieWriter/Writer/QMMovieWriterState.h>
#include <RulesCore/qm_core_disk_guard.h>
#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

constexpr std::uint32_t kWideCapabilities =
    (1U << kQMWriterResizeDirectPath) | (1U << kQMWriterResizeWidePath);
constexpr std::uint32_t kDirectCapabilities = 1U << kQMWriterResizeDirectPath;
constexpr std::uint64_t kTargetLimit = std::uint64_t{1} << 31;
// 10-bit video black in 'v210' words: Cb Y Cr, then Y Cb Y, repeating.
constexpr std::uint32_t kV210BlackEven = 0x20010200U;
constexpr std::uint32_t kV210BlackOdd = 0x04080040U;

void resizeLog(const std::string& line) {
    std::fprintf(stderr, "[QMWriterResize] %s\n", line.c_str());
}

std::string formatLine(const char* format, auto... arguments) {
    char line[512];
    std::snprintf(line, sizeof line, format, arguments...);
    return line;
}

std::uint32_t transferCode(std::string_view tag) {
    if (tag == kQMImageBufferTransferFunction_ITU_R_709_2) {
        return QM_CORE_WRITER_TRANSFER_BT709;
    }
    if (tag == kQMImageBufferTransferFunction_ITU_R_2020) {
        return QM_CORE_WRITER_TRANSFER_BT2020;
    }
    return QM_CORE_WRITER_TRANSFER_OTHER;
}

// The colour axes in the order every step checks them: primaries, transfer function, matrix.
struct ColorAxis {
    std::string_view attachmentKey;
    std::string QMVideoColorExtensions::*field;
    bool transfer;
};

constexpr std::array<ColorAxis, 3> kColorAxes{{
    {kQMImageBufferColorPrimariesKey, &QMVideoColorExtensions::colorPrimaries, false},
    {kQMImageBufferTransferFunctionKey, &QMVideoColorExtensions::transferFunction, true},
    {kQMImageBufferYCbCrMatrixKey, &QMVideoColorExtensions::yCbCrMatrix, false},
}};

bool axisValuesAgree(const ColorAxis& axis, std::string_view expected, std::string_view observed) {
    return axis.transfer ? QMWriterTransferTagsEquivalent(expected, observed) : expected == observed;
}

std::optional<std::string> stringAttachment(const QMPixelBuffer& frame, std::string_view key) {
    const std::optional<QMAttachment> attachment = frame.attachment(key);
    if (!attachment) {
        return std::nullopt;
    }
    const std::string* text = std::get_if<std::string>(&attachment->value);
    return text != nullptr ? *text : std::string("<not text>");
}

std::optional<QMCompressionCodec> compressionCodecFor(std::uint32_t codec) {
    switch (codec) {
    case kQMVideoCodecProRes422Proxy:
        return QMCompressionCodec::proRes422Proxy;
    case kQMVideoCodecProRes422LT:
        return QMCompressionCodec::proRes422LT;
    case kQMVideoCodecProRes422:
        return QMCompressionCodec::proRes422;
    case kQMVideoCodecProRes422HQ:
        return QMCompressionCodec::proRes422HQ;
    case kQMVideoCodecProRes4444:
        return QMCompressionCodec::proRes4444;
    case kQMVideoCodecH264:
        return QMCompressionCodec::h264;
    case kQMVideoCodecHEVC:
        return QMCompressionCodec::hevc;
    case kQMVideoCodecDNxHR:
        return QMCompressionCodec::dnxhr;
    default:
        break;
    }
    // AVC-Intra: "ai5x" class 50, "ai1x" class 100.
    const std::uint32_t family = codec >> 8;
    if (family == ((std::uint32_t{'a'} << 16) | (std::uint32_t{'i'} << 8) | '5')) {
        return QMCompressionCodec::avcIntra50;
    }
    if (family == ((std::uint32_t{'a'} << 16) | (std::uint32_t{'i'} << 8) | '1')) {
        return QMCompressionCodec::avcIntra100;
    }
    return std::nullopt;
}

} // namespace

bool QMWriterTransferTagsEquivalent(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) {
        return false;
    }
    return a == b || qm_core_writer_sdr_transfer_tags_equivalent(transferCode(a), transferCode(b));
}

bool QMWriterRecordResizeTransfer::configure(std::uint64_t sourceWidth, std::uint64_t sourceHeight,
                                             std::uint64_t targetWidth, std::uint64_t targetHeight,
                                             std::string_view codec,
                                             const QMVideoColorExtensions& colorProperties,
                                             QMMediaTime frameDuration) {
    reset();
    if (sourceWidth == 0 || sourceHeight == 0 || targetWidth == 0 || targetHeight == 0 ||
        targetWidth >= kTargetLimit || targetHeight >= kTargetLimit || codec.size() != 4 ||
        !frameDuration.isNumeric() || frameDuration <= QMMediaTime::zero()) {
        return false;
    }
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    targetWidth_ = targetWidth;
    targetHeight_ = targetHeight;
    codec_ = QMMovieWriterCodecFourCC(codec);
    colorProperties_ = colorProperties;
    frameDuration_ = frameDuration;
    return true;
}

void QMWriterRecordResizeTransfer::reset() {
    widePool_.reset();
    configuredSession_ = nullptr;
    colorProperties_ = {};
    sourceWidth_ = sourceHeight_ = targetWidth_ = targetHeight_ = 0;
    inputFormat_ = 0;
    codec_ = 0;
    selectedPath_ = triedPaths_ = validatedPaths_ = 0;
    lastStatus_ = 0;
    sourceColorWarned_ = false;
    outputColorWarned_ = false;
    frameDuration_ = QMMediaTime::invalidTime();
}

QMPixelBufferRef QMWriterRecordResizeTransfer::copy(const QMPixelBufferRef& source,
                                                    QMPixelTransferSession* session,
                                                    QMBurnInPixelBufferPool* pool,
                                                    QMV210MetalWidening* widening, bool validate) {
    const bool identity = sourceWidth_ == targetWidth_ && sourceHeight_ == targetHeight_;
    if (!source || (session == nullptr && !identity) || pool == nullptr ||
        static_cast<std::uint64_t>(source->width()) != sourceWidth_ ||
        static_cast<std::uint64_t>(source->height()) != sourceHeight_) {
        lastStatus_ = kQMWriterResizeStatusInvalidArgument;
        return nullptr;
    }
    sourceColorMatches(*source);
    if (source->pixelFormat() != inputFormat_) {
        inputFormat_ = source->pixelFormat();
        validatedPaths_ = 0;
        selectedPath_ = 0;
        triedPaths_ = 0;
    }
    if (session != nullptr && session != configuredSession_ && !configureSession(session)) {
        return nullptr;
    }
    const bool wideInput = inputFormat_ == kQMPixelFormatV210;
    const std::uint32_t capabilities = wideInput ? kWideCapabilities : kDirectCapabilities;
    for (int attemptIndex = 0; attemptIndex < 2; ++attemptIndex) {
        const std::uint32_t route =
            selectedPath_ != 0 ? selectedPath_
                               : qm_core_writer_resize_next_path(capabilities, triedPaths_, !identity);
        if (route == 0) {
            if (lastStatus_ == 0) {
                lastStatus_ = kQMWriterResizeStatusTransferNotSupported;
            }
            return nullptr;
        }
        QMPixelBufferRef output = attempt(route, source, session, pool, widening, !identity);
        const std::uint32_t routeBit = 1U << route;
        const bool accepted =
            output && lastStatus_ == 0 && static_cast<std::uint64_t>(output->width()) == targetWidth_ &&
            static_cast<std::uint64_t>(output->height()) == targetHeight_ &&
            (!wideInput || output->pixelFormat() == kQMPixelFormatV216) && finishColorTags(*output) &&
            (!validate || (validatedPaths_ & routeBit) != 0 || probeEncode(output));
        if (accepted) {
            selectedPath_ = route;
            validatedPaths_ |= routeBit;
            return output;
        }
        output.reset();
        if (lastStatus_ == 0) {
            lastStatus_ = kQMWriterResizeStatusTransferNotSupported;
        }
        resizeLog(formatLine("disposition=resize path=%u status=%d input=%08x codec=%08x output=%zux%zu",
                             route, lastStatus_, inputFormat_, codec_, static_cast<std::size_t>(targetWidth_),
                             static_cast<std::size_t>(targetHeight_)));
        selectedPath_ = 0;
        triedPaths_ |= routeBit;
    }
    return nullptr;
}

bool QMWriterRecordResizeTransfer::configureSession(QMPixelTransferSession* session) {
    QMVideoColorExtensions destination;
    for (const ColorAxis& axis : kColorAxes) {
        const std::string& value = colorProperties_.*axis.field;
        if (value.empty()) {
            lastStatus_ = kQMWriterResizeStatusParameterError;
            return false;
        }
    }
    destination.colorPrimaries = colorProperties_.colorPrimaries;
    destination.transferFunction = colorProperties_.transferFunction;
    destination.yCbCrMatrix = colorProperties_.yCbCrMatrix;
    session->setDestinationColor(std::move(destination));
    configuredSession_ = session;
    return true;
}

QMPixelBufferRef QMWriterRecordResizeTransfer::attempt(std::uint32_t route, const QMPixelBufferRef& source,
                                                       QMPixelTransferSession* session,
                                                       QMBurnInPixelBufferPool* pool,
                                                       QMV210MetalWidening* widening, bool scaling) {
    QMPixelBufferRef output = pool->makeBuffer();
    if (!output) {
        lastStatus_ = kQMWriterResizeStatusInvalidArgument;
        return nullptr;
    }
    lastStatus_ = 0;
    if (route == kQMWriterResizeWidePath) {
        QMPixelBufferRef wide = copyWide(source, widening);
        if (!wide) {
            return nullptr;
        }
        if (!scaling) {
            lastStatus_ = 0;
            return wide;
        }
        lastStatus_ = transfer(session, *wide, *output);
        return output;
    }
    lastStatus_ = transfer(session, *source, *output);
    return output;
}

std::int32_t QMWriterRecordResizeTransfer::transfer(QMPixelTransferSession* session,
                                                    const QMPixelBuffer& source, QMPixelBuffer& destination) {
    if (session == nullptr) {
        return kQMWriterResizeStatusTransferNotSupported;
    }
    // The copy keeps what travels with the frame; the transfer then writes its colour tags.
    source.propagateAttachments(destination);
    const QMPixelTransferResult result = session->transfer(source, destination);
    if (result) {
        return 0;
    }
    return result.error().kind == QMPixelTransferError::Kind::invalidImage
               ? kQMWriterResizeStatusInvalidArgument
               : kQMWriterResizeStatusTransferNotSupported;
}

QMPixelBufferRef QMWriterRecordResizeTransfer::preflight(const QMPixelBufferRef& source,
                                                         QMPixelTransferSession* session,
                                                         QMBurnInPixelBufferPool* pool,
                                                         QMV210MetalWidening* widening) {
    QMPixelBufferRef first = copy(source, session, pool, widening, true);
    if (!first) {
        return nullptr;
    }
    const std::uint32_t proven = selectedPath_;
    selectedPath_ = 0;
    triedPaths_ |= 1U << proven;
    // Proves the other route too; its frame and its failure do not matter.
    (void)copy(source, session, pool, widening, true);
    selectedPath_ = proven;
    triedPaths_ = 0;
    lastStatus_ = 0;
    return first;
}

QMPixelBufferRef QMWriterRecordResizeTransfer::copySynthetic(std::int32_t width, std::int32_t height,
                                                             std::uint32_t pixelFormat) {
    QMPixelBufferRef frame = QMPixelBuffer::create(width, height, pixelFormat);
    if (!frame || pixelFormat != kQMPixelFormatV210) {
        return frame;
    }
    const std::size_t wordsPerRow = frame->bytesPerRow() / sizeof(std::uint32_t);
    std::span<std::byte> bytes = frame->bytes();
    for (std::int32_t row = 0; row < height; ++row) {
        std::byte* rowBytes = bytes.data() + static_cast<std::size_t>(row) * frame->bytesPerRow();
        for (std::size_t word = 0; word < wordsPerRow; ++word) {
            const std::uint32_t value = word % 2 == 0 ? kV210BlackEven : kV210BlackOdd;
            const std::array<std::byte, 4> little{std::byte(value & 0xFFU), std::byte((value >> 8) & 0xFFU),
                                                  std::byte((value >> 16) & 0xFFU),
                                                  std::byte((value >> 24) & 0xFFU)};
            std::memcpy(rowBytes + word * 4, little.data(), little.size());
        }
    }
    return frame;
}

bool QMWriterRecordResizeTransfer::sourceColorMatches(const QMPixelBuffer& source) {
    for (std::size_t index = 0; index < kColorAxes.size(); ++index) {
        const ColorAxis& axis = kColorAxes[index];
        const std::optional<std::string> observed = stringAttachment(source, axis.attachmentKey);
        const std::string& expected = colorProperties_.*axis.field;
        if (!observed || axisValuesAgree(axis, expected, *observed)) {
            continue;
        }
        if (!sourceColorWarned_) {
            sourceColorWarned_ = true;
            resizeLog(
                formatLine("disposition=resize sourceColorAxis=%d expected=%s observed=%s; keeping source "
                           "tags for VT conversion",
                           static_cast<int>(index), expected.c_str(), observed->c_str()));
        }
        return false;
    }
    return true;
}

QMPixelBufferRef QMWriterRecordResizeTransfer::copyWide(const QMPixelBufferRef& source,
                                                        QMV210MetalWidening* widening) {
    if (!widePool_) {
        widePool_ =
            QMBurnInPixelBufferPool::make(static_cast<std::int32_t>(sourceWidth_),
                                          static_cast<std::int32_t>(sourceHeight_), kQMPixelFormatV216);
        if (!widePool_) {
            lastStatus_ = kQMWriterResizeStatusInvalidArgument;
            return nullptr;
        }
    }
    QMPixelBufferRef wide = widePool_->makeBuffer();
    if (!wide || widening == nullptr) {
        lastStatus_ = kQMWriterResizeStatusInvalidArgument;
        return nullptr;
    }
    QMGPUError error;
    if (!widening->convert(source, wide, &error)) {
        lastStatus_ = kQMWriterResizeStatusTransferNotSupported;
        resizeLog(formatLine("disposition=resize path=metal domain=%s code=%ld",
                             error.message.empty() ? "(null)" : error.message.c_str(),
                             static_cast<long>(lastStatus_)));
        return nullptr;
    }
    source->propagateAttachments(*wide);
    lastStatus_ = 0;
    return wide;
}

bool QMWriterRecordResizeTransfer::finishColorTags(QMPixelBuffer& frame) {
    for (std::size_t index = 0; index < kColorAxes.size(); ++index) {
        const ColorAxis& axis = kColorAxes[index];
        const std::string& expected = colorProperties_.*axis.field;
        if (expected.empty()) {
            return false;
        }
        const std::optional<std::string> observed = stringAttachment(frame, axis.attachmentKey);
        if (!observed) {
            frame.setAttachment(axis.attachmentKey, expected, QMAttachmentMode::shouldPropagate);
        } else if (!axisValuesAgree(axis, expected, *observed) && !outputColorWarned_) {
            outputColorWarned_ = true;
            resizeLog(formatLine("disposition=resize colorAxis=%d expected=%s observed=%s",
                                 static_cast<int>(index), expected.c_str(), observed->c_str()));
        }
    }
    return true;
}

bool QMWriterRecordResizeTransfer::probeEncode(const QMPixelBufferRef& frame) {
    if (!frame) {
        lastStatus_ = kQMWriterResizeStatusInvalidArgument;
        return false;
    }
    const bool matchesTarget = static_cast<std::uint64_t>(frame->width()) == targetWidth_ &&
                               static_cast<std::uint64_t>(frame->height()) == targetHeight_;
    if (codec_ == kQMPixelFormatV210 || codec_ == kQMPixelFormat2vuy) {
        // Uncompressed targets store the frame as it stands: its description is the proof.
        QMVideoFormat format;
        format.codec = frame->pixelFormat();
        format.width = frame->width();
        format.height = frame->height();
        lastStatus_ = 0;
        return QMMakeFormatDescription(format) != nullptr && matchesTarget;
    }
    const std::optional<QMCompressionCodec> codec = compressionCodecFor(codec_);
    if (!codec) {
        lastStatus_ = kQMWriterResizeStatusTransferNotSupported;
        return false;
    }
    QMCompressionSettings settings;
    settings.codec = *codec;
    settings.width = static_cast<std::int32_t>(targetWidth_);
    settings.height = static_cast<std::int32_t>(targetHeight_);
    settings.frameDuration = frameDuration_;
    settings.queueCapacity = 1;
    for (const ColorAxis& axis : kColorAxes) {
        const std::string& value = colorProperties_.*axis.field;
        if (value.empty()) {
            lastStatus_ = kQMWriterResizeStatusParameterError;
            return false;
        }
        settings.color.*axis.field = value;
    }

    struct ProbeResult {
        std::mutex mutex;
        int callbacks = 0;
        bool good = false;
    };
    auto probe = std::make_shared<ProbeResult>();
    const std::uint32_t codecType = QMCompressionCodecType(*codec);
    const QMVideoColorExtensions expected = settings.color;
    const std::int32_t width = settings.width;
    const std::int32_t height = settings.height;
    auto session = QMCompressionSession::create(
        settings,
        [probe, codecType, expected, width, height](QMExpected<QMSampleBuffer, QMCompressionError> sample) {
            std::lock_guard lock(probe->mutex);
            ++probe->callbacks;
            if (!sample || sample->sampleCount() != 1 || !sample->formatDescription()) {
                return;
            }
            const QMFormatDescription& description = *sample->formatDescription();
            const QMVideoFormat* video = description.video();
            if (description.mediaSubType() != codecType || video == nullptr || video->width != width ||
                video->height != height) {
                return;
            }
            probe->good = true;
            for (std::size_t index = 0; index < kColorAxes.size(); ++index) {
                const ColorAxis& axis = kColorAxes[index];
                const std::string& wanted = expected.*axis.field;
                const std::string& observed = video->color.*axis.field;
                if (!axisValuesAgree(axis, wanted, observed)) {
                    resizeLog(
                        formatLine("disposition=encode probeColorAxis=%d expected=%s observed=%s; keeping "
                                   "encoded sample",
                                   static_cast<int>(index), wanted.c_str(), observed.c_str()));
                }
            }
        });
    if (!session) {
        lastStatus_ =
            session.error().status != 0 ? session.error().status : kQMWriterResizeStatusTransferNotSupported;
        return false;
    }
    const auto queued = (*session)->encodeFrame(frame, QMMediaTime::zero(), frameDuration_, true);
    (*session)->completeFrames();
    (*session)->invalidate();
    if (!queued) {
        lastStatus_ =
            queued.error().status != 0 ? queued.error().status : kQMWriterResizeStatusTransferNotSupported;
        return false;
    }
    std::lock_guard lock(probe->mutex);
    lastStatus_ = 0;
    return probe->callbacks == 1 && probe->good;
}
