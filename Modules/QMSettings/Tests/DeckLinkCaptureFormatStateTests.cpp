#include <QMSettings/Capture/DeckLinkCaptureFormatState.h>
#include <gtest/gtest.h>
#include <unordered_set>

namespace {

using Value = QMPropertyListValue;
using Dictionary = Value::Dictionary;
using Array = Value::Array;
using Selection = CaptureInputFormatSelection;

constexpr std::uint32_t kHD1080p25 = 0x48703235; // 'Hp25'
constexpr std::uint32_t kV210 = 0x76323130;      // 'v210'
constexpr std::uint32_t k2VUY = 0x32767579;      // '2vuy'
constexpr std::uint32_t kBGRA = 0x42475241;      // 'BGRA'

Dictionary formatEntry(std::uint32_t displayMode, std::uint32_t pixelFormat) {
    return Dictionary{{"displayMode", displayMode},
                      {"pixelFormat", pixelFormat},
                      {"name", "1080p25"},
                      {"width", 1920},
                      {"height", 1080},
                      {"frameDuration", 1000},
                      {"timeScale", 25000}};
}

Dictionary engineDictionary() {
    return Dictionary{
        {"supportsAutoDetection", true},
        {"selectedAutomatic", false},
        {"selectedDisplayMode", kHD1080p25},
        {"selectedPixelFormat", kV210},
        {"formats", Array{formatEntry(kHD1080p25, kV210), formatEntry(kHD1080p25, k2VUY)}},
    };
}

std::optional<DeckLinkCaptureFormatState> read(const Dictionary& dictionary) {
    return DeckLinkCaptureFormatState::fromBridgeValue(&dictionary);
}

Dictionary with(Dictionary dictionary, const std::string& key, Value value) {
    dictionary.insert_or_assign(key, std::move(value));
    return dictionary;
}

Dictionary without(Dictionary dictionary, const std::string& key) {
    dictionary.erase(key);
    return dictionary;
}

} // namespace

TEST(DeckLinkCaptureFormatState, ReadsAFullEngineDictionary) {
    const auto state = read(engineDictionary());
    ASSERT_TRUE(state.has_value());
    EXPECT_TRUE(state->supportsAutoDetection);
    EXPECT_EQ(state->selected, (Selection{false, kHD1080p25, kV210}));
    ASSERT_EQ(state->formats.size(), 2u);
    const DeckLinkCaptureFormatState::Format expected{kHD1080p25, kV210, "1080p25", 1920, 1080, 1000, 25000};
    EXPECT_EQ(state->formats[0], expected);
    EXPECT_EQ(state->formats[1].pixelFormat, k2VUY) << "reported order is kept";
    EXPECT_EQ(state->formats[0].selection(), (Selection{false, kHD1080p25, kV210}));
    EXPECT_EQ(state->formats[0].id(), "1215312437:1983000880");
}

TEST(DeckLinkCaptureFormatState, AutomaticSelectionAndSelectionsNotOffered) {
    const auto automatic = read(with(engineDictionary(), "selectedAutomatic", true));
    ASSERT_TRUE(automatic.has_value());
    EXPECT_EQ(automatic->selected, Selection::auto_());
    const auto unlisted = read(with(engineDictionary(), "selectedDisplayMode", 0));
    ASSERT_TRUE(unlisted.has_value()) << "the selection need not be among the formats";
    EXPECT_EQ(unlisted->selected, (Selection{false, 0, kV210}));
}

TEST(DeckLinkCaptureFormatState, AnyFailureMeansNoState) {
    EXPECT_EQ(DeckLinkCaptureFormatState::fromBridgeValue(nullptr), std::nullopt);
    for (const char* key : {"supportsAutoDetection", "selectedAutomatic", "selectedDisplayMode",
                            "selectedPixelFormat", "formats"}) {
        EXPECT_EQ(read(without(engineDictionary(), key)), std::nullopt) << "missing " << key;
    }
    const struct {
        const char* key;
        Value value;
    } topLevel[] = {
        {"supportsAutoDetection", 1},    {"selectedAutomatic", "no"},  {"selectedDisplayMode", -1},
        {"selectedPixelFormat", true},   {"selectedPixelFormat", 1.5}, {"formats", "none"},
        {"formats", Array{Value(true)}},
    };
    for (const auto& row : topLevel) {
        EXPECT_EQ(read(with(engineDictionary(), row.key, row.value)), std::nullopt) << row.key;
    }
    const struct {
        const char* key;
        Value value;
    } elements[] = {
        {"displayMode", 0}, {"pixelFormat", 0},   {"pixelFormat", std::int64_t{1} << 32},
        {"name", ""},       {"name", 7},          {"width", 0},
        {"height", -1},     {"frameDuration", 0}, {"timeScale", 0},
        {"width", 1920.5},  {"width", "1920"},    {"timeScale", false},
    };
    for (const auto& row : elements) {
        EXPECT_EQ(
            read(with(engineDictionary(), "formats", Array{with(formatEntry(1, kV210), row.key, row.value)})),
            std::nullopt)
            << row.key;
    }
    for (const char* key :
         {"displayMode", "pixelFormat", "name", "width", "height", "frameDuration", "timeScale"}) {
        EXPECT_EQ(read(with(engineDictionary(), "formats", Array{without(formatEntry(1, kV210), key)})),
                  std::nullopt)
            << "missing " << key;
    }
    EXPECT_EQ(read(with(engineDictionary(), "formats", Array{formatEntry(1, kV210), formatEntry(1, kV210)})),
              std::nullopt)
        << "duplicate display mode and pixel format";
    EXPECT_TRUE(
        read(with(engineDictionary(), "formats", Array{formatEntry(1, kV210), formatEntry(2, kV210)})))
        << "same pixel format, other mode";
}

TEST(DeckLinkCaptureFormatState, PermitsAutomaticOnlyWithAutoDetection) {
    auto state = *read(engineDictionary());
    EXPECT_TRUE(state.permits(Selection::auto_()));
    EXPECT_TRUE(state.permits(Selection{false, kHD1080p25, k2VUY}));
    EXPECT_FALSE(state.permits(Selection{false, kHD1080p25, kBGRA}));
    EXPECT_FALSE(state.permits(Selection{false, 1, kV210}));
    state.supportsAutoDetection = false;
    EXPECT_FALSE(state.permits(Selection::auto_()));
    EXPECT_TRUE(state.permits(Selection{false, kHD1080p25, kV210}));
}

TEST(DeckLinkCaptureFormatState, PixelFormatLabels) {
    const struct {
        std::uint32_t code;
        std::string label;
    } rows[] = {
        {k2VUY, "8-bit YUV"}, {kBGRA, "8-bit BGRA"},      {kV210, "10-bit YUV"},
        {32, "0x00000020"},   {0xFFFFFFFF, "0xFFFFFFFF"}, {0x72313062, "0x72313062"},
    };
    for (const auto& row : rows) {
        DeckLinkCaptureFormatState::Format format;
        format.pixelFormat = row.code;
        EXPECT_EQ(format.pixelFormatLabel(), row.label) << row.code;
    }
}

TEST(DeckLinkCaptureFormatState, EqualityAndHashingCoverEveryField) {
    const auto base = *read(engineDictionary());
    std::vector<DeckLinkCaptureFormatState> variants(5, base);
    variants[1].supportsAutoDetection = false;
    variants[2].selected.automatic = true;
    variants[3].formats[1].name = "other";
    variants[4].formats.pop_back();
    std::unordered_set<DeckLinkCaptureFormatState> set(variants.begin(), variants.end());
    set.insert(base);
    EXPECT_EQ(set.size(), variants.size());
}
