#include "ObjectMatte/QMMatteSignalReceipt.h"
#include "QMObjectMatteTestSupport.h"

#include <gtest/gtest.h>

using namespace qm_object_matte_test;

namespace {

std::optional<std::string> receiptText(const QMPixelBuffer& buffer) {
    const auto attachment = buffer.attachment(QMMatteSignalReceiptAttachmentKey());
    if (!attachment) {
        return std::nullopt;
    }
    return std::get<std::string>(attachment->value);
}

TEST(QMMatteSignalReceipt, PreservedRec709ReceiptIsDeclaredAndValid) {
    QMCoreSignalDescription description = qm_core_signal_rec709_sdr_description();
    description.range = QM_CORE_SIGNAL_RANGE_NARROW;
    const auto receipt = QMPreservedSignalReceipt(description, QM_CORE_SIGNAL_PROVENANCE_BUFFER_TAGS, true);
    EXPECT_EQ(receipt.observedColorimetry, 1);
    EXPECT_EQ(receipt.observedTransfer, 1);
    EXPECT_EQ(receipt.observedRange, 1);
    EXPECT_EQ(receipt.fourthCode, QM_CORE_SIGNAL_DISPOSITION_PRESERVED);
    EXPECT_EQ(receipt.declared, 1);
    EXPECT_EQ(receipt.valid, 1);
}

TEST(QMMatteSignalReceipt, AugmentReadsTagsAndRefusesInterpretiveAuthorities) {
    auto buffer = solidFrame(4, 4, kDark);
    const auto fromTags = QMAugmentSignalReceiptFromCoreVideoBuffer({}, *buffer);
    EXPECT_EQ(fromTags.valid, 1);
    EXPECT_EQ(fromTags.declared, 1);
    EXPECT_EQ(fromTags.observedColorimetry, 1);
    EXPECT_EQ(fromTags.observedTransfer, 1);

    buffer->setAttachment(kQMImageBufferGammaLevelKey, 2.4, QMAttachmentMode::shouldPropagate);
    const auto withGamma = QMAugmentSignalReceiptFromCoreVideoBuffer(fromTags, *buffer);
    EXPECT_EQ(withGamma.valid, 0);
    EXPECT_EQ(withGamma.declared, 0);

    auto untagged = solidFrame(4, 4, kDark, false);
    EXPECT_EQ(QMAugmentSignalReceiptFromCoreVideoBuffer({}, *untagged).valid, 0);
    EXPECT_EQ(QMAugmentSignalReceiptFromCoreVideoBuffer(fromTags, *untagged).valid, 1);
}

TEST(QMMatteSignalReceipt, ProcessedPixelsAreWrittenAsAReceiptAndTags) {
    auto receipt = QMSignalReceiptForProcessedRec709Pixels(QMPreservedSignalReceipt(
        qm_core_signal_rec709_sdr_description(), QM_CORE_SIGNAL_PROVENANCE_PROCESSED_REC709, true));
    EXPECT_EQ(receipt.fourthCode, QM_CORE_SIGNAL_DISPOSITION_PROCESSED_REC709);
    auto buffer = solidFrame(4, 4, kDark, false);
    QMApplySignalReceiptToCoreVideoBuffer(*buffer, receipt);
    EXPECT_EQ(receiptText(*buffer), "v1:1:1:0:2");
    EXPECT_TRUE(QMMatteAttachmentEqualsText(buffer->attachment(kQMImageBufferColorPrimariesKey),
                                         kQMImageBufferColorPrimaries_ITU_R_709_2));
    EXPECT_TRUE(QMMatteAttachmentEqualsText(buffer->attachment(kQMImageBufferTransferFunctionKey),
                                         kQMImageBufferTransferFunction_ITU_R_709_2));
    EXPECT_TRUE(QMMatteAttachmentEqualsText(buffer->attachment(kQMImageBufferYCbCrMatrixKey),
                                         kQMImageBufferYCbCrMatrix_ITU_R_709_2));
}

TEST(QMMatteSignalReceipt, InvalidReceiptsAreWrittenWithTheirReason) {
    auto buffer = solidFrame(4, 4, kDark, false);
    QMApplySignalReceiptToCoreVideoBuffer(
        *buffer, QMMatteSignalReceipt::fromCore(qm_core_signal_observed_invalid_receipt(
                     QM_CORE_SIGNAL_PROVENANCE_BUFFER_TAGS, QM_CORE_SIGNAL_INVALID_CONFLICT)));
    EXPECT_EQ(receiptText(*buffer), "invalid-v1:2");
    QMApplySignalReceiptToCoreVideoBuffer(*buffer, QMMatteSignalReceipt{});
    EXPECT_EQ(receiptText(*buffer), "invalid-v1:1");
}

TEST(QMMatteSignalReceipt, AttachmentEqualsNeedsTextOfThatValue) {
    EXPECT_FALSE(QMMatteAttachmentEqualsText(std::nullopt, "x"));
    EXPECT_FALSE(
        QMMatteAttachmentEqualsText(QMAttachment{std::int64_t{1}, QMAttachmentMode::shouldPropagate}, "1"));
    EXPECT_FALSE(
        QMMatteAttachmentEqualsText(QMAttachment{std::string("y"), QMAttachmentMode::shouldPropagate}, "x"));
    EXPECT_TRUE(
        QMMatteAttachmentEqualsText(QMAttachment{std::string("x"), QMAttachmentMode::shouldPropagate}, "x"));
}

} // namespace
