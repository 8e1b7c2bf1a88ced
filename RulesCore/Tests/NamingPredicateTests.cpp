#include "NamingTestSupport.h"

#include <cmath>
#include <limits>

using naming_test::data;

TEST(NamingPredicate, ValidText) {
    struct Case {
        std::string text;
        std::uint64_t maximum;
        bool valid;
    };
    const Case cases[] = {
        {"Scene 12", 8, true},       {"Scene 12", 7, false},      {"", 0, true},
        {"caf\xC3\xA9", 5, true},    {"caf\xC3\xA9", 4, false},   {"a\x1F", 10, false},
        {"a\x7F", 10, false},        {"\xE2\x80\xA8", 10, false}, {"\xE2\x80\xA9", 10, false},
        {"\xE2\x80\xAA", 10, true},  {"\xC2\x80", 10, true},      {"\xE0\x80\xAF", 10, false}, // overlong
        {"\xF0\x9F\x8E", 10, false},                                                           // truncated
        {"\xFF", 10, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_naming_valid_text(data(c.text), c.text.size(), c.maximum) != 0, c.valid) << c.text;
    }
    EXPECT_FALSE(qm_core_naming_valid_text(nullptr, 1, 10));
    EXPECT_TRUE(qm_core_naming_valid_text(nullptr, 0, 0));
}

TEST(NamingPredicate, NonEmpty) {
    const std::string text = "x";
    EXPECT_TRUE(qm_core_naming_nonempty(data(text), 1));
    EXPECT_FALSE(qm_core_naming_nonempty(data(text), 0));
    EXPECT_FALSE(qm_core_naming_nonempty(nullptr, 0));
    EXPECT_FALSE(qm_core_naming_nonempty(nullptr, 1));
    EXPECT_FALSE(qm_core_naming_nonempty(data(text), static_cast<size_t>(INT64_MAX) + 1));
}

TEST(NamingPredicate, EqualAndOptionalEqual) {
    const std::string a = "Scene";
    const std::string b = "Scene";
    const std::string c = "scene";
    EXPECT_TRUE(qm_core_naming_equal(data(a), a.size(), data(b), b.size()));
    EXPECT_FALSE(qm_core_naming_equal(data(a), a.size(), data(c), c.size())) << "case matters";
    EXPECT_FALSE(qm_core_naming_equal(data(a), 4, data(b), 5));
    EXPECT_TRUE(qm_core_naming_equal(nullptr, 0, data(a), 0));
    EXPECT_FALSE(qm_core_naming_equal(nullptr, 1, nullptr, 1));

    EXPECT_TRUE(qm_core_naming_optional_equal(nullptr, 0, 0, nullptr, 0, 0)) << "both absent";
    EXPECT_FALSE(qm_core_naming_optional_equal(data(a), a.size(), 1, nullptr, 0, 0));
    EXPECT_FALSE(qm_core_naming_optional_equal(nullptr, 0, 0, nullptr, 0, 1)) << "absent and empty differ";
    EXPECT_TRUE(qm_core_naming_optional_equal(nullptr, 0, 1, nullptr, 0, 1)) << "both present and empty";
    EXPECT_TRUE(qm_core_naming_optional_equal(data(a), a.size(), 1, data(b), b.size(), 1));
    EXPECT_FALSE(qm_core_naming_optional_equal(data(a), a.size(), 1, data(c), c.size(), 1));
    EXPECT_FALSE(qm_core_naming_optional_equal(nullptr, 3, 0, nullptr, 0, 0)) << "a bad byte string refuses";
}

TEST(NamingPredicate, UseManualClip) {
    EXPECT_TRUE(qm_core_naming_use_manual_clip(1, 0));
    EXPECT_TRUE(qm_core_naming_use_manual_clip(0, 3));
    EXPECT_TRUE(qm_core_naming_use_manual_clip(1, 3));
    EXPECT_FALSE(qm_core_naming_use_manual_clip(0, 0));
}

TEST(NamingPredicate, RecordingCounter) {
    struct Case {
        std::uint32_t flags;
        std::int64_t base, frozen, active, next;
        std::int64_t counter;
    };
    const Case cases[] = {
        {0x18, 5, 0, 42, 9, 42}, // live test with an active counter
        {0x08, 5, 0, 0, 0, 1},   // live test, next at least 1
        {0x08, 5, 0, 0, -4, 1},   {0x08, 5, 0, 0, 9, 9}, {0x1C, 5, 11, 42, 9, 11}, // frozen before active
        {0x03, 5, 11, 42, 9, 5},  // test clip without a frozen counter
        {0x07, 5, 11, 42, 9, 11}, // test clip with a frozen counter
        {0x05, 5, 11, 42, 9, 5},  // no test clip
        {0x0D, 5, 11, 42, 9, 5},  // a continuation decides even in live test
        {0x00, 5, 11, 42, 9, 5},  // outside live test
        {0x14, 5, 11, 42, 9, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_naming_recording_counter(c.base, c.frozen, c.active, c.next, c.flags), c.counter)
            << std::hex << c.flags;
    }
}

TEST(NamingPredicate, FocalAllowed) {
    EXPECT_TRUE(qm_core_naming_focal_allowed(4.0));
    EXPECT_TRUE(qm_core_naming_focal_allowed(35.5));
    EXPECT_TRUE(qm_core_naming_focal_allowed(1200.0));
    EXPECT_FALSE(qm_core_naming_focal_allowed(3.9));
    EXPECT_FALSE(qm_core_naming_focal_allowed(1201.0));
    EXPECT_FALSE(qm_core_naming_focal_allowed(std::nan("")));
    EXPECT_FALSE(qm_core_naming_focal_allowed(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(qm_core_naming_focal_allowed(-50.0));
}
