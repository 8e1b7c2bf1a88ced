#include <QMMedia/QMImageBufferKeys.h>
#include <QMMedia/QMPixelBuffer.h>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

QMPixelBufferRef makeBuffer() {
    auto buffer = QMPixelBuffer::create(16, 16, kQMPixelFormatBGRA);
    EXPECT_NE(buffer, nullptr);
    return buffer;
}

} // namespace

TEST(QMPixelBufferAttachments, SetReplacesValueAndModeAndRemoveForgets) {
    auto buffer = makeBuffer();
    EXPECT_FALSE(buffer->attachment(kQMImageBufferColorPrimariesKey).has_value());

    buffer->setAttachment(kQMImageBufferColorPrimariesKey,
                          std::string(kQMImageBufferColorPrimaries_ITU_R_709_2),
                          QMAttachmentMode::shouldPropagate);
    auto read = buffer->attachment(kQMImageBufferColorPrimariesKey);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->mode, QMAttachmentMode::shouldPropagate);
    ASSERT_NE(QMAttachmentString(read->value), nullptr);
    EXPECT_EQ(*QMAttachmentString(read->value), kQMImageBufferColorPrimaries_ITU_R_709_2);

    buffer->setAttachment(kQMImageBufferColorPrimariesKey, std::int64_t{7},
                          QMAttachmentMode::shouldNotPropagate);
    read = buffer->attachment(kQMImageBufferColorPrimariesKey);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->mode, QMAttachmentMode::shouldNotPropagate);
    EXPECT_EQ(QMAttachmentString(read->value), nullptr);
    EXPECT_TRUE(QMAttachmentIsNumber(read->value));

    buffer->removeAttachment(kQMImageBufferColorPrimariesKey);
    EXPECT_FALSE(buffer->attachment(kQMImageBufferColorPrimariesKey).has_value());
    buffer->removeAttachment("never-set"); // removing an absent key is harmless
}

TEST(QMPixelBufferAttachments, ListsAttachmentsByModeAndClearsAll) {
    auto buffer = makeBuffer();
    buffer->setAttachments({{"a", std::string("x")}, {"b", true}}, QMAttachmentMode::shouldPropagate);
    buffer->setAttachment("c", 2.5, QMAttachmentMode::shouldNotPropagate);

    const QMAttachmentDictionary propagated = buffer->attachments(QMAttachmentMode::shouldPropagate);
    EXPECT_EQ(propagated, (QMAttachmentDictionary{{"a", std::string("x")}, {"b", true}}));
    const QMAttachmentDictionary kept = buffer->attachments(QMAttachmentMode::shouldNotPropagate);
    EXPECT_EQ(kept, (QMAttachmentDictionary{{"c", 2.5}}));

    buffer->removeAllAttachments();
    EXPECT_TRUE(buffer->attachments(QMAttachmentMode::shouldPropagate).empty());
    EXPECT_TRUE(buffer->attachments(QMAttachmentMode::shouldNotPropagate).empty());
}

TEST(QMPixelBufferAttachments, PropagationCopiesOnlyPropagatableAttachments) {
    auto source = makeBuffer();
    auto destination = makeBuffer();
    const QMColorSpace rec709 = *QMColorSpace::withName(kQMColorSpaceITUR_709);
    source->setAttachment(kQMImageBufferColorSpaceKey, rec709, QMAttachmentMode::shouldPropagate);
    source->setAttachment(kQMImageBufferTransferFunctionKey,
                          std::string(kQMImageBufferTransferFunction_ITU_R_709_2),
                          QMAttachmentMode::shouldPropagate);
    source->setAttachment("generation", std::int64_t{4}, QMAttachmentMode::shouldNotPropagate);
    destination->setAttachment(kQMImageBufferTransferFunctionKey,
                               std::string(kQMImageBufferTransferFunction_ITU_R_2100_HLG),
                               QMAttachmentMode::shouldNotPropagate);
    destination->setAttachment("own", std::string("kept"), QMAttachmentMode::shouldNotPropagate);

    source->propagateAttachments(*destination);

    EXPECT_EQ(destination->attachment(kQMImageBufferColorSpaceKey),
              (QMAttachment{rec709, QMAttachmentMode::shouldPropagate}));
    // The propagated value replaces the destination's value and mode under the same key.
    EXPECT_EQ(destination->attachment(kQMImageBufferTransferFunctionKey),
              (QMAttachment{std::string(kQMImageBufferTransferFunction_ITU_R_709_2),
                            QMAttachmentMode::shouldPropagate}));
    EXPECT_FALSE(destination->attachment("generation").has_value());
    EXPECT_EQ(destination->attachment("own"),
              (QMAttachment{std::string("kept"), QMAttachmentMode::shouldNotPropagate}));

    // Propagating onto itself changes nothing (and does not deadlock).
    source->propagateAttachments(*source);
    EXPECT_EQ(source->attachments(QMAttachmentMode::shouldPropagate).size(), 2u);
}

TEST(QMPixelBufferAttachments, ConcurrentReadersSeeWholeValues) {
    auto buffer = makeBuffer();
    const std::string first(64, 'a');
    const std::string second(64, 'b');
    buffer->setAttachment("receipt", first, QMAttachmentMode::shouldPropagate);
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            buffer->setAttachment("receipt", (i % 2) ? first : second, QMAttachmentMode::shouldPropagate);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        const auto read = buffer->attachment("receipt");
        ASSERT_TRUE(read.has_value());
        const std::string* text = QMAttachmentString(read->value);
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(*text == first || *text == second);
    }
    writer.join();
}

struct IntegerCase {
    QMAttachmentValue value;
    std::optional<std::int64_t> integer;
    std::optional<double> number;
};

TEST(QMAttachment, NumbersReadAsIntegersOnlyWhenIntegral) {
    const std::vector<IntegerCase> cases = {
        {std::int64_t{42}, 42, 42.0},
        {3.0, 3, 3.0},
        {-2.0, -2, -2.0},
        {1.5, std::nullopt, 1.5},
        {1e300, std::nullopt, 1e300},
        {std::string("42"), std::nullopt, std::nullopt},
        {true, std::nullopt, std::nullopt},
        {QMAttachmentData{{1, 2}}, std::nullopt, std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(QMAttachmentInteger(cases[i].value), cases[i].integer) << "case " << i;
        EXPECT_EQ(QMAttachmentNumber(cases[i].value), cases[i].number) << "case " << i;
    }
}

TEST(QMColorSpace, OnlyKnownNamesMakeAColorSpace) {
    const auto p3 = QMColorSpace::withName(kQMColorSpaceDisplayP3);
    ASSERT_TRUE(p3.has_value());
    EXPECT_EQ(p3->name(), std::string(kQMColorSpaceDisplayP3));
    EXPECT_FALSE(QMColorSpace::withName("NotAColorSpace").has_value());
    EXPECT_FALSE(QMColorSpace::unnamed().name().has_value());
    EXPECT_NE(*p3, QMColorSpace::unnamed());
    EXPECT_NE(*p3, *QMColorSpace::withName(kQMColorSpaceITUR_709));
    EXPECT_TRUE(QMColorSpace::isKnownName(kQMColorSpaceCoreMedia709));
}
