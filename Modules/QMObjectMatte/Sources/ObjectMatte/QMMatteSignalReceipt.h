#pragma once
// The colour receipt of a frame as the matte module reads and writes it: the observed colorimetry,
// transfer and range codes, the pixel disposition (fourth code) and whether the receipt is
// declared and valid, kept together with the rules core's own record it was made from.
// Also the few receipt operations around it: a preserved receipt and completion from a buffer's
// colour attachments (which the admission check reads), the receipt of processed Rec.709 pixels,
// and writing a receipt onto a buffer.
// Plain values and pure functions, except QMApplySignalReceiptToCoreVideoBuffer, which changes the
// buffer's attachments (call it only on a buffer you own and have not shared yet). Any thread.

#include <QMMedia/QMPixelBuffer.h>
#include <RulesCore/qm_core_signal.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct QMMatteSignalReceipt {
    std::int32_t observedColorimetry = 0;
    std::int32_t observedTransfer = 0;
    std::int32_t observedRange = 0;
    // The pixel disposition: 1 preserved, 2 processed into Rec.709.
    std::uint8_t fourthCode = 0;
    std::uint8_t declared = 0;
    std::uint8_t valid = 0;
    QMCoreSignalReceipt core{};

    static QMMatteSignalReceipt fromCore(const QMCoreSignalReceipt& core);
};

// The key of the receipt attachment: the application identifier + ".frame-signal-receipt.v1".
std::string_view QMMatteSignalReceiptAttachmentKey();

// The rules core's preserved receipt of a description (its transfer, colorimetry and range).
QMMatteSignalReceipt QMPreservedSignalReceipt(const QMCoreSignalDescription& description,
                                              std::uint32_t provenance, bool frameExact);

// The receipt completed with the buffer's colour evidence. Interpretive colour authorities (ICC
// profile, gamma, mastering display, content light level, log transfer) leave it undeclared and
// invalid; a receipt that is already valid stays as it is unless a colour tag contradicts it; an
// invalid or empty one is made from the tags (primaries, else colour space, and transfer function)
// when they name both colorimetry and transfer.
QMMatteSignalReceipt QMAugmentSignalReceiptFromCoreVideoBuffer(const QMMatteSignalReceipt& receipt,
                                                               const QMPixelBuffer& buffer);

// Whether the buffer carries an interpretive colour authority: an ICC profile, gamma level,
// mastering display colour volume, content light level or log transfer function attachment.
bool QMHasInterpretiveColorAuthority(const QMPixelBuffer& buffer);

// The rules core's receipt for pixels processed into Rec.709 from a source with that receipt.
QMMatteSignalReceipt QMSignalReceiptForProcessedRec709Pixels(const QMMatteSignalReceipt& receipt);

// Writes the receipt attachment ("v1:colorimetry:transfer:range:disposition", or "invalid-v1:N"
// for an invalid receipt) and the colour tags that match its codes. Policy 0 is the only policy.
void QMApplySignalReceiptToCoreVideoBuffer(QMPixelBuffer& buffer, const QMMatteSignalReceipt& receipt,
                                           std::uint32_t policy = 0);

// True when the value is text equal to the expected text.
bool QMMatteAttachmentEqualsText(const std::optional<QMAttachment>& value, std::string_view expected);
