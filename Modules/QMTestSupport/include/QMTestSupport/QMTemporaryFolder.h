#pragma once
// A private folder for one test: made under the system temporary folder with a unique name, removed
// with everything in it when the object goes (even entries the test made unreadable or read-only).
//
// Ownership: the object owns the folder and its contents. Threads: made, used and destroyed on one
// thread; path() may be read from any thread while the object lives.

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <system_error>

namespace qm_test {

class TemporaryFolder {
public:
    // `prefix` starts the folder's name, so a folder left by a killed run says which test made it.
    explicit TemporaryFolder(std::string_view prefix = "qm-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
            return;
        }
        path_ = pattern;
    }
    ~TemporaryFolder() {
        if (path_.empty()) {
            return;
        }
        restoreOwnerAccess(path_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    // Tests of refusals take permissions away from folders; give them back so removal reaches every
    // entry. Symbolic links are never followed out of the folder.
    static void restoreOwnerAccess(const std::filesystem::path& folder) {
        std::error_code ignored;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::directory_iterator entries(folder, ignored);
        for (const auto& entry : entries) {
            if (entry.symlink_status(ignored).type() == std::filesystem::file_type::directory) {
                restoreOwnerAccess(entry.path());
            }
        }
    }

    std::filesystem::path path_;
};

} // namespace qm_test
