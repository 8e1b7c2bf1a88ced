#pragma once
// A private temporary folder with a file writer, file readers and the expected digest for the LUT snapshot
// tests.

#include "LUT/Cube/LUTCubeTestTexts.h"

#include <QMTestSupport/QMTemporaryFolder.h>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <string>
#include <sys/stat.h>

namespace legacy_lut_snapshot_test {

namespace fs = std::filesystem;

inline std::string sha256Hex(const std::string& bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    std::string hex;
    constexpr char digits[] = "0123456789abcdef";
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(digits[digest[i] >> 4]);
        hex.push_back(digits[digest[i] & 0x0F]);
    }
    return hex;
}

inline std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline unsigned modeOf(const fs::path& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// The shared temporary folder, with a writer for the files a test starts from.
class TemporaryFolder : public qm_test::TemporaryFolder {
public:
    TemporaryFolder() : qm_test::TemporaryFolder("lut-snapshot") {}

    fs::path write(const std::string& name, const std::string& bytes) const {
        const fs::path file = path() / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
};

// A small valid cube text; `variant` changes one value so the bytes differ.
inline std::string cubeText(int variant = 0) {
    return "TITLE \"Look " + std::to_string(variant) + "\"\n" + identityCubeText(2, 8);
}

} // namespace legacy_lut_snapshot_test
