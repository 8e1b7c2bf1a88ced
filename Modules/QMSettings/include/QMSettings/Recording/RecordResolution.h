#pragma once
// The size a destination records at: the source's own size (auto) or a downconversion to 2160,
// 1080 or 720 lines. Coded in JSON as its raw value text alone; id is the raw value; the display
// names are plain texts, not localisation keys.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <optional>
#include <string_view>

struct RecordResolutionCases {
    // Declaration order is the order of allCases() and of the destination editor's list. "auto" is
    // a keyword, hence the underscore.
    enum Value : std::int32_t {
        auto_,
        uhd2160p,
        hd1080p,
        hd720p,
    };
};

class RecordResolution : public QMRawValueEnum<RecordResolution, RecordResolutionCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;

    // The raw value (case-sensitive; anything else reads as none), the display name, and the
    // target height in lines (0 for auto, which keeps the source's own).
    struct Row {
        Value value;
        std::string_view rawValue;
        std::string_view displayName;
        std::int64_t targetHeight;
    };
    static constexpr Row rawValues[] = {
        {auto_, "auto", "Auto", 0},
        {uhd2160p, "uhd2160p", "2160p", 2160},
        {hd1080p, "hd1080p", "1080p", 1080},
        {hd720p, "hd720p", "720p", 720},
    };

    // How stored forms that keep the choice as text read it: a missing or unknown text is auto.
    static RecordResolution normalizingPersisted(std::optional<std::string_view> rawValue);

    std::string_view id() const { return rawValue(); }
    // "Auto", "2160p", "1080p", "720p".
    std::string_view displayName() const { return row().displayName; }
    // 2160, 1080, 720; none for auto.
    std::optional<std::int64_t> targetHeight() const;

    enum class DecodeError { notAText, unknownRawValue };
};
static_assert(RecordResolution::hasDistinctRows());
