#pragma once
// The rule that decides from a platform encoder list whether a DNx encoder is installed, kept apart
// from the list itself so that it can be checked against any list. AVPreset::dnxEncoderAvailable()
// runs it once over the codec library's registry.
// Pure functions without state; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace AVPresetEncoderProbe {

// One entry of a platform encoder list: its display name and its codec type (a four-character code,
// first character in the top byte), each absent when the platform does not report it.
struct EncoderListEntry {
    std::optional<std::string> displayName;
    std::optional<std::int64_t> codecType;

    friend bool operator==(const EncoderListEntry&, const EncoderListEntry&) = default;
};

// The codec type 'AVdv' of a DNx encoder that has no telling name.
inline constexpr std::int64_t dnxCodecType = 0x41566476;

// True when an entry's lower-cased display name contains "dnx" or "avid", or (before any later
// entry is looked at) its codec type is 'AVdv'. No list at all answers false.
bool listsDNxEncoder(const std::optional<std::vector<EncoderListEntry>>& encoders);

// The codec library's video encoders as list entries (display names only: the library reports no
// codec types).
std::optional<std::vector<EncoderListEntry>> platformEncoderList();

} // namespace AVPresetEncoderProbe
