// One script import from the file to the scene list with the slate's scene preselected.

#include <QMDispatch/QMTask.h>
#include <QMFoundation/QMBoundedFileIO.h>
#include <QMScriptImport/FinalDraftSceneListParser.h>
#include <QMScriptImport/ScriptCsvParser.h>
#include <QMScriptImport/ScriptImportWorker.h>
#include <QMScriptImport/ScriptPdfParser.h>
#include <QMScriptImport/ScriptSceneListAssembler.h>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

using ParseError = FinalDraftSceneListParser::ParseError;

std::string systemDescription(int errnoValue) {
    return std::strerror(errnoValue);
}

std::string fileErrorDescription(const QMBoundedFileIOError& error) {
    if (const auto* system = error.as<QMBoundedFileIOError::System>()) {
        return systemDescription(system->errnoValue);
    }
    if (error.is<QMBoundedFileIOError::UnsafeFile>()) {
        return "The script file is not a regular file.";
    }
    if (error.is<QMBoundedFileIOError::ChangedDuringRead>()) {
        return "The script file changed while it was being read.";
    }
    if (error.is<QMBoundedFileIOError::InvalidLimit>()) {
        return "The script file could not be read within a valid size limit.";
    }
    return FinalDraftSceneListParserError::inputTooLarge(FinalDraftSceneListParser::maximumInputBytes)
        .errorDescription();
}

ScriptSceneListImportOutcome outcome(const ParseError& error,
                                     const qm_script_import::LocalizationLookup& localize) {
    if (std::holds_alternative<ScriptImportCancelled>(error)) {
        return ScriptSceneListImportOutcome::cancelled();
    }
    if (const auto* scriptError = std::get_if<ScriptImportError>(&error)) {
        return ScriptSceneListImportOutcome::failed(scriptError->errorDescription(localize));
    }
    return ScriptSceneListImportOutcome::failed(
        std::get<FinalDraftSceneListParserError>(error).errorDescription());
}

ScriptSceneListImportOutcome tooLarge() {
    return ScriptSceneListImportOutcome::failed(
        FinalDraftSceneListParserError::inputTooLarge(FinalDraftSceneListParser::maximumInputBytes)
            .errorDescription());
}

template <class Variant> ParseError widened(Variant&& error) {
    return std::visit(
        [](auto&& alternative) { return ParseError(std::forward<decltype(alternative)>(alternative)); },
        std::forward<Variant>(error));
}

} // namespace

ScriptSceneListImportOutcome
ScriptSceneListImportWorker::load(const std::filesystem::path& fileURL, ScriptImportFormat format,
                                  const std::string& sourceFilename, const std::string& slateSceneSnapshot,
                                  const ScriptImportCancellationCheck& isCancelled,
                                  const qm_script_import::LocalizationLookup& localize) {
    // User-granted file access needs no scope on this platform: every file the operator picks is
    // readable under the process's own rights.
    ScriptImportCancellationCheck cancelled = isCancelled;
    if (!cancelled) {
        if (const auto task = QMTask::current()) {
            cancelled = [token = task->cancellationToken()] { return token.isCancelled(); };
        }
    }
    const qm_script_import::LocalizationLookup texts =
        localize ? localize : [](std::string_view key) { return qm_script_import::englishText(key); };

    if (qm_script_import::isCancelled(cancelled)) {
        return ScriptSceneListImportOutcome::cancelled();
    }
    struct stat status {};
    if (::stat(fileURL.c_str(), &status) != 0) {
        return ScriptSceneListImportOutcome::failed(systemDescription(errno));
    }
    if (S_ISREG(status.st_mode) && status.st_size > FinalDraftSceneListParser::maximumInputBytes) {
        return tooLarge();
    }

    const QMBoundedFileIO::CancellationCheck<ScriptImportCancelled> readCheck =
        [&]() -> QMExpected<void, ScriptImportCancelled> {
        if (qm_script_import::isCancelled(cancelled)) {
            return QMUnexpected(ScriptImportCancelled{});
        }
        return {};
    };
    QMBoundedFileIOReadOptions options;
    options.requireSingleLink = false;
    auto bytes = QMBoundedFileIO::readRegularFile(fileURL, FinalDraftSceneListParser::maximumInputBytes,
                                                  options, readCheck);
    if (!bytes) {
        if (std::holds_alternative<ScriptImportCancelled>(bytes.error())) {
            return ScriptSceneListImportOutcome::cancelled();
        }
        const auto& fileError = std::get<QMBoundedFileIOError>(bytes.error());
        if (fileError.is<QMBoundedFileIOError::DocumentTooLarge>()) {
            return tooLarge();
        }
        return ScriptSceneListImportOutcome::failed(fileErrorDescription(fileError));
    }
    if (qm_script_import::isCancelled(cancelled)) {
        return ScriptSceneListImportOutcome::cancelled();
    }

    QMExpected<ParsedScriptDocument, ParseError> parsed = QMUnexpected(ParseError(ScriptImportCancelled{}));
    switch (format.value()) {
    case ScriptImportFormat::finalDraft: {
        auto document = FinalDraftSceneListParser::parseDocument(*bytes, cancelled);
        parsed = document ? QMExpected<ParsedScriptDocument, ParseError>(std::move(document).value())
                          : QMUnexpected(widened(document.error()));
        break;
    }
    case ScriptImportFormat::csv:
        parsed = ScriptImportCSVParser::parse(*bytes, cancelled);
        break;
    case ScriptImportFormat::pdf:
        parsed = ScriptImportPDFParser::parse(*bytes, cancelled);
        break;
    }
    if (!parsed) {
        return outcome(parsed.error(), texts);
    }
    if (qm_script_import::isCancelled(cancelled)) {
        return ScriptSceneListImportOutcome::cancelled();
    }

    auto assembled =
        ScriptSceneListAssembler::assemble(std::move(*parsed), sourceFilename, format, cancelled);
    if (!assembled) {
        return outcome(widened(assembled.error()), texts);
    }
    if (qm_script_import::isCancelled(cancelled)) {
        return ScriptSceneListImportOutcome::cancelled();
    }

    ScreenplaySceneList list = std::move(assembled).value();
    list.selectedSceneID.reset();
    if (const auto selected = list.exactScene(slateSceneSnapshot)) {
        list.selectedSceneID = selected->id;
    }
    return ScriptSceneListImportOutcome::imported(std::move(list));
}

ScriptSceneListImportOutcome
FinalDraftSceneListImportWorker::load(const std::filesystem::path& fileURL, const std::string& sourceFilename,
                                      const std::string& slateSceneSnapshot,
                                      const ScriptImportCancellationCheck& isCancelled,
                                      const qm_script_import::LocalizationLookup& localize) {
    return ScriptSceneListImportWorker::load(fileURL, ScriptImportFormat::detected(fileURL), sourceFilename,
                                             slateSceneSnapshot, isCancelled, localize);
}
