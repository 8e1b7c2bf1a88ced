// mirelvast-pdf-text: reads one PDF document from standard input and writes what the script
// reader needs of it as frames on standard output (see ScriptPdfTextChannel.h): whether it opens,
// its page count, and each page's plain text.
//
// The script reader runs this program in a process of its own for every PDF it imports. The PDF
// library's page text extraction cannot be interrupted, and a hostile page (text drawn over itself
// thousands of times) makes its time grow faster than quadratically; in a process of its own it
// can be ended at a time budget or at cancellation, and its memory is capped. The library's
// messages, both those it reports through its error callback and what it writes to standard error
// itself (its allocator's "Out of memory" before it aborts), go to the reader as frames, which
// logs them under the import's tag.
//
// usage: mirelvast-pdf-text <maximum input bytes> <maximum pages> <maximum page text bytes>
//                           <address space bytes> <processor seconds>
// Exit status 0 after the finished frame or a refusal frame. Running out of memory is reported with
// its own frame before the helper exits; any other end is a failure the reader reports as an
// unreadable document.

#include "Pdf/ScriptPdfTextChannel.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <optional>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace channel = script_pdf_text_channel;

enum ExitStatus : int {
    done = 0,
    badArguments = 2,
    setupFailed = 3,
    outputClosed = 4,
    unreadableInput = 5,
    outOfMemory = 6,
    aborted = 7,
};

// What the library writes to standard error is collected on a pipe whose read end sits at this
// fixed descriptor, so that the abort handler can reach it without any state of its own.
constexpr int libraryOutput = 3;
// What is read of the library's own output per page; the rest is dropped.
constexpr std::size_t maximumLibraryOutputBytes = 65536;
constexpr std::string_view outOfMemoryText = "Out of memory";

[[noreturn]] void finish(int status) {
    ::_exit(status);
}

void writeAll(const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            finish(outputClosed);
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
}

void writeFrame(channel::FrameKind kind, std::string_view payload) {
    const auto frameHeader = channel::header(kind, static_cast<std::uint32_t>(payload.size()));
    writeAll(frameHeader.data(), frameHeader.size());
    writeAll(payload.data(), payload.size());
}

// Needs no memory of its own, so it can still be said when memory ran out.
[[noreturn]] void reportOutOfMemory() {
    writeFrame(channel::FrameKind::outOfMemory, {});
    finish(outOfMemory);
}

struct LibraryMessages {
    std::int64_t forwarded = 0;
    std::int64_t suppressed = 0;
};

void forwardLibraryMessage(const std::string& message, void* closure) {
    auto& messages = *static_cast<LibraryMessages*>(closure);
    if (messages.forwarded >= channel::maximumLibraryMessages) {
        ++messages.suppressed;
        return;
    }
    ++messages.forwarded;
    std::string_view text(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    writeFrame(channel::FrameKind::libraryMessage, text.substr(0, channel::maximumMessageBytes));
}

// Standard error becomes the write end of a pipe that never blocks (output past its capacity is
// lost rather than stalling the library); the read end moves to libraryOutput.
bool captureLibraryOutput() {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_NONBLOCK) != 0) {
        return false;
    }
    if (::dup2(ends[1], STDERR_FILENO) < 0 || ::dup2(ends[0], libraryOutput) < 0) {
        return false;
    }
    for (const int end : ends) {
        if (end != STDERR_FILENO && end != libraryOutput) {
            ::close(end);
        }
    }
    return true;
}

// Sends each line the library wrote to standard error since the last call as a message.
void forwardLibraryOutput(LibraryMessages& messages) {
    std::string text;
    char buffer[4096];
    while (text.size() < maximumLibraryOutputBytes) {
        const ssize_t count = ::read(libraryOutput, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            forwardLibraryMessage(text.substr(start, end - start), &messages);
        }
        start = end + 1;
    }
}

// The library's allocator writes "Out of memory" to standard error and aborts when the address
// space limit is reached; anything else that aborts is passed on as a message. Uses only
// async-signal-safe calls.
void reportAbort(int) {
    char buffer[channel::maximumMessageBytes];
    ssize_t count = 0;
    bool first = true;
    while ((count = ::read(libraryOutput, buffer, sizeof buffer)) > 0) {
        const std::string_view text(buffer, static_cast<std::size_t>(count));
        if (text.find(outOfMemoryText) != std::string_view::npos) {
            writeFrame(channel::FrameKind::outOfMemory, {});
            ::_exit(outOfMemory);
        }
        if (first) {
            writeFrame(channel::FrameKind::libraryMessage, text);
            first = false;
        }
    }
    ::_exit(aborted);
}

bool parseCount(const char* text, std::int64_t& value) {
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return error == std::errc() && end == view.data() + view.size() && value > 0;
}

bool setLimit(int resource, std::int64_t soft, std::int64_t hard) {
    const rlimit limit{static_cast<rlim_t>(soft), static_cast<rlim_t>(hard)};
    return ::setrlimit(resource, &limit) == 0;
}

// The whole of standard input, at most maximumBytes; absent when there is more or it fails.
std::optional<std::vector<char>> readInput(std::int64_t maximumBytes, std::vector<char>& buffer) {
    std::vector<char> bytes;
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        status.st_size <= maximumBytes) {
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    while (true) {
        const ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (count == 0) {
            return bytes;
        }
        if (static_cast<std::int64_t>(bytes.size()) + count > maximumBytes) {
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer.data(), buffer.data() + count);
    }
}

void writeOpened(channel::OpenStatus status, std::int64_t pageCount) {
    std::string payload(1, static_cast<char>(status));
    channel::appendInt64(payload, pageCount);
    writeFrame(channel::FrameKind::opened, payload);
}

int run(int argc, char** argv) {
    // The reader owns this process: when the thread that started it goes, so does the helper.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::int64_t maximumInputBytes = 0;
    std::int64_t maximumPages = 0;
    std::int64_t maximumPageTextBytes = 0;
    std::int64_t addressSpaceBytes = 0;
    std::int64_t processorSeconds = 0;
    if (argc != 6 || !parseCount(argv[1], maximumInputBytes) || !parseCount(argv[2], maximumPages) ||
        !parseCount(argv[3], maximumPageTextBytes) || !parseCount(argv[4], addressSpaceBytes) ||
        !parseCount(argv[5], processorSeconds)) {
        return badArguments;
    }
    // Taken before the limits apply, so that reading cannot fail for want of its buffer.
    std::vector<char> readBuffer(65536);
    struct sigaction onAbort {};
    onAbort.sa_handler = reportAbort;
    sigemptyset(&onAbort.sa_mask);
    if (!captureLibraryOutput() || ::sigaction(SIGABRT, &onAbort, nullptr) != 0) {
        return setupFailed;
    }
    // Processor time is a backstop for a helper whose reader is gone; the reader's own budgets end
    // it much sooner.
    if (!setLimit(RLIMIT_AS, addressSpaceBytes, addressSpaceBytes) ||
        !setLimit(RLIMIT_CPU, processorSeconds, processorSeconds + 1)) {
        return setupFailed;
    }
    LibraryMessages messages;
    poppler::set_debug_error_function(forwardLibraryMessage, &messages);

    const auto input = readInput(maximumInputBytes, readBuffer);
    if (!input) {
        return unreadableInput;
    }
    // The library reads the bytes in place; they outlive the document.
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(input->data(), static_cast<int>(input->size())));
    if (!document) {
        forwardLibraryOutput(messages);
        writeOpened(channel::OpenStatus::unreadable, 0);
        return done;
    }
    // A locked document is an encrypted one; the library cannot always tell the encryption of a
    // document it failed to open, so the lock alone decides.
    if (document->is_locked()) {
        document->unlock(std::string(), std::string());
        if (document->is_locked()) {
            forwardLibraryOutput(messages);
            writeOpened(channel::OpenStatus::encrypted, 0);
            return done;
        }
    }
    const std::int64_t pageCount = document->pages();
    forwardLibraryOutput(messages);
    writeOpened(channel::OpenStatus::readable, pageCount);
    if (pageCount < 1 || pageCount > maximumPages) {
        return done;
    }
    for (std::int64_t index = 0; index < pageCount; ++index) {
        std::string indexPayload;
        channel::appendInt64(indexPayload, index);
        writeFrame(channel::FrameKind::pageBegins, indexPayload);
        const std::unique_ptr<poppler::page> page(document->create_page(static_cast<int>(index)));
        if (!page) {
            writeFrame(channel::FrameKind::pageText, {});
            continue;
        }
        const poppler::byte_array text = page->text().to_utf8();
        forwardLibraryOutput(messages);
        if (static_cast<std::int64_t>(text.size()) > maximumPageTextBytes) {
            writeFrame(channel::FrameKind::pageTextTooLarge, {});
            return done;
        }
        writeFrame(channel::FrameKind::pageText, std::string_view(text.data(), text.size()));
    }
    if (messages.suppressed > 0) {
        const std::string summary = std::to_string(messages.suppressed) + " more messages not shown";
        writeFrame(channel::FrameKind::libraryMessage, summary);
    }
    writeFrame(channel::FrameKind::finished, {});
    return done;
}

} // namespace

int main(int argc, char** argv) {
    try {
        finish(run(argc, argv));
    } catch (const std::bad_alloc&) {
        reportOutOfMemory();
    }
}
