#include <QMFoundation/QMUserDefaultsLocation.h>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kApplicationIdentifier = QM_APPLICATION_IDENTIFIER;
constexpr std::string_view kStandardFileName = "defaults.json";
constexpr std::size_t kMaximumSuiteNameBytes = 200;

QMUnexpected<QMUserDefaultsError> refuse(QMUserDefaultsError::Kind kind) {
    return QMUnexpected(QMUserDefaultsError{kind, std::nullopt, 0});
}

std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    std::filesystem::path path(value);
    // Relative values are invalid for these variables and are ignored, as the XDG rules say.
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

std::optional<std::filesystem::path> homeDirectory() {
    if (auto home = absoluteFromEnvironment("HOME")) {
        return home;
    }
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr) {
        return std::nullopt;
    }
    std::filesystem::path path(found->pw_dir);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

} // namespace

bool QMUserDefaultsIsValidSuiteName(std::string_view suiteName) {
    if (suiteName.empty() || suiteName.size() > kMaximumSuiteNameBytes || suiteName.front() == '.') {
        return false;
    }
    return suiteName.find('/') == std::string_view::npos && suiteName.find('\0') == std::string_view::npos;
}

bool QMUserDefaultsIsHostedTestProcess() {
    const char* value = std::getenv("QM_TEST_HOSTED");
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

QMExpected<std::filesystem::path, QMUserDefaultsError> QMUserDefaultsConfigurationDirectory() {
    std::optional<std::filesystem::path> base = absoluteFromEnvironment("XDG_CONFIG_HOME");
    if (!base) {
        if (auto home = homeDirectory()) {
            base = *home / ".config";
        }
    }
    if (!base) {
        return refuse(QMUserDefaultsError::Kind::noConfigurationDirectory);
    }
    return (*base / std::string(kApplicationIdentifier)).lexically_normal();
}

QMExpected<QMUserDefaultsLocation, QMUserDefaultsError> QMUserDefaultsLocation::standard() {
    auto directory = QMUserDefaultsConfigurationDirectory();
    if (!directory) {
        return QMUnexpected(directory.error());
    }
    return QMUserDefaultsLocation{std::string(kApplicationIdentifier),
                                  *directory / std::string(kStandardFileName)};
}

QMExpected<QMUserDefaultsLocation, QMUserDefaultsError>
QMUserDefaultsLocation::suite(std::string_view suiteName) {
    // Checked before the folder so that a bad name is refused the same way everywhere.
    if (!QMUserDefaultsIsValidSuiteName(suiteName)) {
        return refuse(QMUserDefaultsError::Kind::invalidSuiteName);
    }
    auto directory = QMUserDefaultsConfigurationDirectory();
    if (!directory) {
        return QMUnexpected(directory.error());
    }
    return suite(suiteName, *directory);
}

QMExpected<QMUserDefaultsLocation, QMUserDefaultsError>
QMUserDefaultsLocation::suite(std::string_view suiteName, const std::filesystem::path& directory) {
    // The standard suite's own name and its file's stem would alias the standard file's domain.
    if (!QMUserDefaultsIsValidSuiteName(suiteName) || suiteName == kApplicationIdentifier ||
        suiteName == "defaults") {
        return refuse(QMUserDefaultsError::Kind::invalidSuiteName);
    }
    return QMUserDefaultsLocation{std::string(suiteName), directory / (std::string(suiteName) + ".json")};
}

QMExpected<QMUserDefaultsLocation, QMUserDefaultsError> QMUserDefaultsLocation::hostedTestSuite() {
    std::error_code failure;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(failure);
    if (failure || !temporary.is_absolute()) {
        temporary = "/tmp";
    }
    const std::string prefix = std::string(kApplicationIdentifier) + ".UnitTests.";
    // One private folder per user, so that test runs of several users never share files.
    const auto directory = temporary / (prefix + "uid" + std::to_string(::geteuid()));
    return suite(prefix + std::to_string(::getpid()), directory);
}

QMUserDefaultsLocation QMUserDefaultsLocation::inMemory(std::string suiteName) {
    return QMUserDefaultsLocation{std::move(suiteName), std::nullopt};
}
