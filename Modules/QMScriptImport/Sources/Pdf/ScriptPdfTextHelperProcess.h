#pragma once
// One run of the PDF text helper program (mirelvast-pdf-text): started over a document's bytes,
// read frame by frame (ScriptPdfTextChannel.h) within a deadline while the import's cancellation
// check is consulted every 50 ms, and ended when the value goes: the process is killed and reaped
// on every way out, so nothing outlives the import.
//
// The value owns the child process and the read end of its output. Move-only; used by one thread
// at a time (the importing thread). Internal to the module.

#include "ScriptPdfTextChannel.h"

#include <QMBase/QMExpected.h>
#include <QMScriptImport/ScriptImportCancellation.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

class ScriptPdfTextHelperProcess {
public:
    using Clock = std::chrono::steady_clock;

    struct Frame {
        script_pdf_text_channel::FrameKind kind;
        std::string payload;
    };

    enum class ReadFailure : std::uint8_t {
        // The deadline passed before the frame was complete.
        deadline,
        cancelled,
        // The helper closed its output (it ended or died) before the frame was complete.
        ended,
        // An unknown frame kind, or a payload longer than its kind allows.
        malformed,
    };

    // How often a wait looks at the cancellation check.
    static constexpr std::chrono::milliseconds cancellationPollInterval{50};

    // Starts the program with the arguments; its standard input holds the bytes, its standard error
    // goes nowhere. Page-text frames may carry up to maximumPageTextBytes. The failure text says
    // which step failed and why.
    static QMExpected<ScriptPdfTextHelperProcess, std::string>
    start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
          std::span<const std::uint8_t> input, std::int64_t maximumPageTextBytes);

    ScriptPdfTextHelperProcess(ScriptPdfTextHelperProcess&& other) noexcept;
    ScriptPdfTextHelperProcess& operator=(ScriptPdfTextHelperProcess&& other) noexcept;
    ScriptPdfTextHelperProcess(const ScriptPdfTextHelperProcess&) = delete;
    ScriptPdfTextHelperProcess& operator=(const ScriptPdfTextHelperProcess&) = delete;
    ~ScriptPdfTextHelperProcess() { end(); }

    // The next whole frame, waiting until the deadline at most.
    QMExpected<Frame, ReadFailure> next(Clock::time_point deadline,
                                        const ScriptImportCancellationCheck& isCancelled);

    // Kills the helper if it still runs and reaps it; says how it ended ("exit status 3",
    // "signal 9"), or absent when it had ended already through an earlier call.
    std::optional<std::string> end();

private:
    ScriptPdfTextHelperProcess(pid_t pid, int output, std::int64_t maximumPageTextBytes)
        : pid_(pid), output_(output), maximumPageTextBytes_(maximumPageTextBytes) {}

    // Appends what the helper has written, waiting until the deadline at most.
    std::optional<ReadFailure> fill(Clock::time_point deadline,
                                    const ScriptImportCancellationCheck& isCancelled);
    std::size_t maximumPayload(script_pdf_text_channel::FrameKind kind) const;

    pid_t pid_ = -1;
    int output_ = -1;
    std::int64_t maximumPageTextBytes_ = 0;
    // Bytes read and not yet taken as frames: at most one frame and one read's worth.
    std::string pending_;
};
