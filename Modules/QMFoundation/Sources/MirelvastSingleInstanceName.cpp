#include "MirelvastSingleInstanceName.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// 64-bit FNV-1a: the path is too long for a socket name, and a fixed hash keeps it stable across
// builds and runs.
std::uint64_t pathHash(const std::string& path) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : path) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// An abstract address: a zero byte, then the name (no terminating zero).
socklen_t addressFor(const std::string& lockPath, struct sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    char name[64];
    const int length = std::snprintf(name, sizeof name, "mirelvast-single-instance-%016llx",
                                     static_cast<unsigned long long>(pathHash(lockPath)));
    std::memcpy(address.sun_path + 1, name, static_cast<std::size_t>(length));
    return static_cast<socklen_t>(offsetof(struct sockaddr_un, sun_path) + 1 +
                                  static_cast<std::size_t>(length));
}

// The process that holds the name, when it is another live process of this user. The holder
// listens but never accepts: the connection waits in its queue, which is enough to learn who
// listens; a full queue leaves the holder unknown.
std::optional<pid_t> holderOf(const struct sockaddr_un& address, socklen_t length) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0) {
        return std::nullopt;
    }
    std::optional<pid_t> holder;
    struct ucred credentials {};
    socklen_t credentialsLength = sizeof credentials;
    if (::connect(probe, reinterpret_cast<const struct sockaddr*>(&address), length) == 0 &&
        ::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &credentials, &credentialsLength) == 0 &&
        credentials.uid == ::geteuid() && credentials.pid > 0 && credentials.pid != ::getpid()) {
        holder = credentials.pid;
    }
    ::close(probe);
    return holder;
}

} // namespace

MirelvastSingleInstanceNameClaim MirelvastClaimSingleInstanceName(const std::string& lockPath) {
    struct sockaddr_un address {};
    const socklen_t length = addressFor(lockPath, address);
    MirelvastSingleInstanceNameClaim claim;
    const int bound = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (bound < 0) {
        return claim;
    }
    if (::bind(bound, reinterpret_cast<const struct sockaddr*>(&address), length) == 0) {
        if (::listen(bound, SOMAXCONN) == 0) {
            claim.socket = bound;
            return claim;
        }
        ::close(bound);
        return claim;
    }
    const int bindFailure = errno;
    ::close(bound);
    if (bindFailure == EADDRINUSE) {
        claim.holder = holderOf(address, length);
    }
    return claim;
}
