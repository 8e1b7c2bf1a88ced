#include "ScriptPdfTextHelperProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace {

namespace channel = script_pdf_text_channel;

constexpr std::size_t readChunkBytes = 65536;

std::string failure(std::string_view step, int errnoValue) {
    return std::string(step) + ": " + std::strerror(errnoValue);
}

// Closes a descriptor the spawn needs only until the child has its copy.
struct ScopedDescriptor {
    int fd = -1;
    ScopedDescriptor() = default;
    explicit ScopedDescriptor(int descriptor) : fd(descriptor) {}
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
    ~ScopedDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int release() { return std::exchange(fd, -1); }
};

struct SpawnSetup {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
    bool actionsReady = false;
    bool attributesReady = false;
    ~SpawnSetup() {
        if (actionsReady) {
            posix_spawn_file_actions_destroy(&actions);
        }
        if (attributesReady) {
            posix_spawnattr_destroy(&attributes);
        }
    }
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + offset, bytes.size() - offset);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        offset += static_cast<std::size_t>(written);
    }
    return true;
}

std::string describe(int status) {
    if (WIFEXITED(status)) {
        return "exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status));
    }
    return "status " + std::to_string(status);
}

} // namespace

QMExpected<ScriptPdfTextHelperProcess, std::string>
ScriptPdfTextHelperProcess::start(const std::filesystem::path& program,
                                  const std::vector<std::string>& arguments,
                                  std::span<const std::uint8_t> input, std::int64_t maximumPageTextBytes) {
    // The document goes to the helper as an anonymous file: written whole before the start, so
    // neither side waits on the other for it.
    ScopedDescriptor document(::memfd_create("script-pdf", MFD_CLOEXEC));
    if (document.fd < 0) {
        return QMUnexpected(failure("memfd_create", errno));
    }
    if (!writeAll(document.fd, input) || ::lseek(document.fd, 0, SEEK_SET) != 0) {
        return QMUnexpected(failure("writing the document", errno));
    }
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return QMUnexpected(failure("pipe2", errno));
    }
    ScopedDescriptor readEnd(ends[0]);
    ScopedDescriptor writeEnd(ends[1]);

    SpawnSetup setup;
    if (posix_spawn_file_actions_init(&setup.actions) != 0) {
        return QMUnexpected(std::string("posix_spawn_file_actions_init failed"));
    }
    setup.actionsReady = true;
    if (posix_spawnattr_init(&setup.attributes) != 0) {
        return QMUnexpected(std::string("posix_spawnattr_init failed"));
    }
    setup.attributesReady = true;
    // Signals the importing process blocks or ignores stay with it.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    if (posix_spawn_file_actions_adddup2(&setup.actions, document.fd, STDIN_FILENO) != 0 ||
        posix_spawn_file_actions_adddup2(&setup.actions, writeEnd.fd, STDOUT_FILENO) != 0 ||
        posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0) != 0 ||
        posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1) != 0 ||
        posix_spawnattr_setsigmask(&setup.attributes, &none) != 0 ||
        posix_spawnattr_setsigdefault(&setup.attributes, &all) != 0 ||
        posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) != 0) {
        return QMUnexpected(std::string("the helper's start could not be prepared"));
    }

    const std::string programPath = program.string();
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(programPath.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (const int error =
            posix_spawn(&pid, programPath.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
        error != 0) {
        return QMUnexpected(failure("starting " + programPath, error));
    }
    // The child holds its own copies; without ours, its exit is the end of the output.
    ::close(writeEnd.release());
    const int flags = ::fcntl(readEnd.fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(readEnd.fd, F_SETFL, flags | O_NONBLOCK);
    }
    return ScriptPdfTextHelperProcess(pid, readEnd.release(), maximumPageTextBytes);
}

ScriptPdfTextHelperProcess::ScriptPdfTextHelperProcess(ScriptPdfTextHelperProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), output_(std::exchange(other.output_, -1)),
      maximumPageTextBytes_(other.maximumPageTextBytes_), pending_(std::move(other.pending_)) {}

ScriptPdfTextHelperProcess&
ScriptPdfTextHelperProcess::operator=(ScriptPdfTextHelperProcess&& other) noexcept {
    if (this != &other) {
        end();
        pid_ = std::exchange(other.pid_, -1);
        output_ = std::exchange(other.output_, -1);
        maximumPageTextBytes_ = other.maximumPageTextBytes_;
        pending_ = std::move(other.pending_);
    }
    return *this;
}

std::optional<std::string> ScriptPdfTextHelperProcess::end() {
    if (output_ >= 0) {
        ::close(output_);
        output_ = -1;
    }
    if (pid_ < 0) {
        return std::nullopt;
    }
    // Only this value reaps the child, so its id cannot have been reused yet.
    ::kill(pid_, SIGKILL);
    int status = 0;
    pid_t reaped = -1;
    do {
        reaped = ::waitpid(pid_, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    pid_ = -1;
    return reaped < 0 ? std::string("not reaped: ") + std::strerror(errno) : describe(status);
}

std::size_t ScriptPdfTextHelperProcess::maximumPayload(channel::FrameKind kind) const {
    switch (kind) {
    case channel::FrameKind::opened:
        return channel::openedPayloadBytes;
    case channel::FrameKind::pageBegins:
        return channel::pageIndexPayloadBytes;
    case channel::FrameKind::pageText:
        return static_cast<std::size_t>(maximumPageTextBytes_);
    case channel::FrameKind::libraryMessage:
        return channel::maximumMessageBytes;
    case channel::FrameKind::pageTextTooLarge:
    case channel::FrameKind::outOfMemory:
    case channel::FrameKind::finished:
        return 0;
    }
    return 0;
}

std::optional<ScriptPdfTextHelperProcess::ReadFailure>
ScriptPdfTextHelperProcess::fill(Clock::time_point deadline,
                                 const ScriptImportCancellationCheck& isCancelled) {
    if (output_ < 0) {
        return ReadFailure::ended;
    }
    while (true) {
        if (qm_script_import::isCancelled(isCancelled)) {
            return ReadFailure::cancelled;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        const auto wait = std::clamp(left, std::chrono::milliseconds(0), cancellationPollInterval);
        pollfd watched{output_, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(wait.count()));
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ReadFailure::ended;
        }
        if (ready == 0) {
            if (Clock::now() >= deadline) {
                return ReadFailure::deadline;
            }
            continue;
        }
        const std::size_t before = pending_.size();
        pending_.resize(before + readChunkBytes);
        const ssize_t count = ::read(output_, pending_.data() + before, readChunkBytes);
        pending_.resize(before + static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
        if (count > 0) {
            return std::nullopt;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        return ReadFailure::ended;
    }
}

QMExpected<ScriptPdfTextHelperProcess::Frame, ScriptPdfTextHelperProcess::ReadFailure>
ScriptPdfTextHelperProcess::next(Clock::time_point deadline,
                                 const ScriptImportCancellationCheck& isCancelled) {
    while (pending_.size() < channel::headerBytes) {
        if (const auto failed = fill(deadline, isCancelled)) {
            return QMUnexpected(*failed);
        }
    }
    std::array<char, channel::headerBytes> frameHeader{};
    std::copy_n(pending_.begin(), channel::headerBytes, frameHeader.begin());
    const auto kind = static_cast<channel::FrameKind>(frameHeader[0]);
    const std::uint32_t length = channel::payloadLength(frameHeader);
    switch (kind) {
    case channel::FrameKind::opened:
    case channel::FrameKind::pageBegins:
    case channel::FrameKind::pageText:
    case channel::FrameKind::pageTextTooLarge:
    case channel::FrameKind::libraryMessage:
    case channel::FrameKind::outOfMemory:
    case channel::FrameKind::finished:
        break;
    default:
        return QMUnexpected(ReadFailure::malformed);
    }
    if (length > maximumPayload(kind)) {
        return QMUnexpected(ReadFailure::malformed);
    }
    const std::size_t frameBytes = channel::headerBytes + length;
    while (pending_.size() < frameBytes) {
        if (const auto failed = fill(deadline, isCancelled)) {
            return QMUnexpected(*failed);
        }
    }
    Frame frame{kind, pending_.substr(channel::headerBytes, length)};
    pending_.erase(0, frameBytes);
    return frame;
}
