#pragma once
// What the Classic writer does when its current file reaches the preset duration. Coded in JSON as
// its raw value text (the case name).
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Shared/SettingsJSON.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class ClassicDurationBoundaryAction {
public:
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        continueCurrentFile,
        createNextFile,
        wrapCurrentFileToBeginning,
    };

    constexpr ClassicDurationBoundaryAction(Value value) : value_(value) {}

    // The case name, case-sensitive; anything else gives none.
    static std::optional<ClassicDurationBoundaryAction> fromRawValue(std::string_view rawValue);

    static constexpr std::array<ClassicDurationBoundaryAction, 3> allCases() {
        return {continueCurrentFile, createNextFile, wrapCurrentFileToBeginning};
    }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;

    enum class DecodeError { notAText, unknownRawValue };
    QMJSON toJSON() const { return std::string(rawValue()); }
    static QMExpected<ClassicDurationBoundaryAction, DecodeError> fromJSON(const QMJSON& json);

    friend constexpr bool operator==(ClassicDurationBoundaryAction, ClassicDurationBoundaryAction) = default;

private:
    Value value_;
};

template <> struct std::hash<ClassicDurationBoundaryAction> {
    std::size_t operator()(ClassicDurationBoundaryAction action) const noexcept {
        return std::hash<std::string_view>{}(action.rawValue());
    }
};
