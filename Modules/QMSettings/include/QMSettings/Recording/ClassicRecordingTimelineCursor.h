#pragma once
// The Classic writer's position in its current file: ticks from the file's start at a timescale of
// ticks per second. Only made with non-negative ticks and a positive timescale.
// A plain value: copy it freely; any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

class ClassicRecordingTimelineCursor {
public:
    // None when the ticks are negative or the timescale is not positive.
    static std::optional<ClassicRecordingTimelineCursor> make(std::int64_t currentFileTimelineTicks,
                                                              std::int32_t timescale);

    std::int64_t currentFileTimelineTicks() const { return currentFileTimelineTicks_; }
    std::int32_t timescale() const { return timescale_; }

    friend bool operator==(const ClassicRecordingTimelineCursor&,
                           const ClassicRecordingTimelineCursor&) = default;

private:
    ClassicRecordingTimelineCursor(std::int64_t ticks, std::int32_t timescale)
        : currentFileTimelineTicks_(ticks), timescale_(timescale) {}

    std::int64_t currentFileTimelineTicks_;
    std::int32_t timescale_;
};

template <> struct std::hash<ClassicRecordingTimelineCursor> {
    std::size_t operator()(const ClassicRecordingTimelineCursor& cursor) const noexcept;
};
