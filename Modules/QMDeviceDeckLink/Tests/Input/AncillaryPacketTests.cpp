#include "Input/HandMadeInputFrame.h"
#include "Input/InputSimulator.h"
#include "Input/QMAncPacket.h"
#include "Input/QMDeckLinkAncillaryObservation.h"
#include "Input/QMFrameAncillaryVPIDObservation.h"

#include <mutex>

using namespace input_test;
using T = QMSignalTransfer;
using C = QMSignalColorimetry;

namespace {

QMAncPacket vpid(std::vector<std::uint8_t> data) {
    QMAncPacket packet;
    packet.did = 0x41;
    packet.sdid = 0x01;
    packet.line = 10;
    packet.hanc = true;
    packet.data = std::move(data);
    return packet;
}

QMAncPacket packet(std::uint8_t did, std::uint8_t sdid, std::vector<std::uint8_t> data = {}) {
    QMAncPacket result;
    result.did = did;
    result.sdid = sdid;
    result.line = 9;
    result.data = std::move(data);
    return result;
}

// Version 1 1080-line payloads: the transfer in byte 2 bits 4-5, the colorimetry in byte 3 bits 4 and 7.
const std::vector<std::uint8_t> kVPID709{0x85, 0xCA, 0x00, 0x01};
const std::vector<std::uint8_t> kVPIDPQ2020{0x85, 0xEA, 0x80, 0x01};

} // namespace

TEST(AncillaryPackets, SummaryNamesTheKind) {
    const std::pair<QMAncPacket, std::string> cases[] = {
        {vpid({1, 2, 3, 4}), "ANC DID=0x41 SDID=0x01 line=10 len=4 [VPID]"},
        {packet(0x52, 0x10), "ANC DID=0x52 SDID=0x10 line=9 len=0 [user application space]"},
        {packet(0x52, 0x4D, {1}), "ANC DID=0x52 SDID=0x4d line=9 len=1 [SDI Rec Flag]"},
        {packet(0x61, 0x01), "ANC DID=0x61 SDID=0x01 line=9 len=0 [CEA-708 CDP]"},
        {packet(0x61, 0x02), "ANC DID=0x61 SDID=0x02 line=9 len=0 [CEA-608]"},
        {packet(0x41, 0x05), "ANC DID=0x41 SDID=0x05 line=9 len=0 [AFD]"},
        {packet(0x44, 0x14), "ANC DID=0x44 SDID=0x14 line=9 len=0 [RP 214 KLV]"},
        {packet(0x60, 0x60), "ANC DID=0x60 SDID=0x60 line=9 len=0 [ATC ST 12-2]"},
        {packet(0x0a, 0x0b, std::vector<std::uint8_t>(255)), "ANC DID=0x0a SDID=0x0b line=9 len=255"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(QMSummarizeAncPacket(input), expected);
    }
}

TEST(AncillaryPackets, VPIDReceiptDecodesOnlyUsablePayloads) {
    QMFrameSignalReceipt receipt;
    ASSERT_TRUE(QMDeckLinkTryDecodeFrameVPIDSignalReceipt(vpid(kVPIDPQ2020), 1920, 1080, receipt));
    EXPECT_EQ(receipt.observed, (QMSignalDescription{T::pq, C::rec2020, QMSignalRange::unspecified}));
    EXPECT_EQ(receipt.presented, receipt.observed);
    EXPECT_EQ(static_cast<int>(receipt.observedProvenance), 5);
    EXPECT_EQ(static_cast<int>(receipt.presentedProvenance), 5);
    EXPECT_TRUE(receipt.declared && receipt.valid);
    EXPECT_EQ(receipt.pixelDisposition, QMSignalPixelDisposition::preserved);

    // An SD raster is Rec.601 whatever the payload says.
    ASSERT_TRUE(QMDeckLinkTryDecodeFrameVPIDSignalReceipt(vpid(kVPID709), 720, 486, receipt));
    EXPECT_EQ(receipt.observed.colorimetry, C::rec601_525);
    ASSERT_TRUE(QMDeckLinkTryDecodeFrameVPIDSignalReceipt(vpid(kVPID709), 720, 576, receipt));
    EXPECT_EQ(receipt.observed.colorimetry, C::rec601_625);

    auto vanc = vpid(kVPID709);
    vanc.hanc = false;
    auto secondStream = vpid(kVPID709);
    secondStream.dataStreamIndex = 1;
    const QMAncPacket refused[] = {vpid({0x85, 0xCA, 0x00, 0x01, 0x00}), vpid({0x05, 0xCA, 0x00, 0x01}), vanc,
                                   secondStream, packet(0x41, 0x02, kVPID709)};
    for (const auto& input : refused) {
        QMFrameSignalReceipt untouched = receipt;
        EXPECT_FALSE(QMDeckLinkTryDecodeFrameVPIDSignalReceipt(input, 1920, 1080, untouched));
        EXPECT_EQ(untouched, receipt);
    }
}

TEST(AncillaryPackets, FrameObservationOutcomes) {
    auto legacy = vpid(kVPID709);
    legacy.dataSpaceKnown = false;
    legacy.hanc = false;
    struct Case {
        const char* name;
        std::vector<QMAncPacket> packets;
        bool seen, conflicting, undecodable, dataSpaceUnknown, recorded, trustworthy;
    };
    const Case cases[] = {
        {"none", {packet(0x52, 0x4D, {1})}, false, false, false, false, false, false},
        {"one usable", {vpid(kVPID709), packet(0x52, 0x4D, {1})}, true, false, false, false, true, true},
        {"two agreeing", {vpid(kVPID709), vpid(kVPID709)}, true, false, false, false, true, true},
        {"five bytes", {vpid({0x85, 0xCA, 0x00, 0x01, 0x00})}, true, false, true, false, false, false},
        {"two disagreeing", {vpid(kVPID709), vpid(kVPIDPQ2020)}, true, true, false, false, true, false},
        {"older driver", {legacy}, true, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto observation = QMDeckLinkObserveFrameVPIDSignal(c.packets, 1920, 1080);
        EXPECT_EQ(observation.vpidSeen, c.seen);
        EXPECT_EQ(observation.conflicting, c.conflicting);
        EXPECT_EQ(observation.undecodable, c.undecodable);
        EXPECT_EQ(observation.dataSpaceUnknown, c.dataSpaceUnknown);
        EXPECT_EQ(observation.receiptRecorded, c.recorded);
        EXPECT_EQ(observation.isTrustworthy(), c.trustworthy);
    }
    // The first decoded VPID is the one recorded.
    const auto conflicting =
        QMDeckLinkObserveFrameVPIDSignal({vpid(kVPID709), vpid(kVPIDPQ2020)}, 1920, 1080);
    EXPECT_EQ(conflicting.receipt.observed.transfer, T::bt709);
}

TEST(AncillaryPackets, ReadingKeepsDriverOrderAndPacketsWithoutBytes) {
    HandMadeFrameContent content;
    content.packets = {
        {.did = 0x41, .sdid = 0x01, .line = 10, .dataSpace = bmdAncillaryDataSpaceHANC, .data = kVPID709},
        {.did = 0x52,
         .sdid = 0x4D,
         .line = 9,
         .dataSpace = 0,
         .streamIndex = 2,
         .data = {1},
         .bytesResult = E_FAIL},
        {.did = 0x60, .sdid = 0x60, .line = 11, .dataSpace = 7, .data = {}},
    };
    auto frame = makeFrame(content);
    const auto packets = QMReadAncillaryPackets(frame.get());
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0], vpid(kVPID709));
    EXPECT_EQ(packets[1].did, 0x52);
    EXPECT_FALSE(packets[1].hanc);
    EXPECT_EQ(packets[1].dataStreamIndex, 2);
    EXPECT_TRUE(packets[1].data.empty());
    EXPECT_TRUE(packets[1].dataSpaceKnown);
    EXPECT_FALSE(packets[2].hanc);
    EXPECT_EQ(packets[2].line, 11);

    EXPECT_TRUE(QMReadAncillaryPackets(nullptr).empty());
    EXPECT_TRUE(QMReadAncillaryPackets(makeFrame({.hasPackets = false}).get()).empty());
}

TEST(AncillaryPackets, ReadingStopsAtTheFrameLimit) {
    HandMadeFrameContent content;
    content.packets.assign(kQMAncPacketsPerFrameLimit + 10,
                           HandMadePacket{.did = 0x61, .sdid = 0x01, .data = {1, 2}});
    auto frame = makeFrame(content);
    EXPECT_EQ(QMReadAncillaryPackets(frame.get()).size(), kQMAncPacketsPerFrameLimit);
}

TEST(AncillaryPackets, DeviceKeepsTypesAboutSixtyFramesOfHistoryAndCounts) {
    QMDeckLinkAncillaryObservation record;
    std::vector<std::uint8_t> long_(40);
    for (std::size_t i = 0; i < long_.size(); ++i) {
        long_[i] = static_cast<std::uint8_t>(i);
    }
    const std::vector<QMAncPacket> frame = {vpid(kVPID709), packet(0x52, 0x10), packet(0x61, 0x01, long_)};
    const auto observation = QMDeckLinkObserveFrameVPIDSignal(frame, 1920, 1080);
    for (int i = 0; i < 100; ++i) {
        std::lock_guard lock(record.ancillaryObservationMutex);
        record.recordFrameLocked(frame, observation);
    }
    EXPECT_EQ(record.observedAncTypes(), (std::set<std::uint32_t>{0x4101, 0x5210, 0x6101}));
    const auto history = record.recentAncPackets();
    // Frames 40 to 100 stay: an entry leaves once its index plus 60 is below the current one.
    ASSERT_EQ(history.size(), 61u * 3);
    EXPECT_EQ(history.front().frameIndex, 40u);
    EXPECT_EQ(history.back().frameIndex, 100u);
    const QMAncPacketSnapshot& empty = history[1];
    EXPECT_EQ(empty.byteCount, 0);
    EXPECT_EQ(empty.dataLength, 0u);
    const QMAncPacketSnapshot& truncated = history[2];
    EXPECT_EQ(truncated.byteCount, 16);
    EXPECT_EQ(truncated.dataLength, 40u);
    EXPECT_EQ(truncated.bytes[15], 15);

    const auto report = record.frameVPIDObservation();
    EXPECT_TRUE(report.trustworthy);
    EXPECT_EQ(report.framesWithVPID, 100u);
    EXPECT_EQ(report.framesConflicting, 0u);

    std::lock_guard lock(record.ancillaryObservationMutex);
    record.recordFrameLocked({vpid({1})}, QMDeckLinkObserveFrameVPIDSignal({vpid({1})}, 1920, 1080));
}

TEST(AncillaryPackets, NewTypesAreLoggedOnlyWithTheDiagnosticSwitch) {
    QMDeckLinkAncillaryObservation record;
    const std::vector<QMAncPacket> frame = {packet(0x52, 0x10)};
    ::testing::internal::CaptureStderr();
    {
        std::lock_guard lock(record.ancillaryObservationMutex);
        record.recordFrameLocked(frame, {});
    }
    record.setAncDiagnosticEnabled(true);
    {
        std::lock_guard lock(record.ancillaryObservationMutex);
        record.recordFrameLocked(frame, {});
        record.recordFrameLocked({packet(0x61, 0x02)}, {});
        record.recordFrameLocked({packet(0x61, 0x02)}, {});
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "[ANC] 3: new type — ANC DID=0x61 SDID=0x02 line=9 len=0 [CEA-608]\n");
}

TEST(AncillaryPackets, CameraPacketListsForRecordFlagAndMetadata) {
    const std::vector<QMAncPacket> frame = {packet(0x52, 0x4D, {1}), packet(0x44, 0x04, {9}),
                                            packet(0x52, 0x51), packet(0x44, 0x14), packet(0x52, 0x10)};
    const auto lists = QMSelectCameraAncillaryPackets(frame);
    EXPECT_EQ(lists.recordFlagPackets, (std::vector<QMAncPacket>{frame[0], frame[2]}));
    EXPECT_EQ(lists.cameraMetadataPackets, (std::vector<QMAncPacket>{frame[1]}));
}

namespace {

class AncillaryPacketsFromSimulator : public InputSimulatorTest {
protected:
    // The packets and VPID observation of the first count frames of card 0.
    std::vector<std::pair<std::vector<QMAncPacket>, QMFrameAncillaryVPIDObservation>>
    read(std::uint32_t count) {
        std::mutex mutex;
        std::vector<std::pair<std::vector<QMAncPacket>, QMFrameAncillaryVPIDObservation>> frames;
        startInput(bmdModeHD1080p5994, [&](IDeckLinkVideoInputFrame* frame) {
            auto packets = QMReadAncillaryPackets(frame);
            auto observation =
                QMDeckLinkObserveFrameVPIDSignal(packets, frame->GetWidth(), frame->GetHeight());
            std::lock_guard lock(mutex);
            frames.emplace_back(std::move(packets), observation);
        });
        advance(count);
        TearDown();
        std::lock_guard lock(mutex);
        return frames;
    }
};

} // namespace

TEST_F(AncillaryPacketsFromSimulator, VPIDAndRecordFlagPacketsOfEveryFrame) {
    struct Case {
        const char* signal;
        QMSignalDescription observed;
    };
    const Case cases[] = {
        {R"({"colorimetry": "rec709", "transfer": "sdr", "cameraRecording": true})",
         {T::bt709, C::rec709, QMSignalRange::unspecified}},
        {R"({"colorimetry": "rec2020", "transfer": "hlg", "cameraRecording": true})",
         {T::hlg, C::rec2020, QMSignalRange::unspecified}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        loadScenario(std::string(R"({"clock": "virtual", "cards": [{"signal": )") + c.signal + "}]}");
        const auto frames = read(3);
        ASSERT_EQ(frames.size(), 3u);
        for (const auto& [packets, observation] : frames) {
            ASSERT_EQ(packets.size(), 2u);
            EXPECT_TRUE(packets[0].isVPIDPacket());
            EXPECT_TRUE(packets[0].hanc);
            EXPECT_TRUE(packets[0].dataSpaceKnown);
            EXPECT_EQ(packets[0].line, 10);
            EXPECT_EQ(QMSummarizeAncPacket(packets[0]), "ANC DID=0x41 SDID=0x01 line=10 len=4 [VPID]");
            EXPECT_TRUE(packets[1].isRecordFlagPacket());
            EXPECT_EQ(packets[1].data, (std::vector<std::uint8_t>{1}));
            EXPECT_TRUE(observation.isTrustworthy());
            EXPECT_EQ(observation.receipt.observed, c.observed);
        }
    }
}

TEST_F(AncillaryPacketsFromSimulator, FramesWithoutSignalOrVPIDCarryNoVPID) {
    loadScenario(R"({"clock": "virtual", "cards": [{"signal": {"vpid": false}}]})");
    auto frames = read(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].first.size(), 1u);
    EXPECT_FALSE(frames[0].second.vpidSeen);

    loadScenario(R"({"clock": "virtual", "cards": [{"signal": {"present": false}}]})");
    frames = read(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[1].first.empty());
    EXPECT_EQ(frames[1].second, QMFrameAncillaryVPIDObservation{});
}
