#pragma once
// Why a growing-file mode refuses a post-process setting of a destination (or, as an argument, the
// post-process setting about to change); the caller refuses the change and shows the text of
// localizationKey(). The destination exposes it as Destination::GrowingPostProcessConflict.
// A plain value: copy it freely; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

class GrowingPostProcessConflict {
public:
    enum Value : std::int32_t {
        moveFolder,
        postProcessScript,
    };

    constexpr GrowingPostProcessConflict(Value value) : value_(value) {}

    static constexpr std::array<GrowingPostProcessConflict, 2> allCases() {
        return {moveFolder, postProcessScript};
    }

    constexpr Value value() const { return value_; }
    // "dest.ewi.block.move" and "dest.ewi.block.postprocess".
    constexpr std::string_view localizationKey() const {
        return value_ == moveFolder ? "dest.ewi.block.move" : "dest.ewi.block.postprocess";
    }

    friend constexpr bool operator==(GrowingPostProcessConflict, GrowingPostProcessConflict) = default;

private:
    Value value_;
};

template <> struct std::hash<GrowingPostProcessConflict> {
    std::size_t operator()(GrowingPostProcessConflict conflict) const noexcept {
        return std::hash<std::int32_t>{}(conflict.value());
    }
};
