#pragma once
// Delimiter detection with the parse's cancellation check, consulted every 2048 characters.
// Internal to the module; any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/ScriptImportCancellation.h>
#include <string_view>

namespace script_csv_detail {

inline constexpr int delimiterDetectionCancellationStride = 2048;

QMExpected<char, ScriptImportCancelled> detectDelimiter(std::string_view text,
                                                        const ScriptImportCancellationCheck& isCancelled);

} // namespace script_csv_detail
