#pragma once
// A destination field that accepts writes but always holds one fixed value: the container override
// and the closed-caption switch are kept in the stored form for older files, yet recording never
// honours them, so whatever is written reads back as Fixed::value(). Reads like the value it holds;
// no mutable reference is handed out, so no in-place change can slip past the rule.
// A plain value owned by its destination; same thread rules as the destination.

#include <concepts>
#include <cstddef>
#include <functional>
#include <type_traits>

template <class T, class Fixed> class DestinationRefusingField {
public:
    constexpr DestinationRefusingField() = default;
    // Implicit, so that creation names the field like any other; the value given is dropped.
    template <class U>
    requires(std::convertible_to<U, T> &&
             !std::same_as<std::remove_cvref_t<U>,
                           DestinationRefusingField>) constexpr DestinationRefusingField(U&&) {}

    template <class U>
    requires(
        std::convertible_to<U, T> &&
        !std::same_as<std::remove_cvref_t<U>, DestinationRefusingField>) constexpr DestinationRefusingField&
    operator=(U&&) {
        return *this;
    }

    constexpr T value() const { return Fixed::value(); }
    constexpr operator T() const { return value(); }

    friend constexpr bool operator==(const DestinationRefusingField&, const DestinationRefusingField&) {
        return true;
    }
    template <class U>
    requires(std::convertible_to<const U&, T> &&
             !std::same_as<U, DestinationRefusingField>) friend constexpr bool
    operator==(const DestinationRefusingField& lhs, const U& rhs) {
        return lhs.value() == T(rhs);
    }
};

template <class T, class Fixed> struct std::hash<DestinationRefusingField<T, Fixed>> {
    std::size_t operator()(const DestinationRefusingField<T, Fixed>& field) const noexcept {
        return std::hash<T>{}(field.value());
    }
};
