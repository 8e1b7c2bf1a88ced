#pragma once
// How script import texts reach the localisation service, which the settings module does not link:
// the caller passes a lookup that returns the format text of a key in the current language
// ("Read as %@"), and the arguments are filled in here.
// Pure functions; any thread (the lookup runs on the caller's thread).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qm_script_import {

// Returns the format text of a localisation key in the current language.
using LocalizationLookup = std::function<std::string(std::string_view key)>;

// One argument of a format text: a text fills "%@", an integer fills "%d", "%ld" or "%lld".
using FormatArgument = std::variant<std::string, std::int64_t>;

// Fills the format's placeholders in order ("%@", "%d", "%ld", "%lld", and positional forms such as
// "%2$@"); "%%" gives "%". A placeholder without a matching argument, or of the other kind, is left
// as written, so that a faulty translation shows rather than crashes.
std::string format(std::string_view formatText, const std::vector<FormatArgument>& arguments);

// The English format text of a script import key, for logs and as the fallback lookup; the key
// itself for a key that script import does not use.
std::string englishText(std::string_view key);

} // namespace qm_script_import
