#pragma once
// Runs one script import on a detached task at user-initiated priority, so that a preview can be
// shown without blocking the caller, and hands the outcome to the main queue.
//
// Each call owns exactly one detached task, which ends when the worker returns. Cancelling the
// returned task reaches the worker at its next cancellation check, which then reports cancelled.
// The completion always runs once, on the main queue; the owner compares its generation token
// there and drops stale outcomes (ScriptImportGeneration).
// Stateless; call from any thread (normally the main thread).

#include <QMDispatch/QMDispatchQueue.h>
#include <QMDispatch/QMTask.h>
#include <QMScriptImport/ScriptImportWorker.h>
#include <functional>
#include <memory>
#include <utility>

struct ScriptImportPreviewLoader {
    ScriptImportPreviewLoader() = delete;

    using Completion = std::function<void(ScriptSceneListImportOutcome)>;

    // ScriptSceneListImportWorker::load with the four arguments unchanged, on a detached task.
    static QMTask load(const std::filesystem::path& fileURL, ScriptImportFormat format,
                       std::string sourceFilename, std::string slateSceneSnapshot, Completion completion,
                       qm_script_import::LocalizationLookup localize = {});

    // Runs the operation on a detached task (no inherited priority, queue or task) at the priority,
    // with the task's cancellation token, and passes its result unchanged to the completion on the
    // main queue.
    template <class Result>
    static QMTask runDetached(QMTaskPriority priority,
                              std::function<Result(const QMCancellationToken&)> operation,
                              std::function<void(Result)> completion) {
        return QMTask::detached(
            priority, [operation = std::move(operation),
                       completion = std::move(completion)](const QMCancellationToken& token) {
                auto result = std::make_shared<Result>(operation(token));
                QMDispatchQueue::main().async([completion, result] { completion(std::move(*result)); });
            });
    }
};
