#pragma once
// A frame colour receipt written onto a pixel buffer (the system's receipt attachment plus the
// buffer's colour tags) and completed from the colour tags a buffer already carries. Every
// captured buffer carries its receipt this way; writers, preview, colour processing, program
// output and every capture backend read and write it through these functions.
//
// The functions keep no state. A buffer's attachments are written only by the thread that owns the
// buffer at that moment; readers see it after it was handed over. A null buffer is allowed
// everywhere: writing does nothing, reading finds nothing.

#include <QMDeviceDeckLink/Input/QMFrameSignalReceipt.h>
#include <QMMedia/QMPixelBuffer.h>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// The system's attachment keys: the application identifier, a dot and "frame-signal-receipt.v1",
// "output-default-declaration.v1" or the retired "aja-register-monitor.v1".
const std::string& QMFrameSignalReceiptAttachmentKey();
const std::string& QMOutputDefaultDeclarationAttachmentKey();
const std::string& QMRetiredAJARegisterMonitorAttachmentKey();
// The platform attachments that state a buffer's colour: its colour tags, colour space, ICC
// profile, gamma and HDR metadata.
std::span<const std::string_view> QMSignalColorAuthorityAttachmentKeys();

// The colour tags a receipt asks for; each absent when the receipt has nothing to say for it.
struct QMSignalCoreVideoAttachmentPlan {
    std::optional<std::string_view> primaries;
    std::optional<std::string_view> transfer;
    std::optional<std::string_view> matrix;
    std::optional<std::string_view> colorSpaceName;
    friend bool operator==(const QMSignalCoreVideoAttachmentPlan&,
                           const QMSignalCoreVideoAttachmentPlan&) = default;
};

enum class QMSignalCoreVideoApplicationPolicy : std::uint8_t {
    // The receipt replaces whatever colour tags the buffer had.
    authoritative = 0,
    // The DeckLink capture path: tags the driver already set stay when they agree; missing ones are
    // filled.
    captureFill = 1,
};

// Empty without declared colour authority; otherwise from the presented description.
QMSignalCoreVideoAttachmentPlan
QMSignalCoreVideoAttachmentPlanForReceipt(const QMFrameSignalReceipt& receipt);

// The receipt attachment's value for a receipt: "v1:t:c:r:d" for a valid declared receipt,
// "invalid-v1:2" or "invalid-v1:1" for an observed-invalid one, none for any other.
std::optional<std::string> QMSignalReceiptAttachmentText(const QMFrameSignalReceipt& receipt);
// Writes (or removes) the receipt attachment alone.
void QMApplyExactSignalReceiptAttachment(QMPixelBuffer* buffer, const QMFrameSignalReceipt& receipt);
// The receipt a buffer's receipt attachment carries: none when the key is absent or the buffer
// carries the output-default declaration; a malformed value reads as observed invalid
// (frameInvalid).
std::optional<QMFrameSignalReceipt> QMReadExactSignalReceiptAttachment(const QMPixelBuffer* buffer);

// Writes the receipt onto the buffer: receipt attachment, output-default declaration and colour
// tags by the policy.
void QMApplySignalReceiptToCoreVideoBuffer(QMPixelBuffer* buffer, const QMFrameSignalReceipt& receipt,
                                           QMSignalCoreVideoApplicationPolicy policy);
// The receipt completed from the buffer's colour tags (unchanged when there is nothing to learn).
QMFrameSignalReceipt QMAugmentSignalReceiptFromCoreVideoBuffer(const QMFrameSignalReceipt& receipt,
                                                               const QMPixelBuffer* buffer);
// Whether the buffer declares Display P3 (its colour space, or P3 D65 primaries with the sRGB curve).
bool QMSignalCoreVideoHasResolvableDisplayP3Contract(const QMPixelBuffer* buffer);
// Folds an incoming colorimetry into the accumulated one; false (accumulated unchanged) on conflict.
bool QMMergeCoreVideoColorimetry(QMSignalColorimetry incoming, QMSignalColorimetry& accumulated);
// True only when the value is text equal to the platform string.
bool QMSignalAttachmentEquals(const std::optional<QMAttachment>& value, std::string_view platformString);

// The primaries, transfer function and Y'CbCr matrix texts of one buffer, copied for one frame on
// one thread. The take operations hand a value over and leave the slot empty.
class QMSignalCoreVideoAttachmentSnapshot {
public:
    // Clears the snapshot, then copies the three values that are text.
    void capture(const QMPixelBuffer* buffer);
    void clear();
    std::optional<std::string> takePrimaries() { return std::exchange(primaries_, std::nullopt); }
    std::optional<std::string> takeTransferFunction() {
        return std::exchange(transferFunction_, std::nullopt);
    }
    std::optional<std::string> takeYCbCrMatrix() { return std::exchange(matrix_, std::nullopt); }
    const std::optional<std::string>& primaries() const { return primaries_; }
    const std::optional<std::string>& transferFunction() const { return transferFunction_; }
    const std::optional<std::string>& yCbCrMatrix() const { return matrix_; }

private:
    std::optional<std::string> primaries_;
    std::optional<std::string> transferFunction_;
    std::optional<std::string> matrix_;
};
