#pragma once
// The text rules of the single-instance lock: which bundle identifiers are safe as a folder name,
// how the lock file's text is cleaned and where its owner's pid is read, and how errno is worded.
// Pure functions; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace MirelvastSingleInstanceLockText {

// Unicode scalars decoded from UTF-8. Each ill-formed sequence (its longest valid prefix, or one
// byte) becomes U+FFFD; `sawIllFormed`, when given, is set when that happened.
std::u32string decodeUTF8(std::string_view bytes, bool* sawIllFormed = nullptr);
std::string encodeUTF8(std::u32string_view scalars);

bool isLetterMarkOrNumber(char32_t scalar);
bool isMark(char32_t scalar);

// Not empty, at most 255 characters (a mark counts with the character it follows), well-formed
// UTF-8, and made only of letters, marks, digits and other numbers, ".", "-" and "_"; and not "."
// or "..", which would name a folder outside the base folder.
bool isSafeBundleIdentifier(std::string_view identifier);

// Lossy UTF-8 decoding with white space and line ends trimmed from both ends.
std::string cleanedDiagnostic(std::string_view bytes);

// The owner's pid from the first line that begins with "pid=": the rest of that line as a signed
// 32-bit decimal (optional sign, digits only, in range). No such line or a rest that does not
// parse gives none, whatever later lines say. Lines end at LF, VT, FF, CR, NEL, LS and PS.
std::optional<std::int32_t> parsePID(std::string_view text);

// The platform's message for the errno, then " (errno <n>)".
std::string errorDescription(int errnoValue);
// The platform's message for the errno alone.
std::string errorMessage(int errnoValue);

} // namespace MirelvastSingleInstanceLockText
