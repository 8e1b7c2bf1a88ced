#pragma once
// Child processes for the failure tests: a body run in a forked child (killed at chosen points,
// or given a tiny volume of its own), its exit status, and checks that end the child with a code.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>

namespace qm_movie_test {

// The exit status of a child that found no way to make its private mount namespace.
inline constexpr int kSkipExit = 77;

// Forks a child (without core dumps) that runs `body` and exits with its result.
pid_t startChild(const std::function<int()>& body);
// Waits for the child; its wait status.
int waitForChild(pid_t child);
// Everything readable from a descriptor until its end.
std::string readAll(int descriptor);

// Runs `body` in a child with a private tmpfs of `kilobytes` mounted on `folder`; the child's
// exit status is the result (kSkipExit when no mount namespace can be made here).
int runOnTinyVolume(const std::filesystem::path& folder, int kilobytes, const std::function<int()>& body);

} // namespace qm_movie_test

// Ends the child with `code` when the condition does not hold, saying which on standard error.
#define QM_CHILD_CHECK(condition, code)                                                                      \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "child check failed: %s\n", #condition);                                    \
            return code;                                                                                     \
        }                                                                                                    \
    } while (false)
