#pragma once
// The state of a source's advanced colour graph compilation for the running source. A live value,
// never saved. (The colour-node subsystem owns this value; only the value sits here until that
// subsystem exists.) A plain value: copy it freely; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

class AdvancedColorRuntimeState {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        disabled,
        compiling,
        ready,
        unsupported,
    };

    constexpr AdvancedColorRuntimeState(Value value) : value_(value) {}

    static constexpr std::array<AdvancedColorRuntimeState, 4> allCases() {
        return {disabled, compiling, ready, unsupported};
    }

    constexpr Value value() const { return value_; }

    friend constexpr bool operator==(AdvancedColorRuntimeState, AdvancedColorRuntimeState) = default;

private:
    Value value_;
};

template <> struct std::hash<AdvancedColorRuntimeState> {
    std::size_t operator()(AdvancedColorRuntimeState state) const noexcept {
        return std::hash<std::int32_t>{}(state.value());
    }
};
