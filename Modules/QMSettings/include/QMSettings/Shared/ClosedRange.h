#pragma once
// A closed interval lowerBound...upperBound, both ends included. A plain value; any thread.

#include <functional>

template <class T> struct ClosedRange {
    T lowerBound;
    T upperBound;

    constexpr bool contains(T value) const { return lowerBound <= value && value <= upperBound; }

    friend constexpr bool operator==(const ClosedRange&, const ClosedRange&) = default;
};
