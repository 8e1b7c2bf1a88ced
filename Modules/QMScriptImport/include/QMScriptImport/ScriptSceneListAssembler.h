#pragma once
// The last step of every script import: the document a reader returned is trimmed, bounded and
// de-duplicated into a scene list. Scenes keep their ids and their order; none is renumbered,
// merged or dropped. Hitting a limit ends the import with ScriptImportError::complexityLimit and
// nothing partial. Choosing the selected scene is the import worker's step, not this one.
// Stateless; any thread, synchronous on the calling thread. Cancellation is checked every 256 scenes
// and, within the character names, about every 64 KiB of name text. Time and memory grow linearly
// with the scenes and names: names are compared through their folded keys in hash sets.

#include <QMBase/QMExpected.h>
#include <QMScriptImport/ParsedScriptDocument.h>
#include <QMScriptImport/ScriptImportCancellation.h>
#include <QMScriptImport/ScriptImportError.h>
#include <QMSettings/SceneList/ScreenplaySceneList.h>
#include <QMSettings/SceneList/ScriptImportFormat.h>
#include <optional>
#include <string>
#include <variant>

struct ScriptSceneListAssembler {
    ScriptSceneListAssembler() = delete;

    using Error = std::variant<ScriptImportError, ScriptImportCancelled>;

    // The list with the assembled scenes, the document's characters de-duplicated, the given source
    // file name and format, the document's diagnostics and no selected scene. The document is taken
    // by value and each parsed scene's names are released once read, so a caller that moves it in
    // never holds every parsed and every assembled name at once.
    static QMExpected<ScreenplaySceneList, Error>
    assemble(ParsedScriptDocument document, std::optional<std::string> sourceFilename,
             ScriptImportFormat format, const ScriptImportCancellationCheck& isCancelled = {});
};
