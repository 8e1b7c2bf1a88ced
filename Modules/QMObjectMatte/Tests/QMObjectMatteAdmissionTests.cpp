#include "QMObjectMatteTestSupport.h"

#include <QMMediaTypes/QMCoreVideoFrameSignalContract.h>
#include <QMObjectMatte/QMObjectMatteAdmission.h>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using namespace qm_object_matte_test;

namespace {

std::string receiptKey() {
    return std::string(QMCoreVideoFrameSignalContract::exactReceiptAttachmentKey());
}

void setText(QMPixelBuffer& buffer, std::string_view key, std::string_view value) {
    buffer.setAttachment(key, std::string(value), QMAttachmentMode::shouldPropagate);
}

void setReceipt(QMPixelBuffer& buffer, std::string_view value) {
    setText(buffer, receiptKey(), value);
}

void setRec709ColorSpace(QMPixelBuffer& buffer) {
    buffer.setAttachment(kQMImageBufferColorSpaceKey, *QMColorSpace::withName(kQMColorSpaceITUR_709),
                         QMAttachmentMode::shouldPropagate);
}

struct AdmissionCase {
    const char* name;
    std::uint32_t format;
    std::function<void(QMPixelBuffer&)> prepare;
    bool permitted;
};

void PrintTo(const AdmissionCase& c, std::ostream* os) {
    *os << c.name;
}

class QMObjectMatteAdmissionTest : public testing::TestWithParam<AdmissionCase> {};

TEST_P(QMObjectMatteAdmissionTest, DecidesRec709Processing) {
    const AdmissionCase& c = GetParam();
    auto buffer = QMPixelBuffer::create(48, 8, c.format);
    ASSERT_NE(buffer, nullptr);
    c.prepare(*buffer);
    EXPECT_EQ(QMProgramOutPixelBufferPermitsRec709Processing(buffer), c.permitted) << c.name;
}

const AdmissionCase kCases[] = {
    {"bgra_with_709_tags", kQMPixelFormatBGRA, [](QMPixelBuffer& b) { tagRec709(b); }, true},
    {"bgra_with_709_colour_space_only", kQMPixelFormatBGRA, [](QMPixelBuffer& b) { setRec709ColorSpace(b); },
     true},
    {"bgra_without_colour_evidence", kQMPixelFormatBGRA, [](QMPixelBuffer&) {}, false},
    {"bgra_with_pq_transfer", kQMPixelFormatBGRA,
     [](QMPixelBuffer& b) {
         tagRec709(b);
         setText(b, kQMImageBufferTransferFunctionKey, kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ);
     },
     false},
    {"bgra_with_2020_colour_space_only", kQMPixelFormatBGRA,
     [](QMPixelBuffer& b) {
         b.setAttachment(kQMImageBufferColorSpaceKey, *QMColorSpace::withName(kQMColorSpaceITUR_2020),
                         QMAttachmentMode::shouldPropagate);
     },
     false},
    {"bgra_with_icc_profile", kQMPixelFormatBGRA,
     [](QMPixelBuffer& b) {
         tagRec709(b);
         b.setAttachment(kQMImageBufferICCProfileKey, QMAttachmentData{{1, 2, 3}},
                         QMAttachmentMode::shouldPropagate);
     },
     false},
    {"bgra_with_gamma_level", kQMPixelFormatBGRA,
     [](QMPixelBuffer& b) {
         tagRec709(b);
         b.setAttachment(kQMImageBufferGammaLevelKey, 2.2, QMAttachmentMode::shouldPropagate);
     },
     false},
    {"bgra_with_mastering_display", kQMPixelFormatBGRA,
     [](QMPixelBuffer& b) {
         tagRec709(b);
         b.setAttachment(kQMImageBufferMasteringDisplayColorVolumeKey, QMAttachmentData{{0}},
                         QMAttachmentMode::shouldPropagate);
     },
     false},
    {"bgra_with_content_light_level", kQMPixelFormatBGRA,
     [](QMPixelBuffer& b) {
         tagRec709(b);
         b.setAttachment(kQMImageBufferContentLightLevelInfoKey, QMAttachmentData{{0}},
                         QMAttachmentMode::shouldPropagate);
     },
     false},
    {"bgra_with_log_transfer", kQMPixelFormatBGRA,
     [](QMPixelBuffer& b) {
         tagRec709(b);
         setText(b, kQMImageBufferLogTransferFunctionKey, "VendorLog");
     },
     false},
    {"bgra_full_range_receipt", kQMPixelFormatBGRA, [](QMPixelBuffer& b) { setReceipt(b, "v1:1:1:2:1"); },
     true},
    {"bgra_processed_receipt", kQMPixelFormatBGRA, [](QMPixelBuffer& b) { setReceipt(b, "v1:1:1:2:2"); },
     true},
    {"v210_full_range_receipt", kQMPixelFormatV210, [](QMPixelBuffer& b) { setReceipt(b, "v1:1:1:2:1"); },
     false},
    {"2vuy_full_range_receipt", kQMPixelFormat2vuy, [](QMPixelBuffer& b) { setReceipt(b, "v1:1:1:2:2"); },
     false},
    {"2vuy_narrow_receipt", kQMPixelFormat2vuy, [](QMPixelBuffer& b) { setReceipt(b, "v1:1:1:1:1"); }, true},
    {"v210_unspecified_range_processed_receipt", kQMPixelFormatV210,
     [](QMPixelBuffer& b) { setReceipt(b, "v1:1:1:0:2"); }, true},
    {"bgra_2020_receipt", kQMPixelFormatBGRA, [](QMPixelBuffer& b) { setReceipt(b, "v1:2:1:0:1"); }, false},
    {"bgra_hlg_receipt", kQMPixelFormatBGRA, [](QMPixelBuffer& b) { setReceipt(b, "v1:1:2:0:1"); }, false},
    {"bgra_invalid_receipt_with_709_tags", kQMPixelFormatBGRA,
     [](QMPixelBuffer& b) {
         tagRec709(b);
         setReceipt(b, "invalid-v1:1");
     },
     false},
    {"bgra_receipt_that_is_not_text", kQMPixelFormatBGRA,
     [](QMPixelBuffer& b) {
         tagRec709(b);
         b.setAttachment(receiptKey(), std::int64_t{1}, QMAttachmentMode::shouldPropagate);
     },
     false},
    {"bgra_receipt_contradicted_by_primaries", kQMPixelFormatBGRA,
     [](QMPixelBuffer& b) {
         setReceipt(b, "v1:1:1:0:1");
         setText(b, kQMImageBufferColorPrimariesKey, kQMImageBufferColorPrimaries_ITU_R_2020);
     },
     false},
    {"2vuy_with_709_tags", kQMPixelFormat2vuy, [](QMPixelBuffer& b) { tagRec709(b); }, true},
    {"2vuy_with_709_colour_space_but_601_matrix", kQMPixelFormat2vuy,
     [](QMPixelBuffer& b) {
         setRec709ColorSpace(b);
         setText(b, kQMImageBufferYCbCrMatrixKey, kQMImageBufferYCbCrMatrix_ITU_R_601_4);
     },
     false},
    {"2vuy_with_709_colour_space_and_no_matrix", kQMPixelFormat2vuy,
     [](QMPixelBuffer& b) { setRec709ColorSpace(b); }, false},
    {"420v_with_709_tags", kQMPixelFormat420v, [](QMPixelBuffer& b) { tagRec709(b); }, false},
};

INSTANTIATE_TEST_SUITE_P(Formats, QMObjectMatteAdmissionTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AdmissionCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(QMObjectMatteAdmission, RefusesMissingBuffer) {
    EXPECT_FALSE(QMProgramOutPixelBufferPermitsRec709Processing(QMPixelBufferRef()));
    EXPECT_FALSE(QMProgramOutPixelBufferPermitsRec709Processing(static_cast<const QMPixelBuffer*>(nullptr)));
}

} // namespace
