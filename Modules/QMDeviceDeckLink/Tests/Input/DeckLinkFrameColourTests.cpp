#include "Input/HandMadeInputFrame.h"
#include "Input/InputSimulator.h"
#include "Input/QMDeckLinkCaptureMetadata.h"
#include "Input/QMDeckLinkComponentRange.h"

#include <QMDeviceDeckLink/Input/QMSignalPixelBufferAttachments.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <mutex>

using namespace input_test;
namespace Metadata = QMDeckLinkCaptureMetadata;
using Capabilities = QMDeckLinkFrameSignalMetadata::TransportCapabilityReceipt;
using T = QMSignalTransfer;
using C = QMSignalColorimetry;
using R = QMSignalRange;
using P = QMSignalProvenance;

namespace {

constexpr Capabilities kSupported{0, 0, 0, 0};
constexpr Capabilities kDenied{1, 1, 0, 0};

} // namespace

TEST(DeckLinkFrameColour, DisplayModeReceipts) {
    struct Case {
        long width, height;
        BMDDisplayModeFlags flags;
        bool valid;
        C colorimetry;
        P provenance;
    };
    const Case cases[] = {
        {1920, 1080, 0, true, C::rec709, P::rasterDefault},
        {720, 486, 0, true, C::rec601_525, P::rasterDefault},
        {1000, 1000, 0, false, C::unspecified, P::none},
        {1920, 1080, bmdDisplayModeColorspaceRec709, true, C::rec709, P::displayMode},
        {3840, 2160, bmdDisplayModeColorspaceRec2020 | bmdDisplayModeSupports3D, true, C::rec2020,
         P::displayMode},
        {720, 486, bmdDisplayModeColorspaceRec601, true, C::rec601_525, P::displayMode},
        {720, 480, bmdDisplayModeColorspaceRec601, true, C::rec601_525, P::displayMode},
        {720, 576, bmdDisplayModeColorspaceRec601, true, C::rec601_625, P::displayMode},
        {1920, 1080, bmdDisplayModeColorspaceRec601, true, C::rec601, P::displayMode},
        {1920, 1080, bmdDisplayModeColorspaceRec709 | bmdDisplayModeColorspaceRec2020, true, C::unspecified,
         P::displayMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " flags " << c.flags);
        const auto receipt = Metadata::displayModeSignalReceipt(c.width, c.height, c.flags);
        EXPECT_EQ(receipt.valid, c.valid);
        EXPECT_FALSE(receipt.declared);
        EXPECT_EQ(receipt.observed, (QMSignalDescription{T::unspecified, c.colorimetry, R::unspecified}));
        EXPECT_EQ(receipt.presented, receipt.observed);
        EXPECT_EQ(receipt.observedProvenance, c.provenance);
    }
}

TEST(DeckLinkFrameColour, CardWithoutColourMetadataAssumesSDR) {
    auto frame = makeFrame({});
    const auto receipt = Metadata::readSignalReceipt(frame.get(), {}, kDenied);
    EXPECT_EQ(receipt.presented, (QMSignalDescription{T::bt709, C::rec709, R::unspecified}));
    EXPECT_EQ(receipt.observed.transfer, T::unspecified);
    EXPECT_EQ(receipt.presentedProvenance, P::capabilityAssumption);
    EXPECT_FALSE(receipt.declared);
    EXPECT_FALSE(QMSignalReceiptAttachmentText(receipt));
    bool detected = true;
    EXPECT_EQ(Metadata::detectedColorSpace(receipt, detected), QMWriterSourceColorSpace::rec709);
    EXPECT_FALSE(detected);

    // The HDR flag the card cannot back up with metadata is unproven until the operator declares it.
    auto hdr = makeFrame({.flags = bmdFrameContainsHDRMetadata});
    const auto unproven = Metadata::readSignalReceipt(hdr.get(), {}, kDenied);
    EXPECT_TRUE(QMFrameSignalReceiptIsObservedInvalid(unproven));
    EXPECT_EQ(unproven.invalidReason, QMObservedInvalidFrameAuthorityReason::metadataUnproven);
    const auto declaredPQ = QMApplySignalInterpretation(unproven, QMSignalInterpretation::rec2020PQ);
    EXPECT_TRUE(declaredPQ.declared && declaredPQ.valid);
    EXPECT_EQ(declaredPQ.presented, (QMSignalDescription{T::pq, C::rec2020, R::unspecified}));

    EXPECT_EQ(Metadata::readSignalReceipt(nullptr, {}, kSupported), QMFrameSignalReceipt{});
}

TEST(DeckLinkFrameColour, FrameMetadataReadings) {
    const auto sd625 = Metadata::displayModeSignalReceipt(720, 576, bmdDisplayModeColorspaceRec601);
    const auto uhd2020 = Metadata::displayModeSignalReceipt(3840, 2160, bmdDisplayModeColorspaceRec2020);
    const auto noPrimaries = Metadata::displayModeSignalReceipt(
        1920, 1080, bmdDisplayModeColorspaceRec709 | bmdDisplayModeColorspaceRec2020);
    struct Case {
        const char* name;
        HandMadeFrameContent frame;
        QMFrameSignalReceipt base;
        Capabilities capabilities;
        QMSignalDescription observed;
        P provenance;
        bool declared;
        P presentedProvenance;
    };
    const Case cases[] = {
        {"709 SDR",
         {.colorspace = {S_OK, bmdColorspaceRec709}, .eotf = {S_OK, 0}},
         {},
         kSupported,
         {T::bt709, C::rec709, R::unspecified},
         P::frameMetadata,
         true,
         P::frameMetadata},
        {"601 over a 625-line mode",
         {.width = 720, .height = 576, .colorspace = {S_OK, bmdColorspaceRec601}, .eotf = {S_OK, 0}},
         sd625,
         kSupported,
         {T::bt709, C::rec601_625, R::unspecified},
         P::frameMetadataWithDisplayMode,
         false,
         P::capabilityAssumption},
        {"PQ over a 2020 mode",
         {.width = 3840, .height = 2160, .eotf = {S_OK, 2}},
         uhd2020,
         kSupported,
         {T::pq, C::rec2020, R::unspecified},
         P::frameMetadataWithDisplayMode,
         false,
         P::capabilityAssumption},
        {"HLG with the HDR flag",
         {.flags = bmdFrameContainsHDRMetadata,
          .colorspace = {S_OK, bmdColorspaceRec2020},
          .eotf = {S_OK, 3}},
         {},
         kSupported,
         {T::hlg, C::rec2020, R::unspecified},
         P::frameMetadata,
         true,
         P::frameMetadata},
        {"unknown EOTF",
         {.colorspace = {S_OK, bmdColorspaceRec709}, .eotf = {S_OK, 1}},
         {},
         kSupported,
         {T::unspecified, C::rec709, R::unspecified},
         P::frameMetadata,
         true,
         P::frameMetadata},
        {"no items over a mode without primaries",
         {},
         noPrimaries,
         kDenied,
         {T::unspecified, C::unspecified, R::unspecified},
         P::displayMode,
         false,
         P::displayMode},
        {"no metadata interface",
         {.metadataQuery = E_NOINTERFACE},
         {},
         kSupported,
         {T::unspecified, C::rec709, R::unspecified},
         P::rasterDefault,
         false,
         P::capabilityAssumption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = makeFrame(c.frame);
        const auto receipt = Metadata::readSignalReceipt(frame.get(), c.base, c.capabilities);
        EXPECT_TRUE(receipt.valid);
        EXPECT_EQ(receipt.observed, c.observed);
        EXPECT_EQ(receipt.observedProvenance, c.provenance);
        EXPECT_EQ(receipt.declared, c.declared);
        EXPECT_EQ(receipt.presentedProvenance, c.presentedProvenance);
    }
    // A mode without primaries gets no SDR assumption, so nothing is planned for the buffer.
    auto frame = makeFrame({});
    EXPECT_EQ(QMSignalCoreVideoAttachmentPlanForReceipt(
                  Metadata::readSignalReceipt(frame.get(), noPrimaries, kDenied)),
              QMSignalCoreVideoAttachmentPlan{});
}

TEST(DeckLinkFrameColour, UnprovenMetadataIsObservedInvalid) {
    struct Case {
        const char* name;
        HandMadeFrameContent frame;
        Capabilities capabilities;
    };
    const Case cases[] = {
        {"colour space read fails, HDR item skipped", {.colorspace = {E_FAIL, 0}}, {0, 1, 0, 0}},
        {"EOTF read fails",
         {.colorspace = {S_OK, bmdColorspaceRec709}, .eotf = {E_OUTOFMEMORY, 0}},
         kSupported},
        {"HDR flag without an EOTF",
         {.flags = bmdFrameContainsHDRMetadata, .colorspace = {S_OK, bmdColorspaceRec2020}},
         kSupported},
        {"metadata query fails", {.metadataQuery = E_FAIL}, kSupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = makeFrame(c.frame);
        const auto receipt = Metadata::readSignalReceipt(frame.get(), {}, c.capabilities);
        EXPECT_TRUE(QMFrameSignalReceiptIsObservedInvalid(receipt));
        EXPECT_EQ(receipt.invalidReason, QMObservedInvalidFrameAuthorityReason::metadataUnproven);
        EXPECT_EQ(receipt.observedProvenance, P::frameMetadata);
    }
}

TEST(DeckLinkFrameColour, DetectedColourSpaces) {
    struct Case {
        QMSignalDescription observed;
        bool detected;
        QMWriterSourceColorSpace space;
    };
    const Case cases[] = {
        {{T::bt709, C::rec709, R::narrow}, true, QMWriterSourceColorSpace::rec709},
        {{T::bt709, C::rec2020, R::narrow}, true, QMWriterSourceColorSpace::rec2020},
        {{T::pq, C::rec2020, R::narrow}, true, QMWriterSourceColorSpace::rec2020PQ},
        {{T::hlg, C::rec2020, R::narrow}, true, QMWriterSourceColorSpace::rec2020HLG},
        {{T::bt709, C::rec601_525, R::narrow}, true, QMWriterSourceColorSpace::rec601_525},
        {{T::bt709, C::rec601_625, R::narrow}, true, QMWriterSourceColorSpace::rec601_625},
        {{T::bt709, C::rec601, R::narrow}, false, QMWriterSourceColorSpace::rec709},
        {{T::unspecified, C::rec2020, R::narrow}, false, QMWriterSourceColorSpace::rec709},
        {{T::pq, C::rec709, R::narrow}, false, QMWriterSourceColorSpace::rec709},
    };
    for (const Case& c : cases) {
        bool detected = !c.detected;
        const auto receipt = QMPreservedSignalReceipt(c.observed, P::frameMetadata, true);
        EXPECT_EQ(Metadata::detectedColorSpace(receipt, detected), c.space);
        EXPECT_EQ(detected, c.detected);
    }
}

TEST(DeckLinkFrameColour, FullRangeAttachmentIsCountedAndLoggedOncePerKind) {
    QMDeckLinkComponentRangeCounters counters;
    auto buffer = QMPixelBuffer::create(16, 16, kQMPixelFormatV210);
    EXPECT_EQ(QMReadDeckLinkComponentRange(buffer.get(), bmdFormat10BitYUV),
              QMDeckLinkComponentRangeObservation::absent);
    EXPECT_EQ(QMReadDeckLinkComponentRange(nullptr, bmdFormat10BitYUV),
              QMDeckLinkComponentRangeObservation::absent);
    buffer->setAttachment(kQMPixelFormatComponentRangeKey,
                          std::string(kQMPixelFormatComponentRange_VideoRange),
                          QMAttachmentMode::shouldPropagate);
    const auto video = QMReadDeckLinkComponentRange(buffer.get(), bmdFormat10BitYUV);
    EXPECT_EQ(video, QMDeckLinkComponentRangeObservation::notFullRange);
    EXPECT_FALSE(counters.noteDeckLinkComponentRangeObservation(video, bmdFormat10BitYUV, 7));

    buffer->setAttachment(kQMPixelFormatComponentRangeKey,
                          std::string(kQMPixelFormatComponentRange_FullRange),
                          QMAttachmentMode::shouldPropagate);
    const auto unexpected = QMReadDeckLinkComponentRange(buffer.get(), bmdFormat10BitYUV);
    EXPECT_EQ(unexpected, QMDeckLinkComponentRangeObservation::unexpectedFullRange);
    EXPECT_TRUE(counters.noteDeckLinkComponentRangeObservation(unexpected, bmdFormat10BitYUV, 7));
    EXPECT_FALSE(counters.noteDeckLinkComponentRangeObservation(unexpected, bmdFormat10BitYUV, 7));
    EXPECT_EQ(counters.vendorUnexpectedFullRangeFrames.load(), 2u);

    for (const BMDPixelFormat format :
         {bmdFormat8BitARGB, qmFourCC("BGRA"), qmFourCC("R12B"), qmFourCC("R12L")}) {
        EXPECT_EQ(QMReadDeckLinkComponentRange(buffer.get(), format),
                  QMDeckLinkComponentRangeObservation::vendorFullRange);
    }
    EXPECT_TRUE(counters.noteDeckLinkComponentRangeObservation(
        QMDeckLinkComponentRangeObservation::vendorFullRange, qmFourCC("BGRA"), 7));
    EXPECT_EQ(counters.vendorEnumeratedFullRangeFrames.load(), 1u);
}

namespace {

class DeckLinkFrameColourFromSimulator : public InputSimulatorTest {};

} // namespace

TEST_F(DeckLinkFrameColourFromSimulator, ReceiptsMatchTheSignalsColour) {
    struct Case {
        const char* signal;
        QMSignalDescription observed;
        QMWriterSourceColorSpace space;
        std::string receiptText;
    };
    const Case cases[] = {
        {R"({"colorimetry": "rec709", "transfer": "sdr"})",
         {T::bt709, C::rec709, R::unspecified},
         QMWriterSourceColorSpace::rec709,
         "v1:1:1:0:1"},
        {R"({"colorimetry": "rec2020", "transfer": "pq"})",
         {T::pq, C::rec2020, R::unspecified},
         QMWriterSourceColorSpace::rec2020PQ,
         "v1:3:2:0:1"},
        {R"({"colorimetry": "rec2020", "transfer": "hlg"})",
         {T::hlg, C::rec2020, R::unspecified},
         QMWriterSourceColorSpace::rec2020HLG,
         "v1:2:2:0:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        loadScenario(std::string(R"({"clock": "virtual", "cards": [{"signal": )") + c.signal + "}]}");
        std::mutex mutex;
        std::vector<QMFrameSignalReceipt> receipts;
        const auto base = Metadata::displayModeSignalReceipt(1920, 1080, 0);
        startInput(bmdModeHD1080p5994, [&](IDeckLinkVideoInputFrame* frame) {
            const auto receipt = Metadata::readSignalReceipt(frame, base, kSupported);
            std::lock_guard lock(mutex);
            receipts.push_back(receipt);
        });
        advance(3);
        TearDown();
        std::lock_guard lock(mutex);
        ASSERT_EQ(receipts.size(), 3u);
        for (const auto& receipt : receipts) {
            EXPECT_EQ(receipt.observed, c.observed);
            EXPECT_TRUE(receipt.declared);
            EXPECT_EQ(receipt.observedProvenance, P::frameMetadata);
            bool detected = false;
            EXPECT_EQ(Metadata::detectedColorSpace(receipt, detected), c.space);
            EXPECT_TRUE(detected);
            // The capture path writes it onto the frame's buffer without overruling the driver.
            auto buffer = QMPixelBuffer::create(16, 16, kQMPixelFormatV210);
            QMApplySignalReceiptToCoreVideoBuffer(buffer.get(), receipt,
                                                  QMSignalCoreVideoApplicationPolicy::captureFill);
            EXPECT_EQ(QMSignalReceiptAttachmentText(receipt), c.receiptText);
            const auto read = QMReadExactSignalReceiptAttachment(buffer.get());
            ASSERT_TRUE(read);
            EXPECT_EQ(read->presented, c.observed);
        }
    }
}

TEST_F(DeckLinkFrameColourFromSimulator, CardWithoutMetadataCapabilitiesAssumesSDROnTheRasterDefault) {
    loadScenario(R"({"clock": "virtual", "cards": [{"colorspaceMetadata": false, "hdrMetadata": false}]})");
    std::mutex mutex;
    std::vector<QMFrameSignalReceipt> receipts;
    startInput(bmdModeHD1080p5994, [&](IDeckLinkVideoInputFrame* frame) {
        const auto receipt = Metadata::readSignalReceipt(frame, {}, kSupported);
        std::lock_guard lock(mutex);
        receipts.push_back(receipt);
    });
    advance(2);
    TearDown();
    std::lock_guard lock(mutex);
    ASSERT_EQ(receipts.size(), 2u);
    for (const auto& receipt : receipts) {
        EXPECT_EQ(receipt.presented, (QMSignalDescription{T::bt709, C::rec709, R::unspecified}));
        EXPECT_EQ(receipt.presentedProvenance, P::capabilityAssumption);
        EXPECT_FALSE(receipt.declared);
    }
}
