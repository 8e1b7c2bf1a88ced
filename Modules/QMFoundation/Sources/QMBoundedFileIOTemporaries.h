#pragma once
// The temporary siblings of atomic replacements: their names, the lock by which writers tell each
// other that they are alive, and the removal of those that writers which died left behind.
//
// Every writer holds a shared advisory lock on its directory (through its own open of the directory)
// from before it creates its temporary file until after the rename. A writer that can take the
// exclusive lock instead knows that no writer is alive in that directory, so every temporary file
// of this naming there belongs to a writer that ended before its rename: it removes those (plain
// files of its own user with one link) and then keeps the shared lock for its own write. The kernel
// drops a killed writer's lock with its process.
//
// Ownership: the lock belongs to the caller's directory descriptor and ends when it is closed.
// Threads: any thread; each writer opens its own directory descriptor.

#include <string_view>

// Whether the name is "." + a name + "." + an upper-case canonical UUID + ".tmp".
bool QMBoundedFileIOIsTemporaryName(std::string_view name);

// Takes the writer's shared lock on the open directory, first clearing away the temporary files of
// dead writers when no other writer is alive there. A directory that cannot be locked (a file
// system without such locks) is written without the lock and without the clearing.
void QMBoundedFileIOLockDirectoryForWriting(int directory);
