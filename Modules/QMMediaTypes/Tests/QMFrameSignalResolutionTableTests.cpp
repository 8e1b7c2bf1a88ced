// Every combination of receipt, colour tags, colour space name and pixel format class resolves to
// one consistent contract or to none, exactly as an independent model of the resolution rules says.

#include "QMFrameSignalEvidence.h"

#include <QMMedia/QMColorSpace.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Contract = QMCoreVideoFrameSignalContract;
using Matrix = Contract::Matrix;
using Range = Contract::QuantizationRange;
using Primaries = Contract::RGBPrimaries;
using Transfer = Contract::RGBTransfer;
using Disposition = Contract::PixelDisposition;
using Text = std::optional<std::string>;

enum class Family { rec709, rec601, rec2020, p3 };

struct Model {
    std::optional<Family> family;
    std::optional<Transfer> transfer;
    std::optional<Primaries> primaries;
};

// Sets a slot that may already be fixed; false when it was fixed to something else.
template <class T> bool settle(std::optional<T>& slot, T value) {
    if (slot && *slot != value) {
        return false;
    }
    slot = value;
    return true;
}

std::optional<std::int64_t> number(const std::string& text) {
    return qm_frame_signal_detail::parseSignedDecimal(text);
}

// The resolution rules written out directly, with no rules core and no code tables.
std::optional<Contract> model(const Text& receipt, const Text& name, const Text& primariesTag,
                              const Text& transferTag, const Text& matrixTag, std::uint32_t format,
                              bool coreMedia709Known) {
    Model tags;
    if (name) {
        if (*name == kQMColorSpaceITUR_709 || (coreMedia709Known && *name == kQMColorSpaceCoreMedia709)) {
            tags = {Family::rec709, Transfer::rec709, Primaries::rec709};
        } else if (*name == kQMColorSpaceITUR_2020) {
            tags = {Family::rec2020, Transfer::rec709, Primaries::rec2020};
        } else if (*name == kQMColorSpaceITUR_2100_PQ) {
            tags = {Family::rec2020, Transfer::pq, Primaries::rec2020};
        } else if (*name == kQMColorSpaceITUR_2100_HLG) {
            tags = {Family::rec2020, Transfer::hlg, Primaries::rec2020};
        } else if (*name == kQMColorSpaceDisplayP3) {
            tags = {Family::p3, Transfer::sRGB, Primaries::p3D65};
        } else {
            return std::nullopt;
        }
    }
    if (primariesTag) {
        std::pair<Family, Primaries> tag;
        if (*primariesTag == kQMImageBufferColorPrimaries_ITU_R_709_2) {
            tag = {Family::rec709, Primaries::rec709};
        } else if (*primariesTag == kQMImageBufferColorPrimaries_ITU_R_2020) {
            tag = {Family::rec2020, Primaries::rec2020};
        } else if (*primariesTag == kQMImageBufferColorPrimaries_SMPTE_C) {
            tag = {Family::rec601, Primaries::smpteC};
        } else if (*primariesTag == kQMImageBufferColorPrimaries_EBU_3213) {
            tag = {Family::rec601, Primaries::ebu3213};
        } else if (*primariesTag == kQMImageBufferColorPrimaries_P3_D65) {
            tag = {Family::p3, Primaries::p3D65};
        } else {
            return std::nullopt;
        }
        if (!settle(tags.family, tag.first) || !settle(tags.primaries, tag.second)) {
            return std::nullopt;
        }
    }
    if (matrixTag) {
        Family family;
        if (*matrixTag == kQMImageBufferYCbCrMatrix_ITU_R_709_2) {
            family = Family::rec709;
        } else if (*matrixTag == kQMImageBufferYCbCrMatrix_ITU_R_601_4) {
            family = Family::rec601;
        } else if (*matrixTag == kQMImageBufferYCbCrMatrix_ITU_R_2020) {
            family = Family::rec2020;
        } else {
            return std::nullopt;
        }
        if (!settle(tags.family, family)) {
            return std::nullopt;
        }
    }
    if (transferTag) {
        Transfer transfer;
        if (*transferTag == kQMImageBufferTransferFunction_ITU_R_709_2 ||
            *transferTag == kQMImageBufferTransferFunction_ITU_R_2020) {
            transfer = Transfer::rec709;
        } else if (*transferTag == kQMImageBufferTransferFunction_sRGB) {
            transfer = Transfer::sRGB;
        } else if (*transferTag == kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ) {
            transfer = Transfer::pq;
        } else if (*transferTag == kQMImageBufferTransferFunction_ITU_R_2100_HLG) {
            transfer = Transfer::hlg;
        } else {
            return std::nullopt;
        }
        if (!settle(tags.transfer, transfer)) {
            return std::nullopt;
        }
    }

    Model resolved = tags;
    std::optional<Range> receiptRange;
    Disposition disposition = Disposition::preserved;
    if (receipt) {
        std::vector<std::string> pieces;
        std::size_t start = 0;
        for (std::size_t colon; (colon = receipt->find(':', start)) != std::string::npos; start = colon + 1) {
            pieces.push_back(receipt->substr(start, colon - start));
        }
        pieces.push_back(receipt->substr(start));
        if (pieces.size() != 5 || pieces[0] != "v1") {
            return std::nullopt;
        }
        const auto transfer = number(pieces[1]);
        const auto colorimetry = number(pieces[2]);
        const auto range = number(pieces[3]);
        const auto dispositionCode = number(pieces[4]);
        if (!transfer || !colorimetry || !range || !dispositionCode) {
            return std::nullopt;
        }
        Model fromReceipt;
        switch (*transfer) {
        case 1:
            fromReceipt.transfer = Transfer::rec709;
            break;
        case 2:
            fromReceipt.transfer = Transfer::hlg;
            break;
        case 3:
            fromReceipt.transfer = Transfer::pq;
            break;
        default:
            return std::nullopt;
        }
        switch (*colorimetry) {
        case 1:
            fromReceipt.family = Family::rec709;
            fromReceipt.primaries = Primaries::rec709;
            break;
        case 2:
            fromReceipt.family = Family::rec2020;
            fromReceipt.primaries = Primaries::rec2020;
            break;
        case 3:
            fromReceipt.family = Family::rec601;
            break;
        case 4:
            fromReceipt.family = Family::rec601;
            fromReceipt.primaries = Primaries::smpteC;
            break;
        case 5:
            fromReceipt.family = Family::rec601;
            fromReceipt.primaries = Primaries::ebu3213;
            break;
        default:
            return std::nullopt;
        }
        switch (*range) {
        case 0:
            receiptRange = Range::unknown;
            break;
        case 1:
            receiptRange = Range::narrow;
            break;
        case 2:
            receiptRange = Range::full;
            break;
        default:
            return std::nullopt;
        }
        if (*dispositionCode == 1) {
            disposition = Disposition::preserved;
        } else if (*dispositionCode == 2 && *transfer == 1 && *colorimetry == 1) {
            disposition = Disposition::processedRec709;
        } else {
            return std::nullopt;
        }
        if (tags.family && *tags.family != *fromReceipt.family) {
            return std::nullopt;
        }
        if (tags.transfer && *tags.transfer != *fromReceipt.transfer) {
            return std::nullopt;
        }
        if (tags.primaries && fromReceipt.primaries && *tags.primaries != *fromReceipt.primaries) {
            return std::nullopt;
        }
        resolved.family = fromReceipt.family;
        resolved.transfer = fromReceipt.transfer;
        if (fromReceipt.primaries) {
            resolved.primaries = fromReceipt.primaries;
        }
    } else if (!tags.family || !tags.transfer) {
        return std::nullopt;
    }

    VideoColorSpace colorSpace = VideoColorSpace::rec709;
    std::optional<Matrix> matrix;
    switch (*resolved.family) {
    case Family::rec709:
        if (*resolved.transfer != Transfer::rec709) {
            return std::nullopt;
        }
        colorSpace = VideoColorSpace::rec709;
        matrix = Matrix::rec709;
        break;
    case Family::rec601:
        if (*resolved.transfer != Transfer::rec709) {
            return std::nullopt;
        }
        colorSpace = VideoColorSpace::rec601SD;
        matrix = Matrix::rec601;
        break;
    case Family::rec2020:
        if (*resolved.transfer == Transfer::rec709) {
            colorSpace = VideoColorSpace::rec2020;
        } else if (*resolved.transfer == Transfer::pq) {
            colorSpace = VideoColorSpace::rec2020PQ;
        } else if (*resolved.transfer == Transfer::hlg) {
            colorSpace = VideoColorSpace::rec2020HLG;
        } else {
            return std::nullopt;
        }
        matrix = Matrix::rec2020;
        break;
    case Family::p3:
        if (*resolved.transfer != Transfer::sRGB || matrixTag) {
            return std::nullopt;
        }
        colorSpace = VideoColorSpace::p3D65;
        break;
    }

    const std::uint32_t formatClass = qm_frame_signal_detail::pixelFormatClass(format);
    Range range = receiptRange.value_or(Range::narrow);
    if (formatClass == 1 || formatClass == 2) {
        const Range formatRange = formatClass == 1 ? Range::narrow : Range::full;
        if (*resolved.family == Family::p3 ||
            (receiptRange && *receiptRange != Range::unknown && *receiptRange != formatRange)) {
            return std::nullopt;
        }
        range = formatRange;
    } else if (formatClass == 3 && *resolved.family == Family::p3) {
        return std::nullopt;
    }

    // The only way to an explicit range is a receipt; the model sets it through the core record.
    Contract contract(colorSpace, matrix, range, resolved.primaries, *resolved.transfer, disposition);
    QMCoreCVSignalContract core = contract.coreValue();
    core.explicitRange = receiptRange && *receiptRange != Range::unknown ? 1 : 0;
    return Contract::fromCore(core);
}

// What every resolved contract must satisfy, whatever the evidence. Primaries may be absent when no
// evidence names them, but never contradict the colour space.
void expectConsistent(const Contract& contract, std::uint32_t format) {
    switch (contract.colorSpace().value()) {
    case VideoColorSpace::rec709:
        EXPECT_EQ(contract.matrix(), Matrix::rec709);
        EXPECT_EQ(contract.rgbTransfer(), Transfer::rec709);
        EXPECT_TRUE(!contract.rgbPrimaries() || contract.rgbPrimaries() == Primaries::rec709);
        break;
    case VideoColorSpace::rec601SD:
        EXPECT_EQ(contract.matrix(), Matrix::rec601);
        EXPECT_EQ(contract.rgbTransfer(), Transfer::rec709);
        EXPECT_NE(contract.rgbPrimaries(), Primaries::rec709);
        EXPECT_NE(contract.rgbPrimaries(), Primaries::rec2020);
        EXPECT_NE(contract.rgbPrimaries(), Primaries::p3D65);
        break;
    case VideoColorSpace::rec2020:
    case VideoColorSpace::rec2020PQ:
    case VideoColorSpace::rec2020HLG:
        EXPECT_EQ(contract.matrix(), Matrix::rec2020);
        EXPECT_TRUE(!contract.rgbPrimaries() || contract.rgbPrimaries() == Primaries::rec2020);
        break;
    case VideoColorSpace::p3D65:
        EXPECT_FALSE(contract.matrix().has_value());
        EXPECT_EQ(contract.rgbPrimaries(), Primaries::p3D65);
        EXPECT_EQ(contract.rgbTransfer(), Transfer::sRGB);
        EXPECT_EQ(qm_frame_signal_detail::pixelFormatClass(format), 0u);
        break;
    default:
        ADD_FAILURE() << "resolution yielded " << contract.colorSpace().rawValue();
    }
    if (contract.disposition() == Disposition::processedRec709) {
        EXPECT_EQ(contract.colorSpace(), VideoColorSpace::rec709);
    }
    const std::uint32_t formatClass = qm_frame_signal_detail::pixelFormatClass(format);
    if (formatClass == 1) {
        EXPECT_EQ(contract.range(), Range::narrow);
    } else if (formatClass == 2) {
        EXPECT_EQ(contract.range(), Range::full);
    }
    EXPECT_EQ(Contract::fromCore(contract.coreValue()), contract);
}

std::vector<Text> receipts() {
    std::vector<Text> list = {std::nullopt};
    for (int transfer = 1; transfer <= 3; ++transfer) {
        for (int colorimetry = 1; colorimetry <= 5; ++colorimetry) {
            for (int range = 0; range <= 2; ++range) {
                for (int disposition = 1; disposition <= 2; ++disposition) {
                    list.push_back("v1:" + std::to_string(transfer) + ":" + std::to_string(colorimetry) +
                                   ":" + std::to_string(range) + ":" + std::to_string(disposition));
                }
            }
        }
    }
    for (const char* malformed : {"invalid-v1:1", "invalid-v1:2", "v1:1:1:1", "v1:1:1:1:1:", "v2:1:1:1:1",
                                  "v1:1: 1:1:1", "v1:+1:+1:+1:+1", "v1:-1:1:1:1", "v1:0:1:1:1", "v1:4:1:1:1",
                                  "v1:1:0:1:1", "v1:1:6:1:1", "v1:1:1:3:1", "v1:1:1:1:0", "v1:1:1:1:3",
                                  "v1:1:1:1:", "", "v1:99999999999999999999:1:1:1", "v1:1:1:-1:1"}) {
        list.emplace_back(malformed);
    }
    return list;
}

std::vector<Text> texts(std::initializer_list<std::string_view> values) {
    std::vector<Text> list = {std::nullopt};
    for (std::string_view value : values) {
        list.emplace_back(std::string(value));
    }
    return list;
}

} // namespace

TEST(QMFrameSignalResolutionTable, EveryCombinationResolvesAsTheRulesSay) {
    const std::vector<Text> names = texts(
        {kQMColorSpaceITUR_709, kQMColorSpaceITUR_2020, kQMColorSpaceITUR_2100_PQ, kQMColorSpaceITUR_2100_HLG,
         kQMColorSpaceDisplayP3, kQMColorSpaceCoreMedia709, kQMColorSpaceSRGB});
    const std::vector<Text> primaries =
        texts({kQMImageBufferColorPrimaries_ITU_R_709_2, kQMImageBufferColorPrimaries_ITU_R_2020,
               kQMImageBufferColorPrimaries_SMPTE_C, kQMImageBufferColorPrimaries_EBU_3213,
               kQMImageBufferColorPrimaries_P3_D65, kQMImageBufferColorPrimaries_DCI_P3});
    const std::vector<Text> transfers =
        texts({kQMImageBufferTransferFunction_ITU_R_709_2, kQMImageBufferTransferFunction_ITU_R_2020,
               kQMImageBufferTransferFunction_sRGB, kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ,
               kQMImageBufferTransferFunction_ITU_R_2100_HLG, kQMImageBufferTransferFunction_Linear});
    const std::vector<Text> matrices =
        texts({kQMImageBufferYCbCrMatrix_ITU_R_709_2, kQMImageBufferYCbCrMatrix_ITU_R_601_4,
               kQMImageBufferYCbCrMatrix_ITU_R_2020, "SMPTE_240M_1995"});
    // One format of each class, and the other member of the bi-planar classes.
    const std::uint32_t formats[] = {kQMPixelFormatBGRA, kQMPixelFormat420v, kQMPixelFormatXf20,
                                     kQMPixelFormatV210, kQMPixelFormatX420, kQMPixelFormat420f,
                                     kQMPixelFormat2vuy};
    const auto receiptList = receipts();

    auto view = [](const Text& text) { return text ? std::optional<std::string_view>(*text) : std::nullopt; };
    std::size_t combinations = 0;
    std::size_t resolvedCount = 0;
    std::size_t mismatches = 0;
    for (const QMFrameSignalPlatform platform :
         {QMFrameSignalPlatform{true, true}, QMFrameSignalPlatform{false, true}}) {
        for (const Text& receipt : receiptList) {
            for (const Text& name : names) {
                for (const Text& primary : primaries) {
                    for (const Text& transfer : transfers) {
                        for (const Text& matrix : matrices) {
                            for (std::uint32_t format : formats) {
                                // The older platform only changes the CoreMedia 709 name; sweep it there.
                                if (!platform.recognizesCoreMedia709Name &&
                                    name != Text(std::string(kQMColorSpaceCoreMedia709))) {
                                    continue;
                                }
                                ++combinations;
                                const auto actual = qm_frame_signal_detail::resolveEvidence(
                                    view(receipt), view(name), view(primary), view(transfer), view(matrix),
                                    format, platform);
                                const auto expected = model(receipt, name, primary, transfer, matrix, format,
                                                            platform.recognizesCoreMedia709Name);
                                if (actual != expected && ++mismatches <= 20) {
                                    ADD_FAILURE() << "receipt=" << receipt.value_or("<none>")
                                                  << " name=" << name.value_or("<none>")
                                                  << " primaries=" << primary.value_or("<none>")
                                                  << " transfer=" << transfer.value_or("<none>")
                                                  << " matrix=" << matrix.value_or("<none>")
                                                  << " format=" << QMPixelFormatName(format)
                                                  << " resolved=" << actual.has_value()
                                                  << " expected=" << expected.has_value();
                                }
                                if (actual) {
                                    ++resolvedCount;
                                    expectConsistent(*actual, format);
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
    // The sweep must exercise both outcomes broadly, or it proves little.
    EXPECT_GT(resolvedCount, 3000u);
    EXPECT_GT(combinations - resolvedCount, 100000u);
}
