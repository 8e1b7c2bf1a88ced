#include "RecordingConfigurationPresetTestSupport.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace recording_preset_test_support;
using Document = RecordingConfigurationPresetDocument;
using Error = RecordingConfigurationPresetError;
constexpr std::int64_t limit = Document::maximumEncodedBytes;

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Each call gives its default track a new identifier.
Document smallDocument() {
    return Document::capture("Small", {}, {liveDestination()}, presetID, QMDate::fromUnixSeconds(1700000000))
        .value();
}

// Sources whose keywords bring the encoded file just under the limit; the notes take the rest.
std::vector<Source> bulkySources() {
    std::vector<Source> sources;
    for (int index = 0; index < 8; ++index) {
        Source source = liveSource(index + 1, "AJA:BULK" + std::to_string(index) + ":ch1", "Device", "Cam");
        source.metadata.keywords.assign(250, std::string(480, 'k'));
        sources.push_back(std::move(source));
    }
    return sources;
}

std::int64_t encodedLength(const std::vector<Source>& sources) {
    const auto document =
        Document::capture("Bulky", sources, {}, presetID, QMDate::fromUnixSeconds(0)).value();
    const auto bytes = RecordingConfigurationPresetCodec::encode(document);
    if (bytes) {
        return static_cast<std::int64_t>(bytes->size());
    }
    return bytes.error().presetError()->number().value_or(-1);
}

// Grows the sources' notes by `extra` ASCII characters, which adds exactly that many bytes.
void growNotes(std::vector<Source>& sources, std::int64_t extra) {
    for (Source& source : sources) {
        const std::int64_t room = 16384 - static_cast<std::int64_t>(source.metadata.notes.size());
        const std::int64_t take = std::min(room, extra);
        source.metadata.notes.append(static_cast<std::size_t>(take), 'n');
        extra -= take;
    }
    ASSERT_EQ(extra, 0);
}

TEST(RecordingConfigurationPresetCodec, RoundTrip) {
    const Document document = smallDocument();
    const auto bytes = RecordingConfigurationPresetCodec::encode(document);
    ASSERT_TRUE(bytes);
    const auto decoded = RecordingConfigurationPresetCodec::decode(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, document);
}

TEST(RecordingConfigurationPresetCodec, EncodingAcceptsExactlyTheLimit) {
    std::vector<Source> sources = bulkySources();
    const std::int64_t base = encodedLength(sources);
    ASSERT_LT(base, limit);
    growNotes(sources, limit - base);
    EXPECT_EQ(encodedLength(sources), limit);
    const auto document =
        Document::capture("Bulky", sources, {}, presetID, QMDate::fromUnixSeconds(0)).value();
    const auto exact = RecordingConfigurationPresetCodec::encode(document);
    ASSERT_TRUE(exact);
    EXPECT_EQ(static_cast<std::int64_t>(exact->size()), limit);
    // What may be written may be read.
    const auto decoded = RecordingConfigurationPresetCodec::decode(*exact);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, document);

    growNotes(sources, 1);
    const auto over = RecordingConfigurationPresetCodec::encode(
        Document::capture("Bulky", sources, {}, presetID, QMDate::fromUnixSeconds(0)).value());
    ASSERT_FALSE(over);
    ASSERT_NE(over.error().presetError(), nullptr);
    EXPECT_EQ(*over.error().presetError(), Error::documentTooLarge(limit + 1));
    EXPECT_EQ(over.error().errorDescription(), "Recording preset is too large (1048577 bytes).");
}

TEST(RecordingConfigurationPresetCodec, DecodingAcceptsExactlyTheLimit) {
    const Document document = smallDocument();
    const auto bytes = RecordingConfigurationPresetCodec::encode(document);
    ASSERT_TRUE(bytes);
    std::string text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    text.append(static_cast<std::size_t>(limit) - text.size(), ' ');
    const auto decoded = RecordingConfigurationPresetCodec::decode(bytesOf(text));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, document);

    text.push_back(' ');
    const auto refused = RecordingConfigurationPresetCodec::decode(bytesOf(text));
    ASSERT_FALSE(refused);
    ASSERT_NE(refused.error().presetError(), nullptr);
    EXPECT_EQ(*refused.error().presetError(), Error::documentTooLarge(limit + 1));
}

TEST(RecordingConfigurationPresetCodec, OversizedBytesAreRefusedWithoutParsing) {
    // Not JSON at all: the size alone decides.
    const std::vector<std::uint8_t> garbage(static_cast<std::size_t>(limit) + 1, 0xFF);
    const auto refused = RecordingConfigurationPresetCodec::decode(garbage);
    ASSERT_FALSE(refused);
    ASSERT_NE(refused.error().presetError(), nullptr);
    EXPECT_EQ(refused.error().presetError()->kind(), Error::Kind::documentTooLarge);
    EXPECT_EQ(refused.error().presetError()->number(), limit + 1);
}

TEST(RecordingConfigurationPresetCodec, MalformedInputFailsInTheJSONLayer) {
    const char* const inputs[] = {"", "{", "not json", "\xFF\xFE", "[1,2", "{\"schemaVersion\":3,}"};
    for (const char* input : inputs) {
        const auto refused = RecordingConfigurationPresetCodec::decode(bytesOf(input));
        ASSERT_FALSE(refused) << input;
        ASSERT_NE(refused.error().decodingError(), nullptr) << input;
        EXPECT_EQ(refused.error().decodingError()->kind, SavedRecordDecodingError::Kind::dataCorrupted);
    }
    // Nesting deeper than the parser allows is refused as a value, not by crashing.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    EXPECT_NE(RecordingConfigurationPresetCodec::decode(bytesOf(deep)).error().decodingError(), nullptr);
    EXPECT_NE(RecordingConfigurationPresetCodec::decode(bytesOf("[]")).error().decodingError(), nullptr);
}

TEST(RecordingConfigurationPresetCodec, FailureDescriptions) {
    const RecordingConfigurationPresetFailure preset(
        Error::invalidDocument("name must contain 1...128 characters"));
    EXPECT_EQ(preset.errorDescription(), "Recording preset is invalid: name must contain 1...128 characters");
    EXPECT_EQ(preset.decodingError(), nullptr);
    const SavedRecordDecodingError missing{SavedRecordDecodingError::Kind::keyNotFound, "sources"};
    const RecordingConfigurationPresetFailure decoding(missing);
    EXPECT_EQ(decoding.errorDescription(), missing.description());
    EXPECT_EQ(decoding.presetError(), nullptr);
    EXPECT_NE(preset, decoding);
    EXPECT_EQ(decoding, RecordingConfigurationPresetFailure(missing));
}

} // namespace
