#pragma once
// The instance's name in the kernel's abstract socket namespace, held beside the lock file's record
// lock. The record lock belongs to whatever file has the lock file's name: when that file is deleted
// or replaced under a live holder, a newcomer makes a fresh one and is granted its lock. The
// abstract name cannot be deleted by anyone, and the kernel frees it when its holder's socket closes
// (at the latest when the process ends), so a newcomer that is granted the file lock still learns of
// a live holder here.
//
// The name is derived from the lock file's path. Anyone may bind any abstract name, so a name held
// by another user's process is ignored rather than trusted: it refuses nobody. Where the name cannot
// be bound or asked about (processes in different network namespaces do not see each other's), the
// lock file alone decides, as before.
//
// Ownership: the claim's socket belongs to the caller, who keeps it open for as long as it holds the
// instance. Threads: any thread.

#include <optional>
#include <string>
#include <sys/types.h>

struct MirelvastSingleInstanceNameClaim {
    // The bound socket when this process now holds the name; -1 otherwise.
    int socket = -1;
    // Set when another live process of this user holds the name.
    std::optional<pid_t> holder;
};

MirelvastSingleInstanceNameClaim MirelvastClaimSingleInstanceName(const std::string& lockPath);
