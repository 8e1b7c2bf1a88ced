// DeckLink VPID receipts, the running VPID observation of a take and its trust, and the AJA frame
// VPID receipt with SD colorimetry restoration.

#include "SignalTestSupport.h"

#include <RulesCore/qm_core.h>
#include <gtest/gtest.h>

namespace {

// SDR Rec.709 and PQ Rec.2020 payload words (standard 0x85 and 0x89).
constexpr std::uint32_t kSdr709Word = 0x85000001u;
constexpr std::uint32_t kPq2020Word = 0x89202001u;

Receipt vpidReceipt(std::uint32_t transfer, std::uint32_t colorimetry) {
    return soundReceipt(5, transfer, colorimetry, 0, true);
}

TEST(VpidDeckLinkReceipt, PacketChecksAndSdRasters) {
    const struct {
        const char* name;
        std::uint8_t packetValid;
        std::uint8_t did;
        std::uint8_t sdid;
        std::uint8_t packetError;
        std::uint64_t payloadLength;
        std::uint32_t word;
        std::uint64_t width;
        std::uint64_t height;
        QMCoreSignalReceipt expected;
    } cases[] = {
        {"HD SDR Rec.709", 1, 0x41, 0x01, 0, 4, kSdr709Word, 1920, 1080, vpidReceipt(1, 1)},
        {"UHD PQ Rec.2020", 1, 0x41, 0x01, 0, 4, kPq2020Word, 3840, 2160, vpidReceipt(3, 2)},
        {"720x486 forces Rec.601 525", 1, 0x41, 0x01, 0, 4, kPq2020Word, 720, 486, vpidReceipt(3, 4)},
        {"720x480 forces Rec.601 525", 1, 0x41, 0x01, 0, 4, kSdr709Word, 720, 480, vpidReceipt(1, 4)},
        {"720x576 forces Rec.601 625", 1, 0x41, 0x01, 0, 4, kSdr709Word, 720, 576, vpidReceipt(1, 5)},
        {"five payload bytes", 1, 0x41, 0x01, 0, 5, kSdr709Word, 1920, 1080, QMCoreSignalReceipt{}},
        {"three payload bytes", 1, 0x41, 0x01, 0, 3, kSdr709Word, 1920, 1080, QMCoreSignalReceipt{}},
        {"packet not valid", 0, 0x41, 0x01, 0, 4, kSdr709Word, 1920, 1080, QMCoreSignalReceipt{}},
        {"packet error", 1, 0x41, 0x01, 1, 4, kSdr709Word, 1920, 1080, QMCoreSignalReceipt{}},
        {"other DID", 1, 0x60, 0x01, 0, 4, kSdr709Word, 1920, 1080, QMCoreSignalReceipt{}},
        {"other SDID", 1, 0x41, 0x05, 0, 4, kSdr709Word, 1920, 1080, QMCoreSignalReceipt{}},
        {"word without version bit", 1, 0x41, 0x01, 0, 4, 0x05000001u, 1920, 1080, QMCoreSignalReceipt{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qm_core_decklink_vpid_receipt(c.packetValid, c.did, c.sdid, c.packetError, c.payloadLength,
                                                c.word, c.width, c.height),
                  c.expected)
            << c.name;
    }
}

TEST(VpidObservation, FirstReceiptIsStoredAndMatchingPacketsKeepTrust) {
    QMCoreVPIDObservation observation{};
    EXPECT_FALSE(qm_core_vpid_observation_is_trustworthy(&observation));

    const QMCoreSignalReceipt first = vpidReceipt(1, 1);
    QMCoreVPIDObservation returned = qm_core_decklink_vpid_observe(&observation, 0x41, 0x01, 1, &first);
    EXPECT_EQ(observation.authorityObserved, 1u);
    EXPECT_EQ(observation.receipt, first);
    EXPECT_EQ(returned.receipt, first) << "the updated observation is also returned";
    EXPECT_TRUE(qm_core_vpid_observation_is_trustworthy(&observation));
    EXPECT_FALSE(qm_core_vpid_observation_qualifies_as_color_authority(&observation))
        << "the link's own signalling has not confirmed the axes";

    const QMCoreSignalReceipt same = vpidReceipt(1, 1);
    qm_core_decklink_vpid_observe(&observation, 0x41, 0x01, 1, &same);
    EXPECT_TRUE(qm_core_vpid_observation_is_trustworthy(&observation));

    observation.linkAxisProven = 1;
    EXPECT_TRUE(qm_core_vpid_observation_qualifies_as_color_authority(&observation));

    // Packets of other kinds leave the observation alone.
    const QMCoreSignalReceipt other = vpidReceipt(3, 2);
    returned = qm_core_decklink_vpid_observe(&observation, 0x61, 0x01, 1, &other);
    EXPECT_EQ(returned.receipt, first);
    EXPECT_EQ(returned.conflicted, 0u);
    qm_core_decklink_vpid_observe(&observation, 0x41, 0x02, 1, &other);
    EXPECT_EQ(observation.conflicted, 0u);
}

TEST(VpidObservation, AnotherSourceRangeMarksTheTakeConflictedForGood) {
    QMCoreVPIDObservation observation{};
    const QMCoreSignalReceipt narrow = soundReceipt(5, 1, 1, 1, true);
    const QMCoreSignalReceipt full = soundReceipt(5, 1, 1, 2, true);
    qm_core_decklink_vpid_observe(&observation, 0x41, 0x01, 1, &narrow);
    qm_core_decklink_vpid_observe(&observation, 0x41, 0x01, 1, &full);
    EXPECT_EQ(observation.conflicted, 1u);
    EXPECT_EQ(observation.receipt, narrow) << "the first accepted receipt stays";
    EXPECT_FALSE(qm_core_vpid_observation_is_trustworthy(&observation));
    // Matching packets afterwards never clear the flag.
    qm_core_decklink_vpid_observe(&observation, 0x41, 0x01, 1, &narrow);
    EXPECT_EQ(observation.conflicted, 1u);
    EXPECT_FALSE(qm_core_vpid_observation_is_trustworthy(&observation));
}

TEST(VpidObservation, UndecodableMalformedAndUnboundPackets) {
    const QMCoreSignalReceipt good = vpidReceipt(1, 1);
    const QMCoreSignalReceipt notValid = vpidReceipt(1, 1).valid(0);
    const QMCoreSignalReceipt unbound = vpidReceipt(1, 1).exact(0);
    const struct {
        const char* name;
        std::uint8_t decoded;
        const QMCoreSignalReceipt* packet;
        std::uint32_t dataSpaceUnknown;
        std::uint32_t malformed;
        std::uint32_t conflicted;
    } cases[] = {
        {"payload not decodable", 0, &good, 1, 0, 0},
        {"receipt not valid", 1, &notValid, 0, 1, 0},
        {"receipt not frame-exact", 1, &unbound, 0, 0, 1},
        {"no receipt", 1, nullptr, 0, 1, 0},
    };
    for (const auto& c : cases) {
        QMCoreVPIDObservation observation{};
        qm_core_decklink_vpid_observe(&observation, 0x41, 0x01, c.decoded, c.packet);
        EXPECT_EQ(observation.authorityObserved, 1u) << c.name;
        EXPECT_EQ(observation.dataSpaceUnknown, c.dataSpaceUnknown) << c.name;
        EXPECT_EQ(observation.malformed, c.malformed) << c.name;
        EXPECT_EQ(observation.conflicted, c.conflicted) << c.name;
        EXPECT_EQ(observation.receipt, QMCoreSignalReceipt{}) << c.name << ": nothing is stored";
        EXPECT_FALSE(qm_core_vpid_observation_is_trustworthy(&observation)) << c.name;
    }
}

TEST(VpidObservation, TrustNeedsAFrameExactValidReceiptAndCleanFlags) {
    QMCoreVPIDObservation base{};
    base.authorityObserved = 1;
    base.linkAxisProven = 1;
    base.receipt = vpidReceipt(1, 1);
    EXPECT_TRUE(qm_core_vpid_observation_is_trustworthy(&base));
    EXPECT_TRUE(qm_core_vpid_observation_qualifies_as_color_authority(&base));

    // Engine flags may hold any non-zero value.
    QMCoreVPIDObservation loose = base;
    loose.authorityObserved = 0xFF;
    EXPECT_TRUE(qm_core_vpid_observation_is_trustworthy(&loose));

    QMCoreVPIDObservation o = base;
    o.authorityObserved = 0;
    EXPECT_FALSE(qm_core_vpid_observation_is_trustworthy(&o));
    o = base;
    o.malformed = 1;
    EXPECT_FALSE(qm_core_vpid_observation_is_trustworthy(&o));
    o = base;
    o.receipt.frameExact = 0;
    EXPECT_FALSE(qm_core_vpid_observation_is_trustworthy(&o));
    o = base;
    o.receipt.valid = 0;
    EXPECT_FALSE(qm_core_vpid_observation_qualifies_as_color_authority(&o));
    o = base;
    o.dataSpaceUnknown = 1;
    EXPECT_TRUE(qm_core_vpid_observation_is_trustworthy(&o))
        << "an undecodable packet alone does not spoil trust";

    EXPECT_FALSE(qm_core_vpid_observation_is_trustworthy(nullptr));
    EXPECT_FALSE(qm_core_vpid_observation_qualifies_as_color_authority(nullptr));
    const QMCoreVPIDObservation none = qm_core_decklink_vpid_observe(nullptr, 0x41, 0x01, 1, &base.receipt);
    EXPECT_EQ(none.authorityObserved, 0u);
}

QMCoreAJAFormatClass formatClass(bool sd, bool line525, bool line625, bool hd) {
    QMCoreAJAFormatClass c{};
    c.known = 1;
    c.standardDefinition = sd ? 1 : 0;
    c.line525 = line525 ? 1 : 0;
    c.line625 = line625 ? 1 : 0;
    c.highDefinition = hd ? 1 : 0;
    return c;
}

TEST(VpidAjaFrameReceipt, ColorimetryFollowsTheFormatForSd) {
    const QMCoreAJAFormatClass hd = formatClass(false, false, false, true);
    const QMCoreAJAFormatClass ntsc = formatClass(true, true, false, false);
    const QMCoreAJAFormatClass pal = formatClass(true, false, true, false);
    const struct {
        const char* name;
        std::uint32_t word;
        const QMCoreAJAFormatClass* format;
        std::uint32_t present;
        QMCoreSignalReceipt receipt;
    } cases[] = {
        {"HD PQ Rec.2020", kPq2020Word, &hd, 1, vpidReceipt(3, 2)},
        {"HD SDR Rec.709", kSdr709Word, &hd, 1, vpidReceipt(1, 1)},
        {"525-line SD", kSdr709Word, &ntsc, 1, vpidReceipt(1, 4)},
        {"625-line SD", kPq2020Word, &pal, 1, vpidReceipt(3, 5)},
        {"word without version bit", 0x7F000000u, &hd, 0, QMCoreSignalReceipt{}},
        {"no format class", kSdr709Word, nullptr, 0, QMCoreSignalReceipt{}},
    };
    for (const auto& c : cases) {
        const QMCoreOptionalSignalReceipt r = qm_core_aja_frame_vpid_signal_receipt(c.word, c.format);
        EXPECT_EQ(r.present, c.present) << c.name;
        EXPECT_EQ(r.receipt, c.receipt) << c.name;
        EXPECT_EQ(r.reserved, 0u) << c.name;
    }
}

TEST(VpidAjaFrameReceipt, SdColorimetryRestoration) {
    const QMCoreAJAFormatClass hd = formatClass(false, false, false, true);
    const QMCoreAJAFormatClass ntsc = formatClass(true, true, false, false);
    const QMCoreAJAFormatClass pal = formatClass(true, false, true, false);
    const struct {
        const char* name;
        const QMCoreAJAFormatClass* format;
        std::uint32_t colorimetry;
    } cases[] = {{"HD", &hd, 2}, {"525", &ntsc, 4}, {"625", &pal, 5}, {"no class", nullptr, 2}};
    for (const auto& c : cases) {
        const QMCoreSignalDescription d =
            qm_core_aja_restore_sd_vpid_colorimetry(c.format, packedDescription(3, 2), 1);
        EXPECT_EQ(d.transfer, 3u) << c.name;
        EXPECT_EQ(d.colorimetry, c.colorimetry) << c.name;
        EXPECT_EQ(d.range, 1u) << c.name;
    }
}

} // namespace
