#pragma once
// Scales a take's frames into its record raster before they are encoded, carrying exactly the colour
// tags the encoder was configured with. Two routes, numbered as the rules core numbers them: 1
// transfers the source straight into the record frame; 3 (for 'v210' input) first widens the
// source exactly to 16-bit 4:2:2 ('v216') on the GPU, then transfers that (or hands it over as it
// stands when no scaling is needed). The rules core picks the next route to try; a route is proven
// once per input format by encoding a probe frame with the take's codec.
//
// Ownership: the writer owns one per take, plus the transfer session and the pool of record-raster
// frames it lends to each call (not kept). Threads: not thread-safe; the writer calls it under its
// lock.

#include <QMCodec/Transfer/QMPixelTransferSession.h>
#include <QMColorProcessing/BurnIn/QMBurnInPixelBufferPool.h>
#include <QMColorProcessing/V210/QMV210MetalWidening.h>
#include <QMMedia/QMPixelBuffer.h>
#include <QMMedia/SampleBuffer/QMFormatDescription.h>
#include <QMMedia/Time/QMMediaTime.h>
#include <cstdint>
#include <optional>
#include <string_view>

// Platform statuses of the resize steps.
inline constexpr std::int32_t kQMWriterResizeStatusInvalidArgument = -6661;
inline constexpr std::int32_t kQMWriterResizeStatusParameterError = -12902;
inline constexpr std::int32_t kQMWriterResizeStatusTransferNotSupported = -12905;

// Route numbers and the bit sets of routes.
inline constexpr std::uint32_t kQMWriterResizeDirectPath = 1;
inline constexpr std::uint32_t kQMWriterResizeWidePath = 3;

// Two transfer-function tags are equivalent when both are present and equal, or each is Rec. 709
// or Rec. 2020 (the same SDR curve).
bool QMWriterTransferTagsEquivalent(std::string_view a, std::string_view b);

class QMWriterRecordResizeTransfer {
public:
    QMWriterRecordResizeTransfer() = default;
    QMWriterRecordResizeTransfer(const QMWriterRecordResizeTransfer&) = delete;
    QMWriterRecordResizeTransfer& operator=(const QMWriterRecordResizeTransfer&) = delete;

    // Resets, then keeps the sizes (non-zero; targets below 2^31), the codec (exactly four
    // characters), the encoder's colour tags (primaries, transfer function, matrix) and the frame
    // duration (numeric, above zero). A refusal leaves the reset state.
    bool configure(std::uint64_t sourceWidth, std::uint64_t sourceHeight, std::uint64_t targetWidth,
                   std::uint64_t targetHeight, std::string_view codec,
                   const QMVideoColorExtensions& colorProperties, QMMediaTime frameDuration);
    // Forgets everything configure and the copies learnt, and releases the wide pool.
    void reset();

    // One resized copy of the source, tagged with the configured colour; `validate` proves a route
    // not yet proven for the input format with a probe encode. Null with lastStatus() on failure.
    // `session` may be null only when no scaling is needed.
    QMPixelBufferRef copy(const QMPixelBufferRef& source, QMPixelTransferSession* session,
                          QMBurnInPixelBufferPool* pool, QMV210MetalWidening* widening, bool validate);
    // Proves the routes before the take: the first copy's route, then the other one (whose result
    // does not matter). Hands over the first copy.
    QMPixelBufferRef preflight(const QMPixelBufferRef& source, QMPixelTransferSession* session,
                               QMBurnInPixelBufferPool* pool, QMV210MetalWidening* widening);
    // A video-black frame of the size and format, for a preflight before the first real frame.
    static QMPixelBufferRef copySynthetic(std::int32_t width, std::int32_t height, std::uint32_t pixelFormat);

    std::int32_t lastStatus() const { return lastStatus_; }
    std::uint32_t selectedPath() const { return selectedPath_; }
    std::uint32_t validatedPaths() const { return validatedPaths_; }
    std::uint32_t triedPaths() const { return triedPaths_; }

    // Steps of copy. Whether the source's own colour tags agree with the configured ones (absent
    // tags agree); a mismatch is logged once until the next reset.
    bool sourceColorMatches(const QMPixelBuffer& source);
    // The source widened into a frame of the wide pool.
    QMPixelBufferRef copyWide(const QMPixelBufferRef& source, QMV210MetalWidening* widening);
    // Sets each missing colour tag of the output to the configured one (differing ones are logged
    // once and kept); fails when a configured tag is missing.
    bool finishColorTags(QMPixelBuffer& frame);
    // Encodes the frame once with the configured codec and checks what comes out.
    bool probeEncode(const QMPixelBufferRef& frame);

private:
    // Sets the configured colour as the session's destination colour; a missing tag refuses.
    bool configureSession(QMPixelTransferSession* session);
    QMPixelBufferRef attempt(std::uint32_t route, const QMPixelBufferRef& source,
                             QMPixelTransferSession* session, QMBurnInPixelBufferPool* pool,
                             QMV210MetalWidening* widening, bool scaling);
    std::int32_t transfer(QMPixelTransferSession* session, const QMPixelBuffer& source,
                          QMPixelBuffer& destination);

    std::optional<QMBurnInPixelBufferPool> widePool_;
    // The session whose destination colour was last set (compared, never used through this).
    const QMPixelTransferSession* configuredSession_ = nullptr;
    QMVideoColorExtensions colorProperties_;
    std::uint64_t sourceWidth_ = 0;
    std::uint64_t sourceHeight_ = 0;
    std::uint64_t targetWidth_ = 0;
    std::uint64_t targetHeight_ = 0;
    std::uint32_t inputFormat_ = 0;
    std::uint32_t codec_ = 0;
    QMMediaTime frameDuration_ = QMMediaTime::invalidTime();
    std::uint32_t selectedPath_ = 0;
    std::uint32_t triedPaths_ = 0;
    std::uint32_t validatedPaths_ = 0;
    std::int32_t lastStatus_ = 0;
    bool sourceColorWarned_ = false;
    bool outputColorWarned_ = false;
};
