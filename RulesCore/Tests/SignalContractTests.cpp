// The colour contract of a pixel buffer resolved from its receipt attachment and colour tags, the
// register-monitor contract, and the checks of a resolved contract.

#include "SignalTestSupport.h"

#include <RulesCore/qm_core.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Pixel format classes.
constexpr std::uint32_t kOther = QM_CORE_CV_PIXEL_FORMAT_OTHER;
constexpr std::uint32_t k420v = QM_CORE_CV_PIXEL_FORMAT_VIDEO_RANGE_420;
constexpr std::uint32_t k420f = QM_CORE_CV_PIXEL_FORMAT_FULL_RANGE_420;
constexpr std::uint32_t kPacked = QM_CORE_CV_PIXEL_FORMAT_PACKED_422;

// Evidence of one buffer: its format, optional receipt text pieces and tags.
class Evidence {
public:
    explicit Evidence(std::uint32_t pixelFormatClass) { input_.pixelFormatClass = pixelFormatClass; }

    // A well-formed "v1:t:c:r:d" receipt.
    Evidence& receipt(std::int64_t transfer, std::int64_t colorimetry, std::uint64_t range,
                      std::uint64_t disposition) {
        input_.receiptPresent = 1;
        input_.receiptFieldCount = 5;
        input_.receiptIsV1 = 1;
        input_.receiptNumbersParsed = 1;
        input_.receiptTransfer = transfer;
        input_.receiptColorimetry = colorimetry;
        input_.receiptRange = range;
        input_.receiptDisposition = disposition;
        return *this;
    }
    // A receipt text as split by the caller, with no parsed numbers unless it has five pieces.
    Evidence& receiptPieces(std::uint32_t fieldCount, bool isV1, bool numbersParsed) {
        input_.receiptPresent = 1;
        input_.receiptFieldCount = fieldCount;
        input_.receiptIsV1 = isV1 ? 1 : 0;
        input_.receiptNumbersParsed = numbersParsed ? 1 : 0;
        if (numbersParsed) {
            input_.receiptTransfer = input_.receiptColorimetry = 1;
            input_.receiptRange = input_.receiptDisposition = 1;
        }
        return *this;
    }
    Evidence& name(std::int32_t code) {
        input_.cgColorSpace = code;
        return *this;
    }
    Evidence& primaries(std::int32_t code) {
        input_.primaries = code;
        return *this;
    }
    Evidence& transfer(std::int32_t code) {
        input_.transferTag = code;
        return *this;
    }
    Evidence& matrix(std::int32_t code) {
        input_.matrix = code;
        return *this;
    }
    QMCoreCVSignalContract resolve() const { return qm_core_cv_resolve(&input_); }

private:
    QMCoreCVSignalInput input_{};
};

QMCoreCVSignalContract contract(std::uint32_t colorSpace, std::uint32_t matrix, std::uint32_t range,
                                std::uint32_t primaries, std::uint32_t transfer,
                                std::uint32_t disposition = 1, std::uint32_t explicitRange = 0) {
    return QMCoreCVSignalContract{1,         colorSpace, matrix,      range,
                                  primaries, transfer,   disposition, explicitRange};
}

constexpr QMCoreCVSignalContract kUnresolved{};

// Contract codes used in the tables.
constexpr std::uint32_t kRec709 = QM_CORE_CV_COLOR_SPACE_REC709;
constexpr std::uint32_t kRec601SD = QM_CORE_CV_COLOR_SPACE_REC601SD;
constexpr std::uint32_t kRec2020 = QM_CORE_CV_COLOR_SPACE_REC2020;
constexpr std::uint32_t kRec2020PQ = QM_CORE_CV_COLOR_SPACE_REC2020PQ;
constexpr std::uint32_t kRec2020HLG = QM_CORE_CV_COLOR_SPACE_REC2020HLG;
constexpr std::uint32_t kP3D65 = QM_CORE_CV_COLOR_SPACE_P3D65;
constexpr std::uint32_t kNarrow = QM_CORE_CV_RANGE_NARROW;
constexpr std::uint32_t kFull = QM_CORE_CV_RANGE_FULL;
constexpr std::uint32_t kUnknown = QM_CORE_CV_RANGE_UNKNOWN;

struct ResolveCase {
    const char* name;
    Evidence evidence;
    QMCoreCVSignalContract expected;
};

TEST(SignalContractResolve, ReceiptsAndTags) {
    const std::vector<ResolveCase> cases = {
        {"v210 with v1:1:1:1:1 and no tags", Evidence(kPacked).receipt(1, 1, 1, 1),
         contract(kRec709, 0, kNarrow, 0, 0, 1, 1)},
        {"v210 with v1:1:2:1:2 (processed needs Rec.709)", Evidence(kPacked).receipt(1, 2, 1, 2),
         kUnresolved},
        {"processed Rec.709 full-range BGRA, v1:1:1:2:2", Evidence(kOther).receipt(1, 1, 2, 2),
         contract(kRec709, 0, kFull, 0, 0, 2, 1)},
        {"receipt with unknown range on packed", Evidence(kPacked).receipt(1, 1, 0, 1),
         contract(kRec709, 0, kUnknown, 0, 0, 1, 0)},
        {"receipt Rec.601 525 gives SMPTE C", Evidence(kPacked).receipt(1, 4, 1, 1),
         contract(kRec601SD, 1, kNarrow, 1, 0, 1, 1)},
        {"receipt Rec.601 625 gives EBU 3213", Evidence(kPacked).receipt(1, 5, 1, 1),
         contract(kRec601SD, 1, kNarrow, 2, 0, 1, 1)},
        {"receipt Rec.601 without primaries takes the tag's",
         Evidence(kPacked).receipt(1, 3, 1, 1).primaries(4), contract(kRec601SD, 1, kNarrow, 2, 0, 1, 1)},
        {"receipt Rec.601 without primaries and no tag", Evidence(kPacked).receipt(1, 3, 1, 1),
         contract(kRec601SD, 1, kNarrow, 5, 0, 1, 1)},
        {"receipt SMPTE C against an EBU tag", Evidence(kPacked).receipt(1, 4, 1, 1).primaries(4),
         kUnresolved},
        {"receipt PQ Rec.2020 under the 2100 PQ name", Evidence(kPacked).receipt(3, 2, 0, 1).name(3),
         contract(kRec2020PQ, 2, kUnknown, 3, 2)},
        {"receipt HLG Rec.2020 with HLG tag", Evidence(kOther).receipt(2, 2, 1, 1).transfer(5),
         contract(kRec2020HLG, 2, kNarrow, 3, 3, 1, 1)},
        {"receipt PQ under the 2100 HLG name", Evidence(kPacked).receipt(3, 2, 0, 1).name(4), kUnresolved},
        {"receipt Rec.709 under the 2020 name", Evidence(kPacked).receipt(1, 1, 1, 1).name(2), kUnresolved},
        {"receipt HLG with Rec.709 colorimetry", Evidence(kPacked).receipt(2, 1, 1, 1), kUnresolved},
        {"receipt narrow on 420v", Evidence(k420v).receipt(1, 1, 1, 1),
         contract(kRec709, 0, kNarrow, 0, 0, 1, 1)},
        {"receipt unknown range on 420v", Evidence(k420v).receipt(1, 1, 0, 1),
         contract(kRec709, 0, kNarrow, 0, 0)},
        {"receipt full on 420v", Evidence(k420v).receipt(1, 1, 2, 1), kUnresolved},
        {"receipt full on 420f", Evidence(k420f).receipt(1, 1, 2, 1),
         contract(kRec709, 0, kFull, 0, 0, 1, 1)},
        {"receipt narrow on 420f", Evidence(k420f).receipt(1, 1, 1, 1), kUnresolved},
        {"receipt transfer 0", Evidence(kPacked).receipt(0, 1, 1, 1), kUnresolved},
        {"receipt transfer 4", Evidence(kPacked).receipt(4, 1, 1, 1), kUnresolved},
        {"receipt negative transfer", Evidence(kPacked).receipt(-1, 1, 1, 1), kUnresolved},
        {"receipt colorimetry 0", Evidence(kPacked).receipt(1, 0, 1, 1), kUnresolved},
        {"receipt colorimetry 6", Evidence(kPacked).receipt(1, 6, 1, 1), kUnresolved},
        {"receipt range 3", Evidence(kPacked).receipt(1, 1, 3, 1), kUnresolved},
        {"receipt disposition 0", Evidence(kPacked).receipt(1, 1, 1, 0), kUnresolved},
        {"receipt disposition 3", Evidence(kPacked).receipt(1, 1, 1, 3), kUnresolved},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.evidence.resolve(), c.expected) << c.name;
    }
}

TEST(SignalContractResolve, MalformedReceiptsNeverResolveEvenWithCompleteTags) {
    // Tags that alone resolve to Rec.709.
    const auto tagged = [](Evidence e) { return e.name(1).primaries(1).transfer(1).matrix(1); };
    EXPECT_EQ(tagged(Evidence(k420v)).resolve(), contract(kRec709, 0, kNarrow, 0, 0));
    const struct {
        const char* name;
        std::uint32_t fieldCount;
        bool isV1;
        bool parsed;
    } cases[] = {
        {"invalid-v1:1", 2, false, false},         {"four pieces", 4, true, false},
        {"trailing colon", 6, true, false},        {"not v1 first", 5, false, true},
        {"space before a number", 5, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tagged(Evidence(k420v)).receiptPieces(c.fieldCount, c.isV1, c.parsed).resolve(),
                  kUnresolved)
            << c.name;
    }
}

TEST(SignalContractResolve, TagsAlone) {
    const std::vector<ResolveCase> cases = {
        {"BGRA without attachments", Evidence(kOther), kUnresolved},
        {"ITU-R 709 name alone on 420v", Evidence(k420v).name(1), contract(kRec709, 0, kNarrow, 0, 0)},
        {"SMPTE C, 709 transfer, 601 matrix on 420f", Evidence(k420f).primaries(3).transfer(1).matrix(2),
         contract(kRec601SD, 1, kFull, 1, 0)},
        {"601 matrix and 709 transfer: primaries unknown", Evidence(kPacked).matrix(2).transfer(1),
         contract(kRec601SD, 1, kNarrow, 5, 0)},
        {"Rec.2020 primaries with the 2020 transfer", Evidence(kOther).primaries(2).transfer(2),
         contract(kRec2020, 2, kNarrow, 3, 0)},
        {"Rec.2020 primaries with sRGB", Evidence(kOther).primaries(2).transfer(3), kUnresolved},
        {"primaries alone fix no transfer", Evidence(kOther).primaries(1), kUnresolved},
        {"transfer alone fixes no family", Evidence(kOther).transfer(1), kUnresolved},
        {"Display P3 name on BGRA", Evidence(kOther).name(5), contract(kP3D65, 3, kNarrow, 4, 1)},
        {"P3 primaries with sRGB", Evidence(kOther).primaries(5).transfer(3),
         contract(kP3D65, 3, kNarrow, 4, 1)},
        {"Display P3 with a matrix tag", Evidence(kOther).name(5).matrix(1), kUnresolved},
        {"P3 primaries, sRGB, matrix tag", Evidence(kOther).primaries(5).transfer(3).matrix(1), kUnresolved},
        {"Display P3 on 420v", Evidence(k420v).name(5), kUnresolved},
        {"Display P3 on 420f", Evidence(k420f).name(5), kUnresolved},
        {"Display P3 on packed 4:2:2", Evidence(kPacked).name(5), kUnresolved},
        {"ITU-R 709 name with 2020 primaries", Evidence(kOther).name(1).primaries(2), kUnresolved},
        {"ITU-R 709 name with 709 primaries", Evidence(kOther).name(1).primaries(1),
         contract(kRec709, 0, kNarrow, 0, 0)},
        {"2020 name with sRGB transfer tag", Evidence(kOther).name(2).transfer(3), kUnresolved},
        {"2100 PQ name with PQ tag", Evidence(kOther).name(3).transfer(4),
         contract(kRec2020PQ, 2, kNarrow, 3, 2)},
        {"2020 matrix with 709 primaries", Evidence(kOther).primaries(1).matrix(3).transfer(1), kUnresolved},
        {"unknown name", Evidence(kOther).name(-1).primaries(1).transfer(1), kUnresolved},
        {"name out of range", Evidence(kOther).name(6), kUnresolved},
        {"unknown primaries tag", Evidence(kOther).name(1).primaries(-1), kUnresolved},
        {"unknown transfer tag", Evidence(kOther).name(1).transfer(-1), kUnresolved},
        {"unknown matrix tag", Evidence(kOther).name(1).matrix(-1), kUnresolved},
        {"matrix code out of range", Evidence(kOther).name(1).matrix(4), kUnresolved},
        {"pixel format class out of range", Evidence(4).name(1), kUnresolved},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.evidence.resolve(), c.expected) << c.name;
    }
    EXPECT_EQ(qm_core_cv_resolve(nullptr), kUnresolved);
}

TEST(SignalContractResolve, RegisterMonitorContract) {
    const struct {
        std::uint32_t basis;
        std::uint8_t first;
        std::uint32_t colorimetry;
        std::uint32_t range;
        std::uint8_t second;
        QMCoreCVSignalContract expected;
    } cases[] = {
        {1, 1, 1, 1, 1, contract(kRec709, 0, kNarrow, 0, 0)},
        {2, 1, 1, 0, 1, contract(kRec709, 0, kUnknown, 0, 0)},
        {1, 1, 4, 1, 1, contract(kRec601SD, 1, kNarrow, 1, 0)},
        {2, 1, 5, 0, 1, contract(kRec601SD, 1, kUnknown, 2, 0)},
        {0, 1, 1, 1, 1, kUnresolved},
        {3, 1, 1, 1, 1, kUnresolved},
        {1, 0, 1, 1, 1, kUnresolved},
        {1, 1, 1, 1, 0, kUnresolved},
        {1, 1, 1, 2, 1, kUnresolved},
        {1, 1, 2, 1, 1, kUnresolved},
        {1, 1, 3, 1, 1, kUnresolved},
        {1, 1, 0, 1, 1, kUnresolved},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_cv_resolve_register_monitor(c.basis, c.first, c.colorimetry, c.range, c.second),
                  c.expected)
            << "basis " << c.basis << " colorimetry " << c.colorimetry << " range " << c.range;
    }
}

// Resolved contracts the checks are tried on.
const QMCoreCVSignalContract kC709 = contract(kRec709, 0, kNarrow, 0, 0);
const QMCoreCVSignalContract kC709NoPrimaries = contract(kRec709, 0, kNarrow, 5, 0);
const QMCoreCVSignalContract kC601SmpteC = contract(kRec601SD, 1, kNarrow, 1, 0);
const QMCoreCVSignalContract kC601Ebu = contract(kRec601SD, 1, kNarrow, 2, 0);
const QMCoreCVSignalContract kC601NoPrimaries = contract(kRec601SD, 1, kNarrow, 5, 0);
const QMCoreCVSignalContract kC2020 = contract(kRec2020, 2, kNarrow, 3, 0);
const QMCoreCVSignalContract kC2020PQ = contract(kRec2020PQ, 2, kNarrow, 3, 2);
const QMCoreCVSignalContract kCP3 = contract(kP3D65, 3, kNarrow, 4, 1);

TEST(SignalContractChecks, CanonicalMatrix) {
    EXPECT_TRUE(qm_core_cv_canonical_matrix_matches(1, &kC709));
    EXPECT_FALSE(qm_core_cv_canonical_matrix_matches(2, &kC709));
    EXPECT_TRUE(qm_core_cv_canonical_matrix_matches(2, &kC601SmpteC));
    EXPECT_FALSE(qm_core_cv_canonical_matrix_matches(1, &kC601SmpteC));
    EXPECT_TRUE(qm_core_cv_canonical_matrix_matches(3, &kC2020PQ));
    EXPECT_FALSE(qm_core_cv_canonical_matrix_matches(0, &kC2020PQ));
    EXPECT_FALSE(qm_core_cv_canonical_matrix_matches(1, &kCP3));
    EXPECT_FALSE(qm_core_cv_canonical_matrix_matches(1, &kUnresolved));
    EXPECT_FALSE(qm_core_cv_canonical_matrix_matches(1, nullptr));
}

TEST(SignalContractChecks, ColourSpaceName) {
    const struct {
        const char* name;
        std::int32_t cgName;
        const QMCoreCVSignalContract* contract;
        std::uint8_t present;
        std::uint32_t breadth;
        bool matches;
    } cases[] = {
        {"no name, Rec.709 only", 0, nullptr, 0, 0, true},
        {"no name, widened, no contract", 0, nullptr, 0, 1, true},
        {"ITU-R 709, Rec.709 only", 1, nullptr, 0, 0, true},
        {"ITU-R 2020, Rec.709 only", 2, &kC2020, 1, 0, false},
        {"other name, Rec.709 only", -1, &kC709, 1, 0, false},
        {"widened without a contract", 1, &kC709, 0, 1, false},
        {"widened P3 with Display P3", 5, &kCP3, 1, 1, true},
        {"widened P3 with ITU-R 709", 1, &kCP3, 1, 1, false},
        {"widened Rec.2020 with ITU-R 2020", 2, &kC2020, 1, 1, true},
        {"widened Rec.2020 PQ with the 2100 PQ name", 3, &kC2020PQ, 1, 1, false},
        {"widened Rec.709 with ITU-R 709", 1, &kC709, 1, 1, true},
        {"widened SMPTE C with ITU-R 709", 1, &kC601SmpteC, 1, 1, false},
        {"widened no primaries with ITU-R 709", 1, &kC709NoPrimaries, 1, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_cv_cg_color_space_matches(c.cgName, c.contract, c.present, c.breadth) != 0,
                  c.matches)
            << c.name;
    }
}

TEST(SignalContractChecks, ConversionAdmissionAndPackedMatrix) {
    const struct {
        const char* name;
        const QMCoreCVSignalContract* contract;
        bool admittedRec709Only;
        bool admittedWidened;
        bool packedRec709Only;
        bool packedWidened;
    } cases[] = {
        {"Rec.709", &kC709, true, true, true, true},
        {"Rec.709 without primaries", &kC709NoPrimaries, true, false, true, false},
        {"Rec.601 SMPTE C", &kC601SmpteC, false, true, false, true},
        {"Rec.601 EBU", &kC601Ebu, false, true, false, true},
        {"Rec.601 without primaries", &kC601NoPrimaries, false, false, false, false},
        {"Rec.2020 SDR", &kC2020, false, true, false, true},
        {"Rec.2020 PQ", &kC2020PQ, false, false, false, true},
        {"P3 D65 sRGB", &kCP3, false, true, false, false},
        {"unresolved", &kUnresolved, false, false, false, false},
        {"null", nullptr, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_cv_conversion_color_space_admitted(c.contract, 0) != 0, c.admittedRec709Only)
            << c.name;
        EXPECT_EQ(qm_core_cv_conversion_color_space_admitted(c.contract, 1) != 0, c.admittedWidened)
            << c.name;
        EXPECT_EQ(qm_core_cv_packed_yuv_matrix_matches(c.contract, 0) != 0, c.packedRec709Only) << c.name;
        EXPECT_EQ(qm_core_cv_packed_yuv_matrix_matches(c.contract, 1) != 0, c.packedWidened) << c.name;
    }
    const QMCoreCVSignalContract p3WithoutSrgb = contract(kP3D65, 3, kNarrow, 4, 0);
    EXPECT_FALSE(qm_core_cv_conversion_color_space_admitted(&p3WithoutSrgb, 1));
}

TEST(SignalContractChecks, PreviewValues) {
    EXPECT_EQ(qm_core_cv_packed_yuv_shader_value(kNarrow), 0u);
    EXPECT_EQ(qm_core_cv_packed_yuv_shader_value(kFull), 1u);
    EXPECT_EQ(qm_core_cv_packed_yuv_shader_value(kUnknown), 0u);

    const struct {
        const char* name;
        const QMCoreCVSignalContract* contract;
        std::uint32_t bgraAxes;
        std::uint32_t primaries;
    } cases[] = {
        {"Rec.709", &kC709, 0x000, 0},
        {"Rec.601 SMPTE C", &kC601SmpteC, 0x100, 1},
        {"Rec.601 EBU", &kC601Ebu, 0x200, 2},
        {"Rec.2020 SDR", &kC2020, 0x300, 3},
        {"P3 D65 sRGB", &kCP3, 0x401, 5},
        {"Rec.2020 PQ", &kC2020PQ, 0xFFFFFFFF, 5},
        {"Rec.709 without primaries", &kC709NoPrimaries, 0xFFFFFFFF, 5},
        {"Rec.601 without primaries", &kC601NoPrimaries, 0xFFFFFFFF, 5},
        {"unresolved", &kUnresolved, 0xFFFFFFFF, 5},
        {"null", nullptr, 0xFFFFFFFF, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_cv_source_bgra_axes_for_rec709_preview(c.contract), c.bgraAxes) << c.name;
        EXPECT_EQ(qm_core_cv_source_primaries_for_rec709_preview(c.contract), c.primaries) << c.name;
    }
}

} // namespace
