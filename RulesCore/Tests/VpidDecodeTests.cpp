// Decoding SMPTE ST 352 payloads into signal codes, and the VPID field tables.

#include <RulesCore/qm_core.h>
#include <gtest/gtest.h>

namespace {

struct PayloadCase {
    const char* name;
    std::uint8_t bytes[4];
    std::uint32_t valid;
    std::uint32_t transfer;
    std::uint32_t colorimetry;
};

TEST(VpidDecode, PayloadLayouts) {
    const PayloadCase cases[] = {
        // Standards that keep the colorimetry high bit in byte 3 bit 7.
        {"0x85, byte 3 bit 4: field 1", {0x85, 0x00, 0x10, 0x00}, 1, 1, 0},
        {"0x85, byte 3 bit 7: field 2", {0x85, 0x00, 0x80, 0x00}, 1, 1, 2},
        {"0x85, byte 3 bits 7 and 4: field 3", {0x85, 0x00, 0x90, 0x00}, 1, 1, 0},
        {"0x85, byte 3 bit 5 is not colorimetry there", {0x85, 0x00, 0x20, 0x00}, 1, 1, 1},
        {"0x87 PQ Rec.2020", {0x87, 0x20, 0x80, 0x01}, 1, 3, 2},
        {"0x8A HLG Rec.2020", {0x8A, 0x10, 0x80, 0x01}, 1, 2, 2},
        {"0x96 SDR Rec.709", {0x96, 0x00, 0x00, 0x01}, 1, 1, 1},
        {"0x98 unspecified transfer", {0x98, 0x30, 0x80, 0x01}, 1, 0, 2},
        // Every other standard reads byte 3 bits 5-4.
        {"0x89, byte 3 bit 4: field 1", {0x89, 0x00, 0x10, 0x00}, 1, 1, 0},
        {"0x89, byte 3 = 0x20: Rec.2020", {0x89, 0x00, 0x20, 0x00}, 1, 1, 2},
        {"0x89, byte 3 = 0x80: bit 7 is not colorimetry there", {0x89, 0x00, 0x80, 0x00}, 1, 1, 1},
        {"0x89, byte 3 = 0x30: field 3", {0x89, 0x00, 0x30, 0x00}, 1, 1, 0},
        {"0x84 HLG", {0x84, 0x10, 0x00, 0x00}, 1, 2, 1},
        {"0x84 PQ with other byte 2 bits set", {0x84, 0xEF, 0x00, 0x00}, 1, 3, 1},
        {"0x81 Rec.2020 among other byte 3 bits", {0x81, 0x00, 0xEF, 0x00}, 1, 1, 2},
        // Without the version bit nothing is decoded.
        {"byte 1 = 0x7F", {0x7F, 0x10, 0x20, 0x01}, 0, 0, 0},
        {"byte 1 = 0x05", {0x05, 0x00, 0x00, 0x00}, 0, 0, 0},
        {"all zero", {0x00, 0x00, 0x00, 0x00}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const std::uint32_t word = (std::uint32_t{c.bytes[0]} << 24) | (std::uint32_t{c.bytes[1]} << 16) |
                                   (std::uint32_t{c.bytes[2]} << 8) | c.bytes[3];
        const QMCoreVPIDDecode d = qm_core_vpid_decode_bytes(c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3]);
        EXPECT_EQ(d.word, word) << c.name;
        EXPECT_EQ(d.valid, c.valid) << c.name;
        EXPECT_EQ(d.transfer, c.transfer) << c.name;
        EXPECT_EQ(d.colorimetry, c.colorimetry) << c.name;
        EXPECT_EQ(d.reserved, 0u) << c.name;

        const QMCoreVPIDDecode fromWord = qm_core_vpid_decode_word(word);
        EXPECT_EQ(fromWord.word, d.word) << c.name;
        EXPECT_EQ(fromWord.valid, d.valid) << c.name;
        EXPECT_EQ(fromWord.transfer, d.transfer) << c.name;
        EXPECT_EQ(fromWord.colorimetry, d.colorimetry) << c.name;

        EXPECT_EQ(qm_core_vpid_word_is_valid(word), c.valid) << c.name;
        EXPECT_EQ(qm_core_vpid_signal_transfer(word), c.transfer) << c.name;
        EXPECT_EQ(qm_core_vpid_signal_colorimetry(word), c.colorimetry) << c.name;
        EXPECT_EQ(qm_core_vpid_standard_code(word), c.bytes[0]) << c.name;
    }
}

TEST(VpidDecode, BytesAndWordAgreeForEveryStandardAndColourByte) {
    for (std::uint32_t byte1 = 0; byte1 < 256; ++byte1) {
        for (std::uint32_t byte2 : {0x00u, 0x10u, 0x20u, 0x30u, 0xFFu}) {
            for (std::uint32_t byte3 = 0; byte3 < 256; byte3 += 0x10) {
                const std::uint32_t word = (byte1 << 24) | (byte2 << 16) | (byte3 << 8) | 0x01;
                const QMCoreVPIDDecode a = qm_core_vpid_decode_bytes(static_cast<std::uint8_t>(byte1),
                                                                     static_cast<std::uint8_t>(byte2),
                                                                     static_cast<std::uint8_t>(byte3), 0x01);
                const QMCoreVPIDDecode b = qm_core_vpid_decode_word(word);
                ASSERT_EQ(a.word, b.word);
                ASSERT_EQ(a.valid, b.valid);
                ASSERT_EQ(a.transfer, b.transfer);
                ASSERT_EQ(a.colorimetry, b.colorimetry) << std::hex << word;
                ASSERT_EQ(a.valid, byte1 >= 0x80 ? 1u : 0u);
            }
        }
    }
}

TEST(VpidDecode, AlternateColorimetryStandards) {
    for (std::uint32_t code = 0; code < 256; ++code) {
        const bool alternate = code == 0x85 || code == 0x87 || code == 0x8A || code == 0x96 || code == 0x98;
        EXPECT_EQ(qm_core_vpid_standard_uses_alternate_colorimetry_bits(code) != 0, alternate)
            << std::hex << code;
    }
    EXPECT_FALSE(qm_core_vpid_standard_uses_alternate_colorimetry_bits(0x185));
}

TEST(VpidFields, FieldsToSignalCodesAndBack) {
    const std::uint32_t colorimetryOfField[] = {1, 0, 2, 0, 0};
    const std::uint32_t transferOfField[] = {1, 2, 3, 0, 0};
    for (std::uint32_t field = 0; field < 5; ++field) {
        EXPECT_EQ(qm_core_aja_colorimetry_from_vpid_code(field), colorimetryOfField[field]) << field;
        EXPECT_EQ(qm_core_aja_transfer_from_vpid_code(field), transferOfField[field]) << field;
    }

    const struct {
        std::uint32_t code;
        QMCoreVPIDFieldCode colorimetry;
        QMCoreVPIDFieldCode transfer;
    } cases[] = {
        {0, {3, 0}, {3, 0}}, {1, {0, 1}, {0, 1}}, {2, {2, 1}, {1, 1}},
        {3, {3, 0}, {2, 1}}, {4, {3, 0}, {3, 0}}, {5, {3, 0}, {3, 0}},
    };
    for (const auto& c : cases) {
        const QMCoreVPIDFieldCode colorimetry = qm_core_aja_vpid_colorimetry_for_signal(c.code);
        const QMCoreVPIDFieldCode transfer = qm_core_aja_vpid_transfer_for_signal(c.code);
        EXPECT_EQ(colorimetry.field, c.colorimetry.field) << c.code;
        EXPECT_EQ(colorimetry.found, c.colorimetry.found) << c.code;
        EXPECT_EQ(transfer.field, c.transfer.field) << c.code;
        EXPECT_EQ(transfer.found, c.transfer.found) << c.code;
    }
}

} // namespace
