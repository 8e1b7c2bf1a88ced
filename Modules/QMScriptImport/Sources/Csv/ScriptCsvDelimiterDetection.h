#pragma once
// Delimiter detection with the parse's cancellation check, and the number of characters that
// detection and the row tokenizer walk between two checks. Internal to the module; any thread.

#include <QMBase/QMExpected.h>
#include <QMScriptImport/ScriptImportCancellation.h>
#include <string_view>

namespace script_csv_detail {

inline constexpr int charactersPerCancellationCheck = 2048;

QMExpected<char, ScriptImportCancelled> detectDelimiter(std::string_view text,
                                                        const ScriptImportCancellationCheck& isCancelled);

} // namespace script_csv_detail
