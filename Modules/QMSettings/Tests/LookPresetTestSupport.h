#pragma once
// Temporary folders and small file helpers for the look-file and preset-store tests.

#include <QMTestSupport/QMTemporaryFolder.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace look_test {

using qm_test::TemporaryFolder;

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace look_test
