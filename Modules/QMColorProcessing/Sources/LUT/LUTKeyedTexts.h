#pragma once
// The lookup the LUT text tables share: a key's English text from a table of (key, text) entries.
// Internal to the module; a pure function, any thread.

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace LUTKeyedTexts {

using Entry = std::pair<std::string_view, std::string_view>;

// The text of the key; the key itself when the table does not hold it.
inline std::string textOf(std::span<const Entry> table, std::string_view key) {
    for (const auto& [candidate, english] : table) {
        if (candidate == key) {
            return std::string(english);
        }
    }
    return std::string(key);
}

} // namespace LUTKeyedTexts
