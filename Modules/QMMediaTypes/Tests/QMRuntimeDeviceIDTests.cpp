#include <QMMediaTypes/QMMockSourceIdentity.h>
#include <QMMediaTypes/QMRuntimeDeviceID.h>
#include <gtest/gtest.h>

namespace {

struct DecodeRow {
    const char* label;
    std::int64_t id;
    QMRuntimeDeviceKind kind;
    std::optional<SourceBackend> backend;
};

constexpr std::int64_t kMockBit = 0x2000000000000000;

const DecodeRow kDecodeRows[] = {
    {"NDI ordinal 1", 0x1800000000000001, QMRuntimeDeviceKind::ndi, SourceBackend::ndi},
    {"NDI largest ordinal", 0x1FFFFFFFFFFFFFFF, QMRuntimeDeviceKind::ndi, SourceBackend::ndi},
    {"NDI marker alone", 0x1800000000000000, QMRuntimeDeviceKind::ndi, SourceBackend::ndi},
    {"UVC sequence 1", 0x1000000000000001, QMRuntimeDeviceKind::uvc, SourceBackend::uvc},
    {"UVC largest sequence", 0x17FFFFFFFFFFFFFF, QMRuntimeDeviceKind::uvc, SourceBackend::uvc},
    {"AJA card 1 input 3", 0x4000000000010003, QMRuntimeDeviceKind::aja, SourceBackend::aja},
    {"AJA card 0 input 0", 0x4000000000000000, QMRuntimeDeviceKind::aja, SourceBackend::aja},
    {"AJA with bit 63", static_cast<std::int64_t>(0xC000000000000000), QMRuntimeDeviceKind::aja,
     SourceBackend::aja},
    {"mock bit alone", kMockBit, QMRuntimeDeviceKind::mock, std::nullopt},
    {"mock number 5", kMockBit | 5, QMRuntimeDeviceKind::mock, std::nullopt},
    {"mock bit with AJA bit", kMockBit | 0x4000000000000000, QMRuntimeDeviceKind::mock, std::nullopt},
    {"mock bit with NDI marker", kMockBit | 0x1800000000000001, QMRuntimeDeviceKind::mock, std::nullopt},
    {"mock bit with every bit", -1, QMRuntimeDeviceKind::mock, std::nullopt},
    {"zero", 0, QMRuntimeDeviceKind::deckLink, SourceBackend::deckLink},
    {"small DeckLink", 42, QMRuntimeDeviceKind::deckLink, SourceBackend::deckLink},
    {"bit 59 alone", 0x0800000000000000, QMRuntimeDeviceKind::deckLink, SourceBackend::deckLink},
    {"bit 63 alone", INT64_MIN, QMRuntimeDeviceKind::deckLink, SourceBackend::deckLink},
    {"NDI marker under bit 63", static_cast<std::int64_t>(0x9800000000000001), QMRuntimeDeviceKind::deckLink,
     SourceBackend::deckLink},
};

} // namespace

TEST(QMRuntimeDeviceID, DecodesTheBackendFromTheHighBits) {
    for (const DecodeRow& row : kDecodeRows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(QMRuntimeDeviceIDKindOf(row.id), row.kind);
        EXPECT_EQ(QMRuntimeDeviceIDBackend(row.id), row.backend);
        EXPECT_EQ(QMMockSourceIdentity::isMock(row.id), row.kind == QMRuntimeDeviceKind::mock);
    }
}

TEST(QMRuntimeDeviceID, SequencedFormsRoundTrip) {
    struct Row {
        std::uint64_t number;
        std::int64_t ndi;
        std::int64_t uvc;
    };
    const Row rows[] = {
        {1, 0x1800000000000001, 0x1000000000000001},
        {0x1234, 0x1800000000001234, 0x1000000000001234},
        {kQMRuntimeDeviceIDMaximumSequence, 0x1FFFFFFFFFFFFFFF, 0x17FFFFFFFFFFFFFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        ASSERT_EQ(QMRuntimeDeviceIDMakeNDI(row.number), row.ndi);
        ASSERT_EQ(QMRuntimeDeviceIDMakeUVC(row.number), row.uvc);
        EXPECT_TRUE(QMRuntimeDeviceIDIsNDI(row.ndi));
        EXPECT_FALSE(QMRuntimeDeviceIDIsUVC(row.ndi));
        EXPECT_TRUE(QMRuntimeDeviceIDIsUVC(row.uvc));
        EXPECT_FALSE(QMRuntimeDeviceIDIsNDI(row.uvc));
        EXPECT_EQ(QMRuntimeDeviceIDNDIOrdinal(row.ndi), row.number);
        EXPECT_EQ(QMRuntimeDeviceIDUVCSequence(row.uvc), row.number);
    }
}

TEST(QMRuntimeDeviceID, SequencedFormsRefuseNumbersThatDoNotFit) {
    for (std::uint64_t number : {std::uint64_t{0}, kQMRuntimeDeviceIDMaximumSequence + 1, UINT64_MAX}) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(QMRuntimeDeviceIDMakeNDI(number).has_value());
        EXPECT_FALSE(QMRuntimeDeviceIDMakeUVC(number).has_value());
    }
}

TEST(QMRuntimeDeviceID, AJAFormPlacesCardAndInputAndRoundTrips) {
    struct Row {
        std::int32_t card;
        std::int32_t input;
        std::int64_t id;
        std::int32_t decodedCard;
        std::int32_t decodedInput;
    };
    const Row rows[] = {
        {1, 3, 0x4000000000010003, 1, 3},
        {0, 0, 0x4000000000000000, 0, 0},
        {255, 7, 0x4000000000FF0007, 255, 7},
        // Indices beyond 8 bits keep only their low 8 bits, as the card layer composes them.
        {0x101, 0x102, 0x4000000000010002, 1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.card);
        const std::int64_t id = QMRuntimeDeviceIDMakeAJA(row.card, row.input);
        EXPECT_EQ(id, row.id);
        EXPECT_TRUE(QMRuntimeDeviceIDIsAJA(id));
        EXPECT_EQ(QMRuntimeDeviceIDKindOf(id), QMRuntimeDeviceKind::aja);
        EXPECT_EQ(QMRuntimeDeviceIDAJACardIndex(id), row.decodedCard);
        EXPECT_EQ(QMRuntimeDeviceIDAJAInputIndex(id), row.decodedInput);
    }
}

TEST(QMRuntimeDeviceID, MockFormRoundTripsAndRefusesNumbersReachingTheMockBit) {
    EXPECT_EQ(QMMockSourceIdentity::idBit, 0x2000000000000000);
    for (std::uint64_t number :
         {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{77}, kQMRuntimeDeviceIDMaximumMockNumber}) {
        SCOPED_TRACE(number);
        const auto id = QMRuntimeDeviceIDMakeMock(number);
        ASSERT_TRUE(id.has_value());
        EXPECT_TRUE(QMMockSourceIdentity::isMock(*id));
        EXPECT_EQ(QMRuntimeDeviceIDKindOf(*id), QMRuntimeDeviceKind::mock);
        EXPECT_EQ(QMRuntimeDeviceIDMockNumber(*id), number);
    }
    EXPECT_FALSE(QMRuntimeDeviceIDMakeMock(kQMRuntimeDeviceIDMaximumMockNumber + 1).has_value());
}

TEST(QMMockSourceIdentity, OnlyBit61MarksAMockSource) {
    EXPECT_FALSE(QMMockSourceIdentity::isMock(0));
    EXPECT_FALSE(QMMockSourceIdentity::isMock(QMRuntimeDeviceIDMakeAJA(2, 1)));
    EXPECT_FALSE(QMMockSourceIdentity::isMock(0x1800000000000000 + 9));
    EXPECT_FALSE(QMMockSourceIdentity::isMock(0x1000000000000000 + 9));
    EXPECT_TRUE(QMMockSourceIdentity::isMock(0x2000000000000000));
    EXPECT_TRUE(QMMockSourceIdentity::isMock(0x2000000000000000 | 0x4000000000000000 | 0x1234));
    EXPECT_TRUE(QMMockSourceIdentity::isMock(static_cast<std::int64_t>(0xE000000000000000)));
}
