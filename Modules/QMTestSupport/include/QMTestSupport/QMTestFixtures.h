#pragma once
// Where a test finds the files it reads (fixtures beside its sources).
//
// The test runner names the module's Tests/ folder in QM_TEST_SOURCE_DIR; a test started by hand
// outside the runner falls back to the folder the calling source file was compiled from (which is
// relative to the build folder when the compiler cache rewrites paths). Any thread.

#include <cstdlib>
#include <filesystem>

namespace qm_test {

// The module's Tests/ folder, given the calling file's __FILE__ and its folder below Tests/
// (for example "Fixtures" for a header that lives in Tests/Fixtures/).
inline std::filesystem::path testSourceDirectory(const char* callerFile, const char* callerFolderBelowTests = "") {
    if (const char* fromRunner = std::getenv("QM_TEST_SOURCE_DIR"); fromRunner != nullptr && *fromRunner != '\0') {
        return fromRunner;
    }
    std::filesystem::path folder = std::filesystem::path(callerFile).parent_path();
    for (const auto& part : std::filesystem::path(callerFolderBelowTests)) {
        if (!part.empty()) {
            folder = folder.parent_path();
        }
    }
    return folder;
}

} // namespace qm_test
