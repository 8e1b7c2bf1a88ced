// HDMI colour evidence of AJA inputs: CTA-861 AVI InfoFrames, VIC matching and the HDMI status
// register codes.

#include "SignalTestSupport.h"

#include <RulesCore/qm_core.h>
#include <cstddef>
#include <gtest/gtest.h>

namespace {

QMCoreAJAFormatClass hdmiFormat(std::uint32_t rasterKind, bool line525 = false, bool line625 = false) {
    QMCoreAJAFormatClass c{};
    c.known = 1;
    c.standardDefinition = (line525 || line625) ? 1 : 0;
    c.line525 = line525 ? 1 : 0;
    c.line625 = line625 ? 1 : 0;
    c.highDefinition = (line525 || line625) ? 0 : 1;
    c.hdmiRasterKind = rasterKind;
    return c;
}

// A well-formed AVI InfoFrame with the given data bytes and a correct checksum.
struct AviFields {
    std::uint8_t colourFormat = 0; // PB1 bits 6-5
    std::uint8_t c = 0;            // PB2 bits 7-6
    std::uint8_t ec = 0;           // PB3 bits 6-4
    std::uint8_t q = 0;            // PB3 bits 3-2
    std::uint8_t vic = 0;          // PB4
    std::uint8_t yq = 0;           // PB5 bits 7-6
};

QMCoreHDMIAVIInfoFrame infoFrame(const AviFields& f) {
    QMCoreHDMIAVIInfoFrame frame{};
    frame.type = 0x82;
    frame.version = 2;
    frame.length = 13;
    frame.payload[0] = static_cast<std::uint8_t>(f.colourFormat << 5);
    frame.payload[1] = static_cast<std::uint8_t>((f.c << 6) | 0x08); // picture aspect bits alongside
    frame.payload[2] = static_cast<std::uint8_t>((f.ec << 4) | (f.q << 2));
    frame.payload[3] = f.vic;
    frame.payload[4] = static_cast<std::uint8_t>(f.yq << 6);
    std::uint32_t sum = 0x82 + 2 + 13;
    for (const std::uint8_t byte : frame.payload) {
        sum += byte;
    }
    frame.checksum = static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
    frame.payloadByteCount = 13;
    frame.valid = 1;
    return frame;
}

QMCoreSignalReceipt infoFrameReceipt(std::uint32_t colorimetry, std::uint32_t range) {
    return soundReceipt(6, 0, colorimetry, range, true);
}

TEST(AjaSignalInfoFrame, LayoutOfTheRecord) {
    EXPECT_EQ(offsetof(QMCoreHDMIAVIInfoFrame, checksum), 3u);
    EXPECT_EQ(offsetof(QMCoreHDMIAVIInfoFrame, payload), 4u);
    EXPECT_EQ(offsetof(QMCoreHDMIAVIInfoFrame, payloadByteCount), 20u);
    EXPECT_EQ(offsetof(QMCoreHDMIAVIInfoFrame, valid), 24u);
    EXPECT_EQ(sizeof(QMCoreHDMIAVIInfoFrame), 28u);
}

TEST(AjaSignalInfoFrame, ColorimetryAndRange) {
    const QMCoreAJAFormatClass hd1080p60 = hdmiFormat(15);
    const QMCoreAJAFormatClass pal576i = hdmiFormat(3, false, true);
    const QMCoreAJAFormatClass ntsc480p = hdmiFormat(2, true, false);
    QMCoreAJAFormatClass sdWithoutLines = hdmiFormat(0);
    sdWithoutLines.standardDefinition = 1;
    sdWithoutLines.highDefinition = 0;
    const struct {
        const char* name;
        AviFields fields;
        const QMCoreAJAFormatClass* format;
        QMCoreSignalReceipt expected;
    } cases[] = {
        {"RGB, BT.709, full", {0, 2, 0, 2, 16, 0}, &hd1080p60, infoFrameReceipt(1, 2)},
        {"RGB, extended BT.2020, full", {0, 3, 6, 2, 16, 0}, &hd1080p60, infoFrameReceipt(2, 2)},
        {"RGB, extended code 5, limited", {0, 3, 5, 1, 16, 0}, &hd1080p60, infoFrameReceipt(2, 1)},
        {"RGB, extended below 5, default range", {0, 3, 4, 0, 16, 0}, &hd1080p60, infoFrameReceipt(0, 0)},
        {"RGB, no colorimetry, reserved Q", {0, 0, 0, 3, 0, 0}, &hd1080p60, infoFrameReceipt(0, 0)},
        {"YCbCr 4:2:2, BT.601 on 625 lines, YQ limited",
         {1, 1, 0, 0, 21, 0},
         &pal576i,
         infoFrameReceipt(5, 1)},
        {"YCbCr 4:4:4, BT.601 on 525 lines, YQ full", {2, 1, 0, 0, 2, 1}, &ntsc480p, infoFrameReceipt(4, 2)},
        {"YCbCr, BT.601 without a line count", {2, 1, 0, 0, 0, 2}, &sdWithoutLines, infoFrameReceipt(3, 0)},
        {"YCbCr ignores Q", {1, 2, 0, 2, 16, 3}, &hd1080p60, infoFrameReceipt(1, 0)},
        {"YCbCr 4:2:0 BT.709", {3, 2, 0, 0, 16, 0}, &hd1080p60, infoFrameReceipt(1, 1)},
    };
    for (const auto& c : cases) {
        const QMCoreHDMIAVIInfoFrame frame = infoFrame(c.fields);
        const QMCoreOptionalSignalReceipt r = qm_core_aja_decode_hdmi_avi_infoframe(&frame, c.format);
        EXPECT_EQ(r.present, 1u) << c.name;
        EXPECT_EQ(r.receipt, c.expected) << c.name;
        EXPECT_EQ(r.reserved, 0u) << c.name;
    }
}

TEST(AjaSignalInfoFrame, Refusals) {
    const QMCoreAJAFormatClass hd1080p50 = hdmiFormat(14);
    const QMCoreHDMIAVIInfoFrame good = infoFrame({0, 2, 0, 2, 31, 0});
    ASSERT_EQ(qm_core_aja_decode_hdmi_avi_infoframe(&good, &hd1080p50).present, 1u);

    QMCoreAJAFormatClass uhd = hd1080p50;
    uhd.uhd4K = 1;
    QMCoreAJAFormatClass uhd8 = hd1080p50;
    uhd8.uhd8K = 1;
    QMCoreAJAFormatClass unknown = hd1080p50;
    unknown.known = 0;

    struct Mutation {
        const char* name;
        QMCoreHDMIAVIInfoFrame frame;
        const QMCoreAJAFormatClass* format;
    };
    auto mutated = [&](auto change) {
        QMCoreHDMIAVIInfoFrame f = good;
        change(f);
        return f;
    };
    const Mutation cases[] = {
        {"checksum off by one",
         mutated([](auto& f) { f.checksum = static_cast<std::uint8_t>(f.checksum + 1); }), &hd1080p50},
        {"VIC 16 while the raster kind is 14", infoFrame({0, 2, 0, 2, 16, 0}), &hd1080p50},
        {"type", mutated([](auto& f) { f.type = 0x81; }), &hd1080p50},
        {"version", mutated([](auto& f) { f.version = 3; }), &hd1080p50},
        {"length", mutated([](auto& f) { f.length = 14; }), &hd1080p50},
        {"payload byte count", mutated([](auto& f) { f.payloadByteCount = 12; }), &hd1080p50},
        {"not valid", mutated([](auto& f) { f.valid = 0; }), &hd1080p50},
        {"PB1 bit 7", infoFrame({4, 2, 0, 2, 31, 0}), &hd1080p50},
        {"PB4 bit 7", infoFrame({0, 2, 0, 2, 0x80 | 31, 0}), &hd1080p50},
        {"4K format", good, &uhd},
        {"8K format", good, &uhd8},
        {"unknown format", good, &unknown},
        {"no format class", good, nullptr},
    };
    for (const auto& c : cases) {
        const QMCoreOptionalSignalReceipt r = qm_core_aja_decode_hdmi_avi_infoframe(&c.frame, c.format);
        EXPECT_EQ(r.present, 0u) << c.name;
        EXPECT_EQ(r.receipt, QMCoreSignalReceipt{}) << c.name;
    }
    EXPECT_EQ(qm_core_aja_decode_hdmi_avi_infoframe(nullptr, &hd1080p50).present, 0u);
}

TEST(AjaSignalInfoFrame, VicTable) {
    const struct {
        std::uint32_t kind;
        std::uint32_t vics[2];
    } table[] = {{1, {6, 7}},    {2, {2, 3}},    {3, {21, 22}},  {4, {17, 18}},  {5, {60, 60}},
                 {6, {61, 61}},  {7, {19, 19}},  {8, {4, 4}},    {9, {20, 39}},  {10, {5, 5}},
                 {11, {32, 32}}, {12, {33, 33}}, {13, {34, 34}}, {14, {31, 31}}, {15, {16, 16}}};
    for (const auto& row : table) {
        const QMCoreAJAFormatClass format = hdmiFormat(row.kind);
        for (std::uint32_t vic = 0; vic < 128; ++vic) {
            const bool expected = vic == 0 || vic == row.vics[0] || vic == row.vics[1];
            EXPECT_EQ(qm_core_aja_hdmi_avi_vic_matches(vic, &format) != 0, expected)
                << "kind " << row.kind << " VIC " << vic;
        }
    }
    // A kind outside the table matches only VIC 0.
    for (std::uint32_t kind : {0u, 16u, 99u}) {
        const QMCoreAJAFormatClass format = hdmiFormat(kind);
        EXPECT_TRUE(qm_core_aja_hdmi_avi_vic_matches(0, &format)) << kind;
        EXPECT_FALSE(qm_core_aja_hdmi_avi_vic_matches(16, &format)) << kind;
    }
    QMCoreAJAFormatClass uhd = hdmiFormat(15);
    uhd.uhd4K = 1;
    EXPECT_FALSE(qm_core_aja_hdmi_avi_vic_matches(0, &uhd));
    QMCoreAJAFormatClass unknown = hdmiFormat(15);
    unknown.known = 0;
    EXPECT_FALSE(qm_core_aja_hdmi_avi_vic_matches(16, &unknown));
    EXPECT_FALSE(qm_core_aja_hdmi_avi_vic_matches(0, nullptr));
}

TEST(AjaSignalInfoFrame, HdmiRegisterCodes) {
    const std::uint32_t colorimetry[] = {0, 3, 1, 2, 2, 0, 0};
    const std::uint32_t range[] = {1, 2, 0, 0};
    const std::uint32_t transfer[] = {1, 0, 3, 2, 0, 0};
    for (std::uint32_t code = 0; code < 7; ++code) {
        EXPECT_EQ(qm_core_aja_colorimetry_from_hdmi(code), colorimetry[code]) << code;
    }
    for (std::uint32_t code = 0; code < 4; ++code) {
        EXPECT_EQ(qm_core_aja_range_from_hdmi(code), range[code]) << code;
    }
    for (std::uint32_t code = 0; code < 6; ++code) {
        EXPECT_EQ(qm_core_aja_transfer_from_hdmi_eotf(code), transfer[code]) << code;
    }
}

} // namespace
