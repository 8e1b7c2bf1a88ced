#pragma once
// Header detection with the parse's cancellation check, consulted about every 64 KiB of cell text:
// a first row may hold thousands of long cells, each normalised before it is looked up.
// Internal to the module; any thread.

#include <QMBase/QMExpected.h>
#include <QMScriptImport/ScriptCsvParser.h>
#include <QMScriptImport/ScriptImportCancellation.h>
#include <optional>
#include <span>

namespace script_csv_detail {

inline constexpr std::size_t headerBytesPerCancellationCheck = 65'536;

// As ScriptImportCSVParser::ColumnMapping::fromHeader, or cancelled.
QMExpected<std::optional<ScriptImportCSVParser::ColumnMapping>, ScriptImportCancelled>
headerMapping(std::span<const ScriptImportCSVParser::Field> header,
              const ScriptImportCancellationCheck& isCancelled);

} // namespace script_csv_detail
