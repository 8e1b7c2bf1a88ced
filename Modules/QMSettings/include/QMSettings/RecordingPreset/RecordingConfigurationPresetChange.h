#pragma once
// One live source or destination that applying a recording preset would alter, as a preview lists
// it. A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct RecordingConfigurationPresetChange {
    class Scope {
    public:
        enum Value : std::int32_t {
            source,
            destination,
        };

        constexpr Scope(Value value) : value_(value) {}

        // "source" or "destination" exactly; none for any other text.
        static std::optional<Scope> fromRawValue(std::string_view rawValue);
        static constexpr std::array<Scope, 2> allCases() { return {source, destination}; }

        constexpr Value value() const { return value_; }
        std::string_view rawValue() const;

        friend constexpr bool operator==(Scope, Scope) = default;

    private:
        Value value_;
    };

    Scope scope;
    // A source: the live run-time identifier as 16 lower-case hexadecimal digits of its unsigned
    // 64-bit pattern. A destination: the live identifier in canonical upper-case UUID text.
    std::string identifier;
    // The display name stored in the preset entry, not the live name.
    std::string displayName;
    // A source: how many of destination assignment, metadata and automation change (1 to 3).
    // A destination: always 1.
    std::int64_t changedGroups = 1;

    friend bool operator==(const RecordingConfigurationPresetChange&,
                           const RecordingConfigurationPresetChange&) = default;
};

template <> struct std::hash<RecordingConfigurationPresetChange::Scope> {
    std::size_t operator()(RecordingConfigurationPresetChange::Scope scope) const noexcept {
        return std::hash<std::int32_t>{}(scope.value());
    }
};
