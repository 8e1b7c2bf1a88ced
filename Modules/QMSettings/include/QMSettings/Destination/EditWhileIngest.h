#pragma once
// The growing-file mode of a destination: how a take is written so that an editing system may open
// it while it is still being recorded. Three values are retired (growingProxy, legacySegmented,
// legacyClassic): stored settings may still hold them; they read back, are labelled like none and
// record as none. No JSON coding of its own: the saved destination keeps the raw value text.
// A plain value: copy it freely; every member may be called from any thread (the localised texts
// run the given lookup on the caller's thread).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class EditWhileIngest {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        none,
        growingProxy,
        segmented,
        growingMXF,
        legacySegmented,
        classic,
        legacyClassic,
    };

    constexpr EditWhileIngest(Value value) : value_(value) {}

    // Exact match of the seven raw values ("None", "GrowingProxyV1", "SegmentedMasterV1",
    // "GrowingMXFOP1aV1", "Segmented", "ClassicMasterV1", "Classic"); anything else gives none.
    static std::optional<EditWhileIngest> fromRawValue(std::string_view rawValue);

    static constexpr std::array<EditWhileIngest, 7> allCases() {
        return {none, growingProxy, segmented, growingMXF, legacySegmented, classic, legacyClassic};
    }
    // What the destination editor offers: none, segmented, growingMXF (classic only while the
    // Classic writer is available, which it is not).
    static std::vector<EditWhileIngest> selectableCases();

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    std::string_view displayLabel() const { return rawValue(); }

    // "dest.ewi.mode.*" and "dest.ewi.desc.*"; the retired values use those of none.
    std::string_view localizedLabelKey() const;
    std::string_view descriptionKey() const;
    // Looks a localisation key up in the current language (the localisation service's lookup).
    using LocalizationLookup = std::function<std::string(std::string_view key)>;
    // The texts of the two keys, looked up on every call.
    std::string localizedLabel(const LocalizationLookup& localize) const {
        return localize(localizedLabelKey());
    }
    std::string description(const LocalizationLookup& localize) const { return localize(descriptionKey()); }

    // The mode a recording actually uses: segmented and growingMXF stay, classic stays only while
    // the Classic writer is available, everything else is none.
    EditWhileIngest normalizedForRecording() const;
    // Whether the recording mode needs a stable public file (segmented or growingMXF): the one test
    // every growing-file rule asks.
    bool requiresStablePublicFile() const;

    friend constexpr bool operator==(EditWhileIngest, EditWhileIngest) = default;

private:
    Value value_;
};

template <> struct std::hash<EditWhileIngest> {
    std::size_t operator()(EditWhileIngest mode) const noexcept {
        return std::hash<std::string_view>{}(mode.rawValue());
    }
};
