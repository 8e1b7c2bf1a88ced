#pragma once
// The growing-file mode of a destination: how a take is written so that an editing system may open
// it while it is still being recorded. Three values are retired (growingProxy, legacySegmented,
// legacyClassic): stored settings may still hold them; they read back, are labelled like none and
// record as none. No JSON coding of its own: the saved destination keeps the raw value text.
// A plain value: copy it freely; every member may be called from any thread (the localised texts
// run the given lookup on the caller's thread).

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct EditWhileIngestCases {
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
};

class EditWhileIngest : public QMRawValueEnum<EditWhileIngest, EditWhileIngestCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{none, "None"},
                                                          {growingProxy, "GrowingProxyV1"},
                                                          {segmented, "SegmentedMasterV1"},
                                                          {growingMXF, "GrowingMXFOP1aV1"},
                                                          {legacySegmented, "Segmented"},
                                                          {classic, "ClassicMasterV1"},
                                                          {legacyClassic, "Classic"}};

    // What the destination editor offers: none, segmented, growingMXF (classic only while the
    // Classic writer is available, which it is not).
    static std::vector<EditWhileIngest> selectableCases();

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
};
static_assert(EditWhileIngest::hasDistinctRows());
