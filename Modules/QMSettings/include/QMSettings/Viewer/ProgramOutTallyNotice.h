#pragma once
// Why the tally border cannot be drawn on program output. A plain value: copy it freely; any
// thread (text runs the lookup on the caller's thread).

#include <QMSettings/Viewer/ProgramOutNoticeLocalization.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class ProgramOutTallyNotice {
public:
    // Declaration order.
    enum Value : std::int32_t { processedOutputOff, sourceNotProcessed, hdrNotProcessed };

    constexpr ProgramOutTallyNotice(Value value) : value_(value) {}

    constexpr Value value() const { return value_; }
    // "sdiout.tally.processed_off", "sdiout.tally.source_not_processed", "sdiout.tally.hdr".
    std::string_view textKey() const;
    std::string text(const ProgramOutNoticeLocalization& localization) const {
        return localization.lookup ? localization.lookup(textKey()) : std::string(textKey());
    }

    friend constexpr bool operator==(ProgramOutTallyNotice, ProgramOutTallyNotice) = default;

private:
    Value value_;
};

template <> struct std::hash<ProgramOutTallyNotice> {
    std::size_t operator()(ProgramOutTallyNotice notice) const noexcept {
        return std::hash<std::int32_t>{}(notice.value());
    }
};
