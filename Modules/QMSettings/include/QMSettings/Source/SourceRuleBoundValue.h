#pragma once
// A field of Source whose assignment runs a rule of the record (the audio phase and signal
// interpretation backend rules, the automatic signal fallback rule). It reads like the value it
// holds, but only Source can assign it, through its setter, so no assignment can skip the rule.
// Creating a record stores the value given, passed through CreationRule (identity by default).
// A plain value owned by its Source; same thread rules as the Source.

#include <concepts>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

struct Source;

// Stores the value as given.
struct SourceKeepsValueOnCreation {
    template <class T> static constexpr T apply(T value) { return value; }
};

template <class T, class CreationRule = SourceKeepsValueOnCreation> class SourceRuleBoundValue {
public:
    // Implicit, so that a record's creation names the field like any other ("= true",
    // "= SignalInterpretation::rec2020PQ").
    template <class U>
    requires(
        std::convertible_to<U, T> &&
        !std::same_as<std::remove_cvref_t<U>, SourceRuleBoundValue>) constexpr SourceRuleBoundValue(U&& value)
        : value_(CreationRule::apply(T(std::forward<U>(value)))) {}

    constexpr SourceRuleBoundValue(const SourceRuleBoundValue&) = default;
    constexpr SourceRuleBoundValue(SourceRuleBoundValue&&) = default;

    constexpr const T& value() const { return value_; }
    constexpr operator const T&() const { return value_; }

    friend constexpr bool operator==(const SourceRuleBoundValue&, const SourceRuleBoundValue&) = default;
    // A template, so that comparing with anything that converts to T (an enumeration's case) is an
    // exact match and never competes with converting that value into a field.
    template <class U>
    requires(std::convertible_to<const U&, T> && !std::same_as<U, SourceRuleBoundValue>) friend constexpr bool
    operator==(const SourceRuleBoundValue& lhs, const U& rhs) {
        return lhs.value_ == T(rhs);
    }

private:
    friend struct Source;

    // Whole-record assignment copies the value as it is; field assignment goes through Source.
    constexpr SourceRuleBoundValue& operator=(const SourceRuleBoundValue&) = default;
    constexpr SourceRuleBoundValue& operator=(SourceRuleBoundValue&&) = default;

    T value_;
};

template <class T, class CreationRule> struct std::hash<SourceRuleBoundValue<T, CreationRule>> {
    std::size_t operator()(const SourceRuleBoundValue<T, CreationRule>& field) const noexcept {
        return std::hash<T>{}(field.value());
    }
};
