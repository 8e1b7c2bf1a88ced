#pragma once
// Helpers of the user-defaults tests: the shared temporary folder and whole-file helpers, and the
// other entries of a folder.

#include "QMBoundedFileIOTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace qm_user_defaults_test {

// The folder and whole-file helpers are the file tests' own.
using qm_bounded_file_io_test::readFile;
using qm_bounded_file_io_test::TemporaryFolder;
using qm_bounded_file_io_test::writeFile;

// Names in the folder other than the given file's own, sorted.
inline std::vector<std::string> otherEntries(const std::filesystem::path& folder, const std::string& own) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto name = entry.path().filename().string();
        if (name != own) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace qm_user_defaults_test
