#include <QMScriptImport/ScriptPreviewLoader.h>

QMTask ScriptImportPreviewLoader::load(const std::filesystem::path& fileURL, ScriptImportFormat format,
                                       std::string sourceFilename, std::string slateSceneSnapshot,
                                       Completion completion, qm_script_import::LocalizationLookup localize) {
    return runDetached<ScriptSceneListImportOutcome>(
        QMTaskPriority::userInitiated,
        [fileURL, format, sourceFilename = std::move(sourceFilename),
         slateSceneSnapshot = std::move(slateSceneSnapshot),
         localize = std::move(localize)](const QMCancellationToken& token) {
            return ScriptSceneListImportWorker::load(
                fileURL, format, sourceFilename, slateSceneSnapshot, [token] { return token.isCancelled(); },
                localize);
        },
        std::move(completion));
}
