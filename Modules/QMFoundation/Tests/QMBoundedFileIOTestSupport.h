#pragma once
// Test helpers shared by the file, lock and crash-note tests: a private temporary folder removed at
// the end of the test, whole-file helpers, and a forked child process.

#include <QMTestSupport/QMTemporaryFolder.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qm_bounded_file_io_test {

using qm_test::TemporaryFolder;

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << text;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

inline std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

inline std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The name of a temporary sibling of the file `name`: "." + name + "." + upper-case UUID + ".tmp".
inline std::regex temporaryNamePattern(const std::string& name) {
    const std::string escaped = std::regex_replace(name, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    return std::regex("^\\." + escaped +
                      "\\.[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\.tmp$");
}

// Runs body in a forked child that ends with its result as exit status, without core dumps and
// without running the parent's exit handlers. Returns the child's pid.
inline pid_t startChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        struct rlimit noCore {};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::_exit(body());
    }
    return child;
}

// The child's wait status.
inline int waitForChild(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            ADD_FAILURE() << "waitpid failed";
            return -1;
        }
    }
    return status;
}

inline int runInChild(const std::function<int()>& body) {
    return waitForChild(startChild(body));
}

inline bool exitedWith(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}
inline bool killedBy(int status, int signalNumber) {
    return WIFSIGNALED(status) && WTERMSIG(status) == signalNumber;
}

} // namespace qm_bounded_file_io_test
