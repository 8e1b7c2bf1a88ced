#pragma once
// Folds field hashes into one, in declaration order, for the settings records.

#include <cstddef>
#include <functional>
#include <optional>

namespace settings_field_hashing {

template <class T> void combine(std::size_t& seed, const T& value) {
    seed ^= std::hash<T>{}(value) + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2);
}

// Absence hashes differently from any present value's position in the fold.
template <class T> void combine(std::size_t& seed, const std::optional<T>& value) {
    combine(seed, value.has_value());
    if (value) {
        combine(seed, *value);
    }
}

} // namespace settings_field_hashing
