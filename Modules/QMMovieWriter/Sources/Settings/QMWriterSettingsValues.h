#pragma once
// Reading single values out of the writer settings the way the decode needs them: number objects
// (Booleans count as numbers) read as Booleans, integers or doubles, texts and number arrays.
// Pure functions; any thread.

#include <QMMovieWriter/Settings/QMWriterSettings.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QMWriterSettingsValues {

// The entry under the key, or null.
const QMWriterSettingsValue* find(const QMWriterSettingsDictionary& settings, std::string_view key);
// The property-list value under the key, or null (also for a pixel buffer).
const QMPropertyListValue* findValue(const QMWriterSettingsDictionary& settings, std::string_view key);

bool isNumber(const QMPropertyListValue& value);
bool isBooleanNumber(const QMPropertyListValue& value);
// The number as a double (true is 1); NaN for a value that is not a number.
double doubleOf(const QMPropertyListValue& value);
// Non-zero numbers are true.
bool boolOf(const QMPropertyListValue& value);
// Truncated toward zero and held to the 32-bit range; not-a-number gives 0.
std::int32_t int32Of(const QMPropertyListValue& value);
// Negative integers wrap as two's complement; doubles are truncated and held to the 64-bit range.
std::uint64_t uint64Of(const QMPropertyListValue& value);

} // namespace QMWriterSettingsValues
