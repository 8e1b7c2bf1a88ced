#include <QMDeviceDeckLink/Input/QMSignalPixelBufferAttachments.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <gtest/gtest.h>

namespace {

using T = QMSignalTransfer;
using C = QMSignalColorimetry;
using R = QMSignalRange;
using P = QMSignalProvenance;
using Reason = QMObservedInvalidFrameAuthorityReason;

QMPixelBufferRef makeBuffer() {
    return QMPixelBuffer::create(16, 16, kQMPixelFormat2vuy);
}

std::optional<std::string> text(const QMPixelBuffer& buffer, std::string_view key) {
    const auto attachment = buffer.attachment(key);
    if (!attachment) {
        return std::nullopt;
    }
    const std::string* value = QMAttachmentString(attachment->value);
    return value != nullptr ? std::optional<std::string>(*value) : std::nullopt;
}

std::optional<std::string> colorSpaceName(const QMPixelBuffer& buffer) {
    const auto attachment = buffer.attachment(kQMImageBufferColorSpaceKey);
    if (!attachment) {
        return std::nullopt;
    }
    const auto* space = std::get_if<QMColorSpace>(&attachment->value);
    return space != nullptr ? space->name() : std::nullopt;
}

void setText(QMPixelBuffer& buffer, std::string_view key, std::string_view value) {
    buffer.setAttachment(key, std::string(value), QMAttachmentMode::shouldPropagate);
}

QMFrameSignalReceipt declared(T transfer, C colorimetry, R range) {
    return QMPreservedSignalReceipt({transfer, colorimetry, range}, P::frameMetadata, true);
}

} // namespace

TEST(FrameSignalReceipt, DeclaredReceiptsWriteTheirTextAndColourTags) {
    struct Case {
        QMFrameSignalReceipt receipt;
        std::string text;
        std::optional<std::string_view> primaries, transfer, matrix, colorSpace;
    };
    const Case cases[] = {
        {declared(T::bt709, C::rec709, R::narrow), "v1:1:1:1:1", kQMImageBufferColorPrimaries_ITU_R_709_2,
         kQMImageBufferTransferFunction_ITU_R_709_2, kQMImageBufferYCbCrMatrix_ITU_R_709_2,
         kQMColorSpaceITUR_709},
        {declared(T::pq, C::rec2020, R::full), "v1:3:2:2:1", kQMImageBufferColorPrimaries_ITU_R_2020,
         kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ, kQMImageBufferYCbCrMatrix_ITU_R_2020,
         kQMColorSpaceITUR_2100_PQ},
        {declared(T::hlg, C::rec2020, R::narrow), "v1:2:2:1:1", kQMImageBufferColorPrimaries_ITU_R_2020,
         kQMImageBufferTransferFunction_ITU_R_2100_HLG, kQMImageBufferYCbCrMatrix_ITU_R_2020,
         kQMColorSpaceITUR_2100_HLG},
        {declared(T::pq, C::rec709, R::narrow), "v1:3:1:1:1", kQMImageBufferColorPrimaries_ITU_R_709_2,
         kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ, kQMImageBufferYCbCrMatrix_ITU_R_709_2,
         std::nullopt},
        {declared(T::bt709, C::rec601, R::narrow), "v1:1:3:1:1", std::nullopt,
         kQMImageBufferTransferFunction_ITU_R_709_2, kQMImageBufferYCbCrMatrix_ITU_R_601_4, std::nullopt},
        {declared(T::bt709, C::rec601_525, R::narrow), "v1:1:4:1:1", kQMImageBufferColorPrimaries_SMPTE_C,
         kQMImageBufferTransferFunction_ITU_R_709_2, kQMImageBufferYCbCrMatrix_ITU_R_601_4, std::nullopt},
        {declared(T::bt709, C::rec601_625, R::unspecified), "v1:1:5:0:1",
         kQMImageBufferColorPrimaries_EBU_3213, kQMImageBufferTransferFunction_ITU_R_709_2,
         kQMImageBufferYCbCrMatrix_ITU_R_601_4, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto buffer = makeBuffer();
        QMApplySignalReceiptToCoreVideoBuffer(buffer.get(), c.receipt,
                                              QMSignalCoreVideoApplicationPolicy::authoritative);
        EXPECT_EQ(text(*buffer, QMFrameSignalReceiptAttachmentKey()), c.text);
        EXPECT_EQ(buffer->attachment(QMFrameSignalReceiptAttachmentKey())->mode,
                  QMAttachmentMode::shouldPropagate);
        EXPECT_EQ(text(*buffer, kQMImageBufferColorPrimariesKey), c.primaries);
        EXPECT_EQ(text(*buffer, kQMImageBufferTransferFunctionKey), c.transfer);
        EXPECT_EQ(text(*buffer, kQMImageBufferYCbCrMatrixKey), c.matrix);
        EXPECT_EQ(colorSpaceName(*buffer), c.colorSpace);
        // The reader gets back what was presented.
        const auto read = QMReadExactSignalReceiptAttachment(buffer.get());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->presented, c.receipt.presented);
        EXPECT_EQ(read->observed, c.receipt.presented);
        EXPECT_TRUE(read->declared && read->valid);
        EXPECT_EQ(read->presentedProvenance, P::frameMetadata);
    }
    EXPECT_EQ(std::string(QMFrameSignalReceiptAttachmentKey()),
              "studio.mirelvast.recorder.frame-signal-receipt.v1");
}

TEST(FrameSignalReceipt, UndeclaredReceiptLeavesAnAuthoritativeBufferWithoutColourTags) {
    auto buffer = makeBuffer();
    setText(*buffer, kQMImageBufferColorPrimariesKey, kQMImageBufferColorPrimaries_ITU_R_2020);
    buffer->setAttachment(kQMImageBufferGammaLevelKey, 2.2, QMAttachmentMode::shouldPropagate);
    buffer->setAttachment(QMRetiredAJARegisterMonitorAttachmentKey(), true,
                          QMAttachmentMode::shouldPropagate);
    const QMFrameSignalReceipt displayMode =
        QMPreservedSignalReceipt({T::unspecified, C::rec709, R::unspecified}, P::displayMode, false);
    EXPECT_EQ(QMSignalCoreVideoAttachmentPlanForReceipt(displayMode), QMSignalCoreVideoAttachmentPlan{});
    QMApplySignalReceiptToCoreVideoBuffer(buffer.get(), displayMode,
                                          QMSignalCoreVideoApplicationPolicy::authoritative);
    EXPECT_TRUE(buffer->attachments(QMAttachmentMode::shouldPropagate).empty());
    EXPECT_TRUE(buffer->attachments(QMAttachmentMode::shouldNotPropagate).empty());
}

TEST(FrameSignalReceipt, ObservedInvalidReceiptsWriteTheirReason) {
    const std::pair<Reason, std::string> cases[] = {{Reason::metadataUnproven, "invalid-v1:2"},
                                                    {Reason::frameInvalid, "invalid-v1:1"}};
    for (const auto& [reason, expected] : cases) {
        auto buffer = makeBuffer();
        const auto receipt = QMObservedInvalidSignalReceipt(P::frameMetadata, reason);
        EXPECT_TRUE(QMFrameSignalReceiptIsObservedInvalid(receipt));
        EXPECT_TRUE(receipt.declared);
        QMApplyExactSignalReceiptAttachment(buffer.get(), receipt);
        EXPECT_EQ(text(*buffer, QMFrameSignalReceiptAttachmentKey()), expected);
        const auto read = QMReadExactSignalReceiptAttachment(buffer.get());
        ASSERT_TRUE(read);
        EXPECT_TRUE(QMFrameSignalReceiptIsObservedInvalid(*read));
        EXPECT_EQ(read->invalidReason, reason);
    }
}

TEST(FrameSignalReceipt, ReaderRefusesMalformedReceiptTexts) {
    // A declared receipt with an unspecified transfer writes a text the reader refuses.
    EXPECT_EQ(QMSignalReceiptAttachmentText(declared(T::unspecified, C::rec709, R::narrow)), "v1:0:1:1:1");
    const std::vector<QMAttachmentValue> malformed = {std::string("v1:0:1:1:1"),
                                                      std::string("v1:1:6:1:1"),
                                                      std::string("v1:1:1:3:1"),
                                                      std::string("v1:3:2:1:2"),
                                                      std::string("v1:1:1:1:1:"),
                                                      std::string("v1:1:1:1"),
                                                      std::string("v1:1:1:1:1 "),
                                                      std::string("v2:1:1:1:1"),
                                                      std::string("v1:+1:1:1:1"),
                                                      std::string(""),
                                                      std::int64_t{1},
                                                      true};
    for (const auto& value : malformed) {
        auto buffer = makeBuffer();
        buffer->setAttachment(QMFrameSignalReceiptAttachmentKey(), value, QMAttachmentMode::shouldPropagate);
        const auto read = QMReadExactSignalReceiptAttachment(buffer.get());
        ASSERT_TRUE(read);
        EXPECT_TRUE(QMFrameSignalReceiptIsObservedInvalid(*read));
        EXPECT_EQ(read->invalidReason, Reason::frameInvalid);
    }
    // Processed pixels: only Rec.709 SDR.
    auto buffer = makeBuffer();
    setText(*buffer, QMFrameSignalReceiptAttachmentKey(), "v1:1:1:2:2");
    const auto processed = QMReadExactSignalReceiptAttachment(buffer.get());
    ASSERT_TRUE(processed);
    EXPECT_EQ(processed->presentedProvenance, P::processedRec709);
    EXPECT_EQ(processed->pixelDisposition, QMSignalPixelDisposition::processedRec709);
    EXPECT_FALSE(QMReadExactSignalReceiptAttachment(nullptr));
}

TEST(FrameSignalReceipt, OperatorInterpretationDeclaresUnlessTheFrameIsInvalid) {
    const auto unproven = QMObservedInvalidSignalReceipt(P::frameMetadata, Reason::metadataUnproven);
    const auto interpreted = QMApplySignalInterpretation(unproven, QMSignalInterpretation::rec2020HLG);
    EXPECT_TRUE(interpreted.valid && interpreted.declared);
    EXPECT_EQ(interpreted.presented, (QMSignalDescription{T::hlg, C::rec2020, R::unspecified}));
    EXPECT_EQ(interpreted.presentedProvenance, P::operatorInterpretation);
    EXPECT_EQ(interpreted.declarationProvenance, P::operatorInterpretation);
    EXPECT_EQ(interpreted.invalidReason, Reason::none);

    const auto invalid = QMObservedInvalidSignalReceipt(P::frameMetadata, Reason::frameInvalid);
    EXPECT_EQ(QMApplySignalInterpretation(invalid, QMSignalInterpretation::rec2020HLG), invalid);
}

TEST(FrameSignalReceipt, AutomaticFallbackOnAnEmptyReceiptDeclaresTheOutputDefault) {
    const auto fallback = QMApplySignalDefaultInterpretation({}, QMSignalInterpretation::rec709SDR);
    EXPECT_EQ(fallback.presented, (QMSignalDescription{T::bt709, C::rec709, R::unspecified}));
    EXPECT_EQ(fallback.presentedProvenance, P::outputDefault);
    EXPECT_EQ(fallback.declarationProvenance, P::outputDefault);
    EXPECT_FALSE(fallback.declared);
    EXPECT_TRUE(fallback.valid);

    auto buffer = makeBuffer();
    QMApplySignalReceiptToCoreVideoBuffer(buffer.get(), fallback,
                                          QMSignalCoreVideoApplicationPolicy::authoritative);
    const auto key = buffer->attachment(QMOutputDefaultDeclarationAttachmentKey());
    ASSERT_TRUE(key);
    EXPECT_EQ(key->value, QMAttachmentValue(true));
    // Output default counts as declared colour authority: the plan is written, but no receipt text.
    EXPECT_EQ(text(*buffer, kQMImageBufferColorPrimariesKey),
              std::string(kQMImageBufferColorPrimaries_ITU_R_709_2));
    EXPECT_EQ(colorSpaceName(*buffer), std::string(kQMColorSpaceITUR_709));
    EXPECT_FALSE(buffer->attachment(QMFrameSignalReceiptAttachmentKey()));
    EXPECT_FALSE(QMReadExactSignalReceiptAttachment(buffer.get()));

    // A later receipt without the declaration removes the key.
    QMApplySignalReceiptToCoreVideoBuffer(buffer.get(), declared(T::bt709, C::rec709, R::narrow),
                                          QMSignalCoreVideoApplicationPolicy::authoritative);
    EXPECT_FALSE(buffer->attachment(QMOutputDefaultDeclarationAttachmentKey()));
}

TEST(FrameSignalReceipt, FallbackKeepsTheLineStandardOfAnSDDisplayMode) {
    const auto displayMode =
        QMPreservedSignalReceipt({T::unspecified, C::rec601_625, R::unspecified}, P::displayMode, false);
    for (const auto fallback : {QMSignalInterpretation::rec709SDR, QMSignalInterpretation::rec2020PQ}) {
        const auto result = QMApplySignalDefaultInterpretation(displayMode, fallback);
        EXPECT_EQ(result.presented.transfer, T::bt709);
        EXPECT_EQ(result.presented.colorimetry, C::rec601_625);
    }
}

TEST(FrameSignalReceipt, CaptureFillKeepsTheDriversDisagreeingTags) {
    auto buffer = makeBuffer();
    setText(*buffer, kQMImageBufferColorPrimariesKey, kQMImageBufferColorPrimaries_ITU_R_709_2);
    QMApplySignalReceiptToCoreVideoBuffer(buffer.get(), declared(T::pq, C::rec2020, R::narrow),
                                          QMSignalCoreVideoApplicationPolicy::captureFill);
    EXPECT_EQ(text(*buffer, kQMImageBufferColorPrimariesKey),
              std::string(kQMImageBufferColorPrimaries_ITU_R_709_2));
    EXPECT_FALSE(buffer->attachment(kQMImageBufferTransferFunctionKey));
    EXPECT_FALSE(buffer->attachment(kQMImageBufferYCbCrMatrixKey));
    EXPECT_FALSE(buffer->attachment(kQMImageBufferColorSpaceKey));
    EXPECT_EQ(text(*buffer, QMFrameSignalReceiptAttachmentKey()), "v1:3:2:1:1");
}

TEST(FrameSignalReceipt, CaptureFillFillsAgreeingAndMissingTags) {
    auto buffer = makeBuffer();
    setText(*buffer, kQMImageBufferYCbCrMatrixKey, kQMImageBufferYCbCrMatrix_ITU_R_709_2);
    QMApplySignalReceiptToCoreVideoBuffer(buffer.get(), declared(T::bt709, C::rec709, R::narrow),
                                          QMSignalCoreVideoApplicationPolicy::captureFill);
    EXPECT_EQ(text(*buffer, kQMImageBufferColorPrimariesKey),
              std::string(kQMImageBufferColorPrimaries_ITU_R_709_2));
    EXPECT_EQ(text(*buffer, kQMImageBufferTransferFunctionKey),
              std::string(kQMImageBufferTransferFunction_ITU_R_709_2));
    EXPECT_EQ(colorSpaceName(*buffer), std::string(kQMColorSpaceITUR_709));

    // A gamma level without a known transfer, or a log transfer, withholds transfer and colour space.
    for (const bool logTransfer : {false, true}) {
        auto tagged = makeBuffer();
        if (logTransfer) {
            setText(*tagged, kQMImageBufferLogTransferFunctionKey, "AppleLog");
        } else {
            tagged->setAttachment(kQMImageBufferGammaLevelKey, 2.4, QMAttachmentMode::shouldPropagate);
        }
        QMApplySignalReceiptToCoreVideoBuffer(tagged.get(), declared(T::bt709, C::rec709, R::narrow),
                                              QMSignalCoreVideoApplicationPolicy::captureFill);
        EXPECT_TRUE(tagged->attachment(kQMImageBufferColorPrimariesKey));
        EXPECT_TRUE(tagged->attachment(kQMImageBufferYCbCrMatrixKey));
        EXPECT_FALSE(tagged->attachment(kQMImageBufferTransferFunctionKey));
        EXPECT_FALSE(tagged->attachment(kQMImageBufferColorSpaceKey));
    }
}

TEST(FrameSignalReceipt, CaptureFillLeavesADisplayP3BufferItsOwnTags) {
    auto buffer = makeBuffer();
    buffer->setAttachment(kQMImageBufferColorSpaceKey, *QMColorSpace::withName(kQMColorSpaceDisplayP3),
                          QMAttachmentMode::shouldPropagate);
    setText(*buffer, QMFrameSignalReceiptAttachmentKey(), "v1:1:1:1:1");
    EXPECT_TRUE(QMSignalCoreVideoHasResolvableDisplayP3Contract(buffer.get()));
    QMApplySignalReceiptToCoreVideoBuffer(buffer.get(), declared(T::bt709, C::rec709, R::narrow),
                                          QMSignalCoreVideoApplicationPolicy::captureFill);
    EXPECT_FALSE(buffer->attachment(QMFrameSignalReceiptAttachmentKey()));
    EXPECT_EQ(colorSpaceName(*buffer), std::string(kQMColorSpaceDisplayP3));
    EXPECT_FALSE(buffer->attachment(kQMImageBufferColorPrimariesKey));

    auto tagged = makeBuffer();
    setText(*tagged, kQMImageBufferColorPrimariesKey, kQMImageBufferColorPrimaries_P3_D65);
    setText(*tagged, kQMImageBufferTransferFunctionKey, kQMImageBufferTransferFunction_sRGB);
    EXPECT_TRUE(QMSignalCoreVideoHasResolvableDisplayP3Contract(tagged.get()));
    EXPECT_FALSE(QMSignalCoreVideoHasResolvableDisplayP3Contract(nullptr));
}

TEST(FrameSignalReceipt, CompletingFromBufferTags) {
    struct Tags {
        std::optional<std::string_view> primaries{}, matrix{}, transfer{}, colorSpace{};
        bool icc = false, gamma = false, mastering = false;
    };
    struct Case {
        const char* name;
        QMFrameSignalReceipt receipt;
        Tags tags;
        QMSignalDescription expected;
        P provenance;
    };
    const auto raster = QMNormativeSDRSignalReceiptForRaster(1920, 1080);
    const auto trusted709 = declared(T::bt709, C::rec709, R::narrow);
    const auto trustedPQ = declared(T::pq, C::rec2020, R::narrow);
    const Case cases[] = {
        {"gamma only", trusted709, {.gamma = true}, {T::unspecified, C::rec709, R::narrow}, P::frameMetadata},
        {"icc profile",
         trusted709,
         {.icc = true},
         {T::unspecified, C::unspecified, R::narrow},
         P::frameMetadata},
        {"709 matrix only",
         raster,
         {.matrix = kQMImageBufferYCbCrMatrix_ITU_R_709_2},
         {T::bt709, C::unspecified, R::unspecified},
         P::frameMetadataWithBase},
        {"SMPTE C with 601",
         raster,
         {.primaries = kQMImageBufferColorPrimaries_SMPTE_C, .matrix = kQMImageBufferYCbCrMatrix_ITU_R_601_4},
         {T::bt709, C::rec601_525, R::unspecified},
         P::frameMetadataWithBase},
        {"SMPTE C with 709",
         raster,
         {.primaries = kQMImageBufferColorPrimaries_SMPTE_C, .matrix = kQMImageBufferYCbCrMatrix_ITU_R_709_2},
         {T::bt709, C::unspecified, R::unspecified},
         P::frameMetadataWithBase},
        {"trusted 709 under 2020 tags",
         trusted709,
         {.primaries = kQMImageBufferColorPrimaries_ITU_R_2020,
          .matrix = kQMImageBufferYCbCrMatrix_ITU_R_2020},
         {T::bt709, C::unspecified, R::narrow},
         P::frameMetadata},
        {"raster default under 2020 tags",
         raster,
         {.primaries = kQMImageBufferColorPrimaries_ITU_R_2020,
          .matrix = kQMImageBufferYCbCrMatrix_ITU_R_2020},
         {T::bt709, C::rec2020, R::unspecified},
         P::frameMetadataWithBase},
        {"PQ held by mastering metadata",
         trustedPQ,
         {.mastering = true},
         {T::pq, C::rec2020, R::narrow},
         P::frameMetadata},
        {"mastering metadata without transfer",
         raster,
         {.mastering = true},
         {T::unspecified, C::rec709, R::unspecified},
         P::frameMetadataWithBase},
        {"named HLG colour space",
         raster,
         {.colorSpace = kQMColorSpaceITUR_2100_HLG},
         {T::hlg, C::rec2020, R::unspecified},
         P::frameMetadata},
        {"transfer string against colour space",
         raster,
         {.transfer = kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ,
          .colorSpace = kQMColorSpaceITUR_2100_HLG},
         {T::unspecified, C::rec2020, R::unspecified},
         P::frameMetadata},
        {"unknown primaries",
         raster,
         {.primaries = kQMImageBufferColorPrimaries_DCI_P3},
         {T::bt709, C::unspecified, R::unspecified},
         P::frameMetadataWithBase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto buffer = makeBuffer();
        if (c.tags.primaries) {
            setText(*buffer, kQMImageBufferColorPrimariesKey, *c.tags.primaries);
        }
        if (c.tags.matrix) {
            setText(*buffer, kQMImageBufferYCbCrMatrixKey, *c.tags.matrix);
        }
        if (c.tags.transfer) {
            setText(*buffer, kQMImageBufferTransferFunctionKey, *c.tags.transfer);
        }
        if (c.tags.colorSpace) {
            buffer->setAttachment(kQMImageBufferColorSpaceKey, *QMColorSpace::withName(*c.tags.colorSpace),
                                  QMAttachmentMode::shouldPropagate);
        }
        if (c.tags.icc) {
            buffer->setAttachment(kQMImageBufferICCProfileKey, QMAttachmentData{{1, 2, 3}},
                                  QMAttachmentMode::shouldPropagate);
        }
        if (c.tags.gamma) {
            buffer->setAttachment(kQMImageBufferGammaLevelKey, 2.2, QMAttachmentMode::shouldPropagate);
        }
        if (c.tags.mastering) {
            buffer->setAttachment(kQMImageBufferMasteringDisplayColorVolumeKey, QMAttachmentData{{0}},
                                  QMAttachmentMode::shouldPropagate);
        }
        const auto completed = QMAugmentSignalReceiptFromCoreVideoBuffer(c.receipt, buffer.get());
        EXPECT_EQ(completed.observed, c.expected);
        EXPECT_EQ(completed.observedProvenance, c.provenance);
        EXPECT_TRUE(completed.declared);
    }
}

TEST(FrameSignalReceipt, CompletingLeavesReceiptsItMayNotTouch) {
    auto buffer = makeBuffer();
    setText(*buffer, kQMImageBufferColorPrimariesKey, kQMImageBufferColorPrimaries_ITU_R_2020);
    const auto invalid = QMObservedInvalidSignalReceipt(P::frameMetadata, Reason::metadataUnproven);
    EXPECT_EQ(QMAugmentSignalReceiptFromCoreVideoBuffer(invalid, buffer.get()), invalid);
    const auto assumed = QMAssumeSDRColorContract(QMNormativeSDRSignalReceiptForRaster(1920, 1080), true);
    EXPECT_EQ(assumed.presentedProvenance, P::capabilityAssumption);
    EXPECT_EQ(QMAugmentSignalReceiptFromCoreVideoBuffer(assumed, buffer.get()), assumed);
    const auto raster = QMNormativeSDRSignalReceiptForRaster(1920, 1080);
    EXPECT_EQ(QMAugmentSignalReceiptFromCoreVideoBuffer(raster, nullptr), raster);
    EXPECT_EQ(QMAugmentSignalReceiptFromCoreVideoBuffer(raster, makeBuffer().get()), raster);
    buffer->setAttachment(QMOutputDefaultDeclarationAttachmentKey(), true, QMAttachmentMode::shouldPropagate);
    EXPECT_EQ(QMAugmentSignalReceiptFromCoreVideoBuffer(raster, buffer.get()), raster);
}

TEST(FrameSignalReceipt, ColorimetryMerge) {
    struct Case {
        C incoming, accumulated;
        bool agrees;
        C result;
    };
    const Case cases[] = {
        {C::unspecified, C::rec709, true, C::rec709},    {C::rec2020, C::unspecified, true, C::rec2020},
        {C::rec709, C::rec709, true, C::rec709},         {C::rec601_525, C::rec601, true, C::rec601_525},
        {C::rec601, C::rec601_625, true, C::rec601_625}, {C::rec601_525, C::rec601_625, false, C::rec601_625},
        {C::rec709, C::rec2020, false, C::rec2020},      {C::rec601, C::rec709, false, C::rec709},
    };
    for (const Case& c : cases) {
        C accumulated = c.accumulated;
        EXPECT_EQ(QMMergeCoreVideoColorimetry(c.incoming, accumulated), c.agrees);
        EXPECT_EQ(accumulated, c.result);
    }
}

TEST(FrameSignalReceipt, SnapshotCopiesTextTagsAndHandsThemOver) {
    auto buffer = makeBuffer();
    setText(*buffer, kQMImageBufferColorPrimariesKey, kQMImageBufferColorPrimaries_ITU_R_709_2);
    buffer->setAttachment(kQMImageBufferTransferFunctionKey, std::int64_t{1},
                          QMAttachmentMode::shouldPropagate);
    setText(*buffer, kQMImageBufferYCbCrMatrixKey, kQMImageBufferYCbCrMatrix_ITU_R_709_2);
    QMSignalCoreVideoAttachmentSnapshot snapshot;
    snapshot.capture(buffer.get());
    EXPECT_EQ(snapshot.takePrimaries(), std::string(kQMImageBufferColorPrimaries_ITU_R_709_2));
    EXPECT_FALSE(snapshot.primaries());
    EXPECT_FALSE(snapshot.transferFunction());
    EXPECT_EQ(snapshot.yCbCrMatrix(), std::string(kQMImageBufferYCbCrMatrix_ITU_R_709_2));
    snapshot.capture(nullptr);
    EXPECT_FALSE(snapshot.yCbCrMatrix());
}

TEST(FrameSignalReceipt, WriterContractComparisonsIgnoreOutputDefaultButNotAssumptions) {
    const auto base = QMNormativeSDRSignalReceiptForRaster(1920, 1080);
    const auto fallback709 = QMApplySignalDefaultInterpretation(base, QMSignalInterpretation::rec709SDR);
    auto fallbackPQ = fallback709;
    fallbackPQ.presented.transfer = T::pq;
    EXPECT_TRUE(QMWriterEffectiveInterpretationsMatch(fallback709, fallbackPQ));
    const auto operator709 = QMApplySignalInterpretation(base, QMSignalInterpretation::rec709SDR);
    const auto operatorHLG = QMApplySignalInterpretation(base, QMSignalInterpretation::rec2020HLG);
    EXPECT_FALSE(QMWriterRecordingSourceContractsEqual(operator709, operatorHLG));
    EXPECT_TRUE(QMWriterRecordingSourceContractsEqual(operator709, operator709));
    EXPECT_FALSE(QMSignalReceiptsShareSourceContract(operator709, operatorHLG));
    EXPECT_TRUE(QMSignalReceiptsShareSourceContract(base, base));
    EXPECT_TRUE(QMSignalReceiptPermitsRec709Processing(declared(T::bt709, C::rec709, R::narrow)));
    EXPECT_FALSE(QMSignalReceiptPermitsRec709Processing(declared(T::bt709, C::rec709, R::full)));
}
