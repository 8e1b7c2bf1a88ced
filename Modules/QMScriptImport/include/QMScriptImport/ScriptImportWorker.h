#pragma once
// Imports one script file chosen by the operator (Final Draft, CSV or PDF) into a scene list: reads
// it within the 32 MiB limit, hands it to the reader of its format, assembles the list and
// preselects the scene the slate names. Never fails by other means than its outcome: every error,
// and cancellation, comes back as a ScriptSceneListImportOutcome. Nothing partial is returned.
//
// Stateless. Synchronous and blocking: call it off the main thread (the preview loader runs it on
// a detached task). Several imports may run at once; they share nothing.

#include <QMScriptImport/ScriptImportCancellation.h>
#include <QMScriptImport/ScriptImportOutcome.h>
#include <QMSettings/SceneList/ScriptImportFormat.h>
#include <QMSettings/SceneList/ScriptImportLocalization.h>
#include <filesystem>
#include <string>

struct ScriptSceneListImportWorker {
    ScriptSceneListImportWorker() = delete;

    // sourceFilename is what the list records as its source (normally the file's last path
    // component); slateSceneSnapshot is the slate's scene text when the import started.
    // isCancelled defaults to the cancellation of the task the caller runs in, if any. localize
    // gives the texts of the reader errors; it defaults to their English texts.
    static ScriptSceneListImportOutcome load(const std::filesystem::path& fileURL, ScriptImportFormat format,
                                             const std::string& sourceFilename,
                                             const std::string& slateSceneSnapshot,
                                             const ScriptImportCancellationCheck& isCancelled = {},
                                             const qm_script_import::LocalizationLookup& localize = {});
};

// The same import with the format taken from the file's extension.
struct FinalDraftSceneListImportWorker {
    FinalDraftSceneListImportWorker() = delete;

    static ScriptSceneListImportOutcome load(const std::filesystem::path& fileURL,
                                             const std::string& sourceFilename,
                                             const std::string& slateSceneSnapshot,
                                             const ScriptImportCancellationCheck& isCancelled = {},
                                             const qm_script_import::LocalizationLookup& localize = {});
};
