#pragma once
// The texts a naming context hands to the rules core beside its plain values: the timecode in one
// of the four timecode formats, and the lens focal length. Internal to the module; pure functions,
// any thread.

#include <QMSettings/Naming/TimecodeFormat.h>
#include <optional>
#include <string>
#include <string_view>

// The timecode split at ":" and ";" and joined again in the format; with fewer than three fields,
// the timecode's digits whatever the format; empty when the rules core refuses.
std::string namingTimecodeText(std::string_view timecode, TimecodeFormat format);

// "35mm", "35.5mm", "1200mm": six significant digits without trailing zeros; none when absent or
// outside what the rules core admits (finite, 4 to 1200 mm).
std::optional<std::string> namingLensFocalText(std::optional<double> millimetres);
