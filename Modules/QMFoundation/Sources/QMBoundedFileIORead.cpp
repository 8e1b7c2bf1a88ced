// Bounded reads: one descriptor, 64 KiB chunks, the limit enforced before the first read and before
// every append, the file's status compared before and after, and a file that changed very recently
// read only once it has settled.
//
// Why a recently changed file must settle first. A write(2) stamps the file's modification and
// status-change times before it copies its bytes, and a rewrite in place is often several writes.
// A read that starts while such a rewrite is under way, stamped already but not yet done, can
// finish before the rest lands: the status before and after the read are then equal although the
// bytes read are part new, part old. Equal status records therefore prove nothing by themselves.
//
// The rule. Let T be the settle time below, longer than one timestamp tick (at most 10 ms on Linux)
// plus the time a writer takes between stamping the file and finishing its update (one write of a
// document of this size, or the next write of the same rewrite). A read pass is accepted only when
// its status after equals its status before, and before the pass either
//  - the file's last change (the later of its modification and status-change times) lies more than
//    T before the clock read just ahead of the first status: every update still under way would
//    have stamped the file later than that, so none is; or
//  - the file's status stayed the same for a whole T of waiting: an update stamped before the
//    waiting began has finished by its end, and any stamp after the wait began, even within the
//    same timestamp tick as the last one, belongs to an update that is over before the pass or
//    moves the times past those first seen.
// In both cases an update that overlaps the pass stamps the file after the first status, with a
// later time than the one that status holds, so the status after differs and the read is refused.
// A file written by a writer that pauses for longer than T in the middle of one rewrite cannot be
// told from two separate updates; the system's own writers replace files by renaming, never so.
//
// The cost falls only on files changed within the last T: a wait of T (twice or more while the
// file keeps changing), during which the caller's cancellation check is asked every 50 ms. Files
// that keep changing for several settle times are refused.

#include "QMBoundedFileIODescriptor.h"

#include <QMFoundation/QMBoundedFileIO.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::size_t kChunkBytes = 65536;
constexpr int kMaximumSettleWaits = 4;

bool passesOwnerAndType(const struct stat& status, const QMBoundedFileIOReadOptions& options) {
    return QMBoundedFileIO::isRegularFile(status, options.requireSingleLink) &&
           (!options.requiredOwnerUID || status.st_uid == *options.requiredOwnerUID);
}

// The settle time for a file of this size: the timestamp tick and a writer's short pauses, plus the
// time one write of the whole file takes at a pessimistic 100 MiB per second.
std::chrono::nanoseconds settleTime(std::int64_t byteCount) {
    using namespace std::chrono_literals;
    constexpr std::int64_t kBytesPerMillisecond = (100 << 20) / 1000;
    return 20ms + std::chrono::milliseconds(std::max<std::int64_t>(byteCount, 0) / kBytesPerMillisecond);
}

bool earlier(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// Whether the file's last change lies more than `settle` before `clock` (the real-time clock, which
// file times are taken from).
bool settledBefore(const struct stat& status, const struct timespec& clock, std::chrono::nanoseconds settle) {
    const auto count = settle.count();
    struct timespec limit {};
    limit.tv_sec = clock.tv_sec - static_cast<time_t>(count / 1000000000);
    limit.tv_nsec = clock.tv_nsec - static_cast<long>(count % 1000000000);
    if (limit.tv_nsec < 0) {
        limit.tv_nsec += 1000000000;
        limit.tv_sec -= 1;
    }
    return earlier(status.st_mtim, limit) && earlier(status.st_ctim, limit);
}

struct timespec realTimeNow() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// Waits, asking the caller's check between slices of a long wait; false when it says stop.
template <class StopCheck>
bool waitUnlessStopped(std::chrono::nanoseconds duration, const StopCheck& stopCheck) {
    using namespace std::chrono_literals;
    constexpr auto kSlice = 50ms;
    const auto deadline = std::chrono::steady_clock::now() + duration;
    for (auto now = std::chrono::steady_clock::now(); now < deadline;
         now = std::chrono::steady_clock::now()) {
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(deadline - now, kSlice));
        if (std::chrono::steady_clock::now() < deadline && stopCheck && stopCheck()) {
            return false;
        }
    }
    return true;
}

} // namespace

QMExpected<QMBoundedFileIO::Snapshot, QMBoundedFileIO::ReadFailure>
QMBoundedFileIO::readSnapshot(const std::filesystem::path& path, std::int64_t maximumBytes,
                              const QMBoundedFileIOReadOptions& options, const StopCheck& stopCheck) {
    auto fail = [](QMBoundedFileIOError error) { return QMUnexpected(ReadFailure(error)); };
    auto stopped = [] { return QMUnexpected(ReadFailure(Stopped{})); };

    if (maximumBytes < 0) {
        return fail(QMBoundedFileIOError::invalidLimit());
    }
    if (stopCheck && stopCheck()) {
        return stopped();
    }

    // Non-blocking so that a named pipe does not hang the open; it is refused by type below.
    QMBoundedFileIODescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen()) {
        return fail(QMBoundedFileIOError::system(errno));
    }

    struct timespec clockBefore = realTimeNow();
    struct stat before {};
    if (::fstat(file.get(), &before) != 0) {
        return fail(QMBoundedFileIOError::system(errno));
    }
    if (!passesOwnerAndType(before, options)) {
        return fail(QMBoundedFileIOError::unsafeFile());
    }
    if (static_cast<std::int64_t>(before.st_size) > maximumBytes) {
        return fail(QMBoundedFileIOError::documentTooLarge(maximumBytes));
    }

    // A recently changed file is read once its status has stayed the same for a whole settle time
    // (see the rule at the top).
    for (int waits = 0; !settledBefore(before, clockBefore, settleTime(before.st_size)); ++waits) {
        if (waits == kMaximumSettleWaits) {
            return fail(QMBoundedFileIOError::changedDuringRead());
        }
        if (!waitUnlessStopped(settleTime(before.st_size), stopCheck)) {
            return stopped();
        }
        clockBefore = realTimeNow();
        struct stat settled {};
        if (::fstat(file.get(), &settled) != 0) {
            return fail(QMBoundedFileIOError::system(errno));
        }
        if (!passesOwnerAndType(settled, options)) {
            return fail(QMBoundedFileIOError::changedDuringRead());
        }
        if (static_cast<std::int64_t>(settled.st_size) > maximumBytes) {
            return fail(QMBoundedFileIOError::documentTooLarge(maximumBytes));
        }
        if (Identity::fromStatus(settled) == Identity::fromStatus(before)) {
            break;
        }
        before = settled;
    }

    Bytes data;
    data.reserve(std::min<std::size_t>(static_cast<std::size_t>(before.st_size), kChunkBytes));
    Bytes chunk(kChunkBytes, 0);
    for (;;) {
        if (stopCheck && stopCheck()) {
            return stopped();
        }
        const ssize_t count = ::read(file.get(), chunk.data(), chunk.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(QMBoundedFileIOError::system(errno));
        }
        if (count == 0) {
            break;
        }
        if (static_cast<std::int64_t>(data.size()) + count > maximumBytes) {
            return fail(QMBoundedFileIOError::documentTooLarge(maximumBytes));
        }
        data.insert(data.end(), chunk.begin(), chunk.begin() + count);
    }
    if (stopCheck && stopCheck()) {
        return stopped();
    }

    struct stat after {};
    if (::fstat(file.get(), &after) != 0) {
        return fail(QMBoundedFileIOError::system(errno));
    }
    if (!passesOwnerAndType(after, options)) {
        return fail(QMBoundedFileIOError::changedDuringRead());
    }
    const Identity identity = Identity::fromStatus(after);
    if (Identity::fromStatus(before) != identity ||
        static_cast<std::int64_t>(after.st_size) != static_cast<std::int64_t>(data.size())) {
        return fail(QMBoundedFileIOError::changedDuringRead());
    }
    file.reset();
    return Snapshot{std::move(data), identity};
}

QMBoundedFileIO::Result<QMBoundedFileIO::Snapshot>
QMBoundedFileIO::readRegularFileSnapshot(const std::filesystem::path& path, std::int64_t maximumBytes,
                                         const QMBoundedFileIOReadOptions& options) {
    auto result = readSnapshot(path, maximumBytes, options, StopCheck{});
    if (!result) {
        // Without a check nothing can stop the read, so every failure is the read's own.
        return QMUnexpected(std::get<QMBoundedFileIOError>(result.error()));
    }
    return std::move(result).value();
}

QMBoundedFileIO::Result<QMBoundedFileIO::Bytes>
QMBoundedFileIO::readRegularFile(const std::filesystem::path& path, std::int64_t maximumBytes,
                                 const QMBoundedFileIOReadOptions& options) {
    auto snapshot = readRegularFileSnapshot(path, maximumBytes, options);
    if (!snapshot) {
        return QMUnexpected(snapshot.error());
    }
    return std::move(std::move(snapshot).value().data);
}
