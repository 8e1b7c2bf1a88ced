#pragma once
// Attribute text of the FCPXML report: characters XML 1.0 cannot carry are dropped, markup
// characters are escaped, and no single attribute may exceed 64 KiB. Also the visible-text test
// that decides whether a keyword is written. Texts given here are valid UTF-8 (checked before).

#include "Reports/ReportTexts.h"
#include "Reports/ReportWriter.h"

#include <cstddef>

namespace qm_core_detail::report {

enum class VisibleMode { lenient, strict };

bool hasVisibleCharacter(TextView text, VisibleMode mode);

// Writes prefix then the text into an attribute value. Returns false (and marks the writer failed)
// when the prefix and the kept characters would exceed the limit.
bool putXmlAttributeText(ReportWriter& writer, const char* prefix, TextView text);

} // namespace qm_core_detail::report
