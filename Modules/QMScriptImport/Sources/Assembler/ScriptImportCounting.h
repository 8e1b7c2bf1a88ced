#pragma once
// The Final Draft reader and scene list assembly with a counter of their costly steps (folds and
// folded-key comparisons). The public entry points call these without counting; tests call them to
// check that the work grows linearly with the input. Internal to the module; same threading as the
// public entry points, and the counts belong to the caller and are written on the calling thread.

#include "Assembler/ScriptCharacterSets.h"

#include <QMScriptImport/FinalDraftSceneListParser.h>
#include <QMScriptImport/ScriptSceneListAssembler.h>

namespace script_import_counting {

QMExpected<ParsedScriptDocument, FinalDraftSceneListParser::DocumentError>
parseFinalDraftDocument(std::span<const std::uint8_t> data, const ScriptImportCancellationCheck& isCancelled,
                        script_character_sets::WorkCounts* counts);

QMExpected<ScreenplaySceneList, ScriptSceneListAssembler::Error>
assemble(ParsedScriptDocument document, std::optional<std::string> sourceFilename, ScriptImportFormat format,
         const ScriptImportCancellationCheck& isCancelled, script_character_sets::WorkCounts* counts);

} // namespace script_import_counting
