#pragma once
// Brace marks travel beside a template's bytes, one per byte: the bridge finds the braces with the
// platform's text segmentation, so a brace joined to a combining mark is never taken for one.

#include <cstddef>
#include <cstdint>

namespace qm_core_detail::naming_rules {

inline constexpr std::uint8_t kMarkPlain = 0;
inline constexpr std::uint8_t kMarkOpen = 1;
inline constexpr std::uint8_t kMarkClose = 2;

inline bool marksAreValid(const std::uint8_t* marks, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (marks[i] > kMarkClose) {
            return false;
        }
    }
    return true;
}

} // namespace qm_core_detail::naming_rules
