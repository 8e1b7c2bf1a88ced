#include "NamingTestSupport.h"

using naming_test::Blob;
using naming_test::Bytes;

namespace {

bool snapshotValid(const Bytes& bytes) {
    return qm_core_naming_snapshot_valid(bytes.data(), bytes.size()) != 0;
}
bool keysAllowed(const Bytes& bytes) {
    return qm_core_naming_keys_allowed(bytes.data(), bytes.size()) != 0;
}

Blob snapshotOf(std::size_t entries, const std::string& value = "v") {
    Blob blob;
    blob.u64(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        blob.text("date").text(value);
    }
    return blob;
}

Blob oneEntry(const std::string& key, const std::string& value) {
    return Blob().u64(1).text(key).text(value);
}

} // namespace

TEST(NamingKnownKey, AcceptsExactlyTheTwelveKeys) {
    const char* keys[] = {"date",          "round",           "episode",          "counter",
                          "timecode",      "sourceName",      "lensFocalMM",      "avPresetName",
                          "recordingName", "destinationName", "destinationIndex", "slateCounterWidth"};
    for (const char* key : keys) {
        const std::string text = key;
        EXPECT_TRUE(qm_core_naming_known_key(naming_test::data(text), text.size())) << key;
    }
    for (const std::string text : {"Date", "dates", "dat", "", "sourcename", "reel", "scene"}) {
        EXPECT_FALSE(qm_core_naming_known_key(naming_test::data(text), text.size())) << text;
    }
    EXPECT_FALSE(qm_core_naming_known_key(nullptr, 4));
}

TEST(NamingSnapshot, EntryCountCapIsTwelve) {
    EXPECT_TRUE(snapshotValid(snapshotOf(0).bytes())) << "an empty snapshot is 8 bytes";
    EXPECT_TRUE(snapshotValid(snapshotOf(12).bytes()));
    EXPECT_FALSE(snapshotValid(snapshotOf(13).bytes())) << "13 well-formed entries are too many";
}

TEST(NamingSnapshot, ValueCapIs4096Bytes) {
    EXPECT_TRUE(snapshotValid(oneEntry("round", std::string(4096, 'x')).bytes()));
    EXPECT_FALSE(snapshotValid(oneEntry("round", std::string(4097, 'x')).bytes()));
    EXPECT_TRUE(snapshotValid(oneEntry("round", "").bytes())) << "an empty value is accepted";
}

TEST(NamingSnapshot, ValuesMustBeValidText) {
    struct Case {
        std::string value;
        bool valid;
    };
    const Case cases[] = {
        {"caf\xC3\xA9", true},       // é in two bytes
        {"a\tb", false},             // tab
        {"a\x7F", false},            // DEL
        {"a\xE2\x80\xA8", false},    // U+2028
        {"a\xE2\x80\xA9", false},    // U+2029
        {"\xC2\x85", true},          // U+0085 is no control below U+0020
        {"\xC3", false},             // truncated sequence
        {"\xC0\xAF", false},         // overlong "/"
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xF0\x9F\x8E\xAC", true},  // clapper board
    };
    for (const Case& c : cases) {
        EXPECT_EQ(snapshotValid(oneEntry("episode", c.value).bytes()), c.valid) << c.value;
    }
}

TEST(NamingSnapshot, KeysAreKnownCaseSensitiveAndPresent) {
    EXPECT_TRUE(snapshotValid(oneEntry("date", "2024").bytes()));
    EXPECT_FALSE(snapshotValid(oneEntry("Date", "2024").bytes()));
    EXPECT_FALSE(snapshotValid(oneEntry("scene", "1").bytes()));
    EXPECT_FALSE(snapshotValid(Blob().u64(1).absent().text("2024").bytes())) << "absent key";
    EXPECT_FALSE(snapshotValid(Blob().u64(1).text("date").absent().bytes())) << "absent value";
    EXPECT_TRUE(snapshotValid(Blob().u64(2).text("date").text("a").text("date").text("b").bytes()))
        << "keys need not be unique";
}

TEST(NamingSnapshot, RefusesMalformedBlobs) {
    const Blob good = oneEntry("counter", "7");
    EXPECT_FALSE(snapshotValid(good.withExtra())) << "trailing byte";
    EXPECT_FALSE(snapshotValid(good.withoutLast())) << "truncated value";
    EXPECT_FALSE(snapshotValid(Bytes{0, 0, 0, 0, 0, 0, 0})) << "shorter than the count";
    EXPECT_FALSE(snapshotValid(Bytes{})) << "empty blob";
    EXPECT_FALSE(snapshotValid(Blob().u64(2).text("date").text("x").bytes())) << "count above the entries";
    EXPECT_FALSE(snapshotValid(Blob().u64(UINT64_MAX).bytes())) << "huge count";
    EXPECT_FALSE(snapshotValid(Blob().u64(1).u64(UINT64_MAX - 1).raw("date").bytes())) << "huge key length";
    EXPECT_FALSE(snapshotValid(Blob().u64(1).text("date").u64(5).raw("ab").bytes()))
        << "value runs past the end";
    EXPECT_TRUE(qm_core_naming_snapshot_valid(nullptr, 0) == 0) << "null is the empty string: no count";
    EXPECT_FALSE(qm_core_naming_snapshot_valid(nullptr, 8));
    EXPECT_FALSE(qm_core_naming_snapshot_valid(good.bytes().data(), static_cast<size_t>(INT64_MAX) + 1));
}

TEST(NamingKeySet, EveryKeyMustBeInTheAllowedSet) {
    EXPECT_TRUE(
        keysAllowed(Blob().u64(2).text("scene").text("shot").u64(2).text("shot").text("shot").bytes()));
    EXPECT_FALSE(keysAllowed(Blob().u64(2).text("scene").text("shot").u64(1).text("Shot").bytes()))
        << "byte comparison";
    EXPECT_FALSE(keysAllowed(Blob().u64(0).u64(1).text("date").bytes())) << "empty set with one key";
    EXPECT_TRUE(keysAllowed(Blob().u64(0).u64(0).bytes())) << "no keys, ends right after the key count";
    EXPECT_TRUE(keysAllowed(Blob().u64(1).text("").u64(1).text("").bytes())) << "the empty text is a member";
}

TEST(NamingKeySet, RefusesMalformedBlobs) {
    const Blob good = Blob().u64(1).text("a").u64(1).text("a");
    EXPECT_TRUE(keysAllowed(good.bytes()));
    EXPECT_FALSE(keysAllowed(good.withExtra())) << "exact end";
    EXPECT_FALSE(keysAllowed(good.withoutLast())) << "truncated";
    EXPECT_FALSE(keysAllowed(Bytes{})) << "empty payload";
    EXPECT_FALSE(keysAllowed(Blob().u64(0).bytes())) << "no key count";
    EXPECT_FALSE(keysAllowed(Blob().u64(1).absent().u64(0).bytes())) << "absent member";
    EXPECT_FALSE(keysAllowed(Blob().u64(1).text("a").u64(1).absent().bytes())) << "absent key";
    // The allowed count may be at most the blob length / 8 - 1: here 24 / 8 - 1 = 2.
    EXPECT_FALSE(keysAllowed(Blob().u64(3).u64(0).u64(0).bytes()));
    EXPECT_FALSE(keysAllowed(Blob().u64(1).text("a").u64(UINT64_MAX).bytes())) << "huge key count";
    EXPECT_FALSE(qm_core_naming_keys_allowed(nullptr, 16));
}
