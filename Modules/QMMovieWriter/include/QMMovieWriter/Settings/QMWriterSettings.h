#pragma once
// The writer video settings the view layer sends for each destination path of a recording start:
// text keys with number, text and number-array values (property-list values) and, for the object
// matte, the seed frame as a pixel buffer. The engine never trusts them: QMWriterSettingsDecode.h
// checks and decodes them.
// Plain values: copy them freely (pixel buffers are shared); any thread.

#include <QMFoundationKit/QMPropertyListValue.h>
#include <QMMedia/QMPixelBuffer.h>
#include <map>
#include <string>
#include <variant>

using QMWriterSettingsValue = std::variant<QMPropertyListValue, QMPixelBufferRef>;
using QMWriterSettingsDictionary = std::map<std::string, QMWriterSettingsValue, std::less<>>;
