#include <QMMediaTypes/SourceBackend.h>
#include <gtest/gtest.h>
#include <unordered_set>

namespace {

struct BackendRow {
    SourceBackend backend;
    std::int32_t rawValue;
    std::string_view displayName;
    bool intrinsicCameraRecord;
    bool hudRecordTrigger;
    bool capturePreRecord;
    bool embeddedTimecode;
    bool audioRouteOverride;
    bool signalInterpretationOverride;
    bool audioPhaseInvert;
    bool hardwareOutput;
    bool captureFrameCounts;
};

const BackendRow kBackends[] = {
    {SourceBackend::deckLink, 0, "DeckLink", true, true, true, true, true, true, true, true, true},
    {SourceBackend::aja, 1, "AJA", true, true, false, true, true, true, true, true, true},
    {SourceBackend::uvc, 2, "UVC / AVFoundation", false, false, false, false, false, false, false, false,
     false},
    {SourceBackend::ndi, 3, "NDI", false, false, false, false, false, false, false, false, false},
};

} // namespace

TEST(SourceBackend, EveryCaseHasItsRawValueNameAndCapabilities) {
    for (const BackendRow& row : kBackends) {
        SCOPED_TRACE(row.displayName);
        const SourceBackend backend = row.backend;
        EXPECT_EQ(backend.rawValue(), row.rawValue);
        EXPECT_EQ(backend.displayName(), row.displayName);
        EXPECT_EQ(backend.supportsIntrinsicCameraRecord(), row.intrinsicCameraRecord);
        EXPECT_EQ(backend.supportsHUDRecordTrigger(), row.hudRecordTrigger);
        EXPECT_EQ(backend.supportsCapturePreRecord(), row.capturePreRecord);
        EXPECT_EQ(backend.supportsEmbeddedTimecode(), row.embeddedTimecode);
        EXPECT_EQ(backend.supportsAudioRouteOverride(), row.audioRouteOverride);
        EXPECT_EQ(backend.supportsSignalInterpretationOverride(), row.signalInterpretationOverride);
        EXPECT_EQ(backend.supportsAudioPhaseInvert(), row.audioPhaseInvert);
        EXPECT_EQ(backend.supportsHardwareOutput(), row.hardwareOutput);
        EXPECT_EQ(backend.reportsCaptureFrameCounts(), row.captureFrameCounts);

        const auto decoded = SourceBackend::fromRawValue(row.rawValue);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, backend);
    }
}

TEST(SourceBackend, RawValuesOutsideZeroToThreeNameNoBackend) {
    for (std::int64_t raw : {std::int64_t{4}, std::int64_t{-1}, std::int64_t{1} << 32, INT64_MIN}) {
        SCOPED_TRACE(raw);
        EXPECT_FALSE(SourceBackend::fromRawValue(raw).has_value());
    }
}

TEST(SourceBackend, AllCasesAreTheFourBackendsInOrderAndHashApart) {
    const auto all = SourceBackend::allCases();
    ASSERT_EQ(all.size(), 4u);
    for (std::size_t index = 0; index < all.size(); ++index) {
        EXPECT_EQ(all[index].rawValue(), static_cast<std::int32_t>(index));
    }
    const std::unordered_set<SourceBackend> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_NE(SourceBackend(SourceBackend::aja), SourceBackend(SourceBackend::deckLink));
}
