#pragma once
// The container a destination may force instead of the one its preset and growing-file mode imply.
// A destination keeps it at auto at all times; the choice survives for stored settings and the
// editor's list. No JSON coding of its own: the saved destination keeps the raw value text.
// A plain value: copy it freely; every member may be called from any thread (displayLabel runs the
// given lookup on the caller's thread).

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct FileTypeOverrideCases {
    // Declaration order is the order of allCases(). "auto" is a keyword, hence the underscore.
    enum Value : std::int32_t {
        auto_,
        mov,
        mp4,
        m4v,
        mxf,
    };
};

class FileTypeOverride : public QMRawValueEnum<FileTypeOverride, FileTypeOverrideCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {
        {auto_, "auto"}, {mov, "mov"}, {mp4, "mp4"}, {m4v, "m4v"}, {mxf, "mxf"}};

    static constexpr std::string_view autoLabelKey = "dest.filetype.auto";

    std::string_view id() const { return rawValue(); }

    // Looks a localisation key up in the current language (the localisation service's lookup).
    using LocalizationLookup = std::function<std::string(std::string_view key)>;
    // auto: the text of "dest.filetype.auto", looked up on every call; the others: a full stop and
    // the raw value (".mov").
    std::string displayLabel(const LocalizationLookup& localize) const;
};
static_assert(FileTypeOverride::hasDistinctRows());
