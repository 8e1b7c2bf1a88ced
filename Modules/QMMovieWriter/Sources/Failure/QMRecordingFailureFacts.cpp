#include <QMMedia/QMImageBufferKeys.h>
#include <QMMovieWriter/Failure/QMRecordingFailureFacts.h>
#include <QMText/QMTextWhitespace.h>
#include <fstream>
#include <string>
#include <sys/utsname.h>

namespace {

constexpr int kMaximumErrorDepth = 4;
constexpr const char* kOSReleaseFile = "/etc/os-release";
constexpr const char* kHardwareModelFile = "/sys/devices/virtual/dmi/id/product_name";
// Both files are a few hundred bytes; nothing past this is read.
constexpr std::size_t kSystemFileLimit = 4096;

std::string readSmallFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::string text(kSystemFileLimit, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(file ? text.size() : static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return text;
}

// The distribution's PRETTY_NAME ("Debian GNU/Linux 12 (bookworm)"), else the kernel's name and
// release.
std::string operatingSystemVersion() {
    const std::string release = readSmallFile(kOSReleaseFile);
    constexpr std::string_view kKey = "PRETTY_NAME=";
    std::size_t start = release.starts_with(kKey) ? 0 : release.find("\n" + std::string(kKey));
    if (start != std::string::npos) {
        start += release.compare(start, 1, "\n") == 0 ? kKey.size() + 1 : kKey.size();
        const std::size_t end = std::min(release.find('\n', start), release.size());
        std::string value = release.substr(start, end - start);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (!value.empty()) {
            return value;
        }
    }
    utsname names{};
    return uname(&names) == 0 ? std::string(names.sysname) + " " + names.release : std::string();
}

QMCoreRecordingFailureFacts readSystemFacts() {
    QMCoreRecordingFailureFacts facts{};
    QMRecordingCauseText(facts.osVersion, operatingSystemVersion());
    QMRecordingCauseText(facts.hardwareModel, QMTextTrimASCIIWhitespace(readSmallFile(kHardwareModelFile)));
    return facts;
}

std::string_view textOf(const std::optional<QMAttachment>& attachment) {
    if (!attachment) {
        return {};
    }
    const std::string* text = QMAttachmentString(attachment->value);
    return text == nullptr ? std::string_view() : std::string_view(*text);
}

} // namespace

QMCoreRecordingFailureFacts QMRecordingFailureSystemFacts() {
    static const QMCoreRecordingFailureFacts facts = readSystemFacts();
    return facts;
}

void QMApplyWriterErrorChain(QMCoreRecordingFailureFacts& facts, const QMWriterErrorRef& error) {
    const QMWriterError* step = error.get();
    for (int depth = 0; step != nullptr && depth < kMaximumErrorDepth; ++depth) {
        facts.errorCode = step->code;
        facts.errorPresent = 1;
        QMRecordingCauseText(facts.errorDomain, step->domain);
        step = step->underlying.get();
    }
}

void QMNoteRecordingFailure(QMMovieWriterState& state, bool writing, const QMRecordingFailureNote& note) {
    QMCoreRecordingFailureFacts& facts = state.failureFacts;
    facts.stage = note.stage != 0 ? note.stage : state.failureStage;
    facts.disposition = static_cast<std::uint32_t>(note.disposition);
    if (state.recordResizeActive) {
        facts.pixelPath = static_cast<std::uint32_t>(std::max(state.recordResizeSelectedPath, 0));
        facts.resizePath = 1;
    } else {
        const std::int32_t path = state.v210Path == 0 && state.v210ConvertActive ? 1 : state.v210Path;
        facts.pixelPath = static_cast<std::uint32_t>(std::max(path, 0));
        facts.resizePath = 0;
    }
    facts.codecFourCC = state.codecFourCC;
    facts.outputWidth = static_cast<std::uint32_t>(std::max(state.encodeWidth, 0));
    facts.outputHeight = static_cast<std::uint32_t>(std::max(state.encodeHeight, 0));
    if (writing) {
        facts.videoFramesAppended = state.videoFramesAppended;
    }
    ++state.consecutiveFailures;
    facts.failureOrdinal = static_cast<std::uint32_t>(state.consecutiveFailures);

    const bool statusKnown = note.hasStatus || state.failureHasStatus;
    facts.errorCode = note.hasStatus ? note.status : state.failureStatus;
    facts.errorPresent = statusKnown ? 1 : 0;
    QMRecordingCauseText(facts.errorDomain, statusKnown ? kQMWriterOSStatusErrorDomain : "");

    QMWriterErrorRef error = note.error ? note.error : state.failureError;
    if (!error && state.assetWriter) {
        error = state.assetWriter->error();
    }
    QMApplyWriterErrorChain(facts, error);

    if (note.buffer != nullptr) {
        facts.signalSource = QM_CORE_RECORDING_COLOR_EVIDENCE_INPUT;
        facts.pixelFormat = note.buffer->pixelFormat();
        facts.sourceWidth = static_cast<std::uint32_t>(std::max(note.buffer->width(), 0));
        facts.sourceHeight = static_cast<std::uint32_t>(std::max(note.buffer->height(), 0));
        QMRecordingCauseText(facts.observedPrimaries,
                             textOf(note.buffer->attachment(kQMImageBufferColorPrimariesKey)));
        QMRecordingCauseText(facts.observedTransfer,
                             textOf(note.buffer->attachment(kQMImageBufferTransferFunctionKey)));
        QMRecordingCauseText(facts.observedMatrix,
                             textOf(note.buffer->attachment(kQMImageBufferYCbCrMatrixKey)));
    }
}

std::string QMRecordingFailureLineOfFacts(QMCoreRecordingFailureFacts facts, std::string_view cause,
                                          std::string_view detail) {
    if (facts.osVersion[0] == '\0') {
        const QMCoreRecordingFailureFacts system = QMRecordingFailureSystemFacts();
        std::memcpy(facts.osVersion, system.osVersion, sizeof facts.osVersion);
        std::memcpy(facts.hardwareModel, system.hardwareModel, sizeof facts.hardwareModel);
        std::memcpy(facts.codecPlugin, system.codecPlugin, sizeof facts.codecPlugin);
    }
    QMRecordingCauseText(facts.cause, cause);
    QMRecordingCauseText(facts.detail, detail);
    QMCoreRecordingFailureLine line{};
    if (qm_core_recording_failure_line(&facts, &line) == 0) {
        return {};
    }
    return std::string(line.text, std::min<std::size_t>(line.length, sizeof line.text));
}

QMRecordingFinishFailureReporter::QMRecordingFinishFailureReporter(QMCoreRecordingFailureFacts facts,
                                                                   QMRecordingFailureObserver observer)
    : facts_(facts), observer_(std::move(observer)),
      shared_(std::make_shared<QMCoreRecordingFailureFacts>(facts)) {}

void QMRecordingFinishFailureReporter::operator()(std::uint32_t stage, const QMWriterErrorRef& error) {
    QMCoreRecordingFailureFacts facts = facts_;
    const bool alreadyNoted = facts.stage != 0 && facts.failureOrdinal != 0;
    if (stage != QM_CORE_RECORDING_STAGE_FINALIZE || !alreadyNoted) {
        ++facts.failureOrdinal;
        facts.stage = stage;
        facts.errorPresent = 0;
        facts.errorCode = 0;
        QMRecordingCauseText(facts.errorDomain, "");
    }
    QMApplyWriterErrorChain(facts, error);
    *shared_ = facts;
    if (observer_) {
        observer_(facts);
    }
}
