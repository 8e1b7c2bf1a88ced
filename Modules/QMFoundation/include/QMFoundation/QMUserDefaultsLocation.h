#pragma once
// Where a user-defaults suite keeps its file.
//
// The standard suite of the program is "<config>/<application identifier>/defaults.json" and a
// named suite "<config>/<application identifier>/<suite name>.json", where <config> is
// $XDG_CONFIG_HOME when it is absolute, else ~/.config. A hosted test process gets its own suite,
// "<application identifier>.UnitTests.<process id>", in a private folder of the temporary
// directory, so that tests never touch the operator's settings.
//
// Value type; every function may be called from any thread (they read the environment).

#include <QMBase/QMExpected.h>
#include <QMFoundation/QMUserDefaultsError.h>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct QMUserDefaultsLocation {
    // The domain's name: the application identifier for the standard suite.
    std::string suiteName;
    // The file; none for a store that keeps its values in memory only.
    std::optional<std::filesystem::path> file;

    // The program's standard suite.
    static QMExpected<QMUserDefaultsLocation, QMUserDefaultsError> standard();
    // A named suite beside the standard one. Refuses names that are not a plain file name
    // (QMUserDefaultsIsValidSuiteName), the application identifier itself and "defaults".
    static QMExpected<QMUserDefaultsLocation, QMUserDefaultsError> suite(std::string_view suiteName);
    // A named suite in a given folder (tests and tools).
    static QMExpected<QMUserDefaultsLocation, QMUserDefaultsError>
    suite(std::string_view suiteName, const std::filesystem::path& directory);
    // The isolated suite of a hosted test process.
    static QMExpected<QMUserDefaultsLocation, QMUserDefaultsError> hostedTestSuite();
    // A suite without a file.
    static QMUserDefaultsLocation inMemory(std::string suiteName);

    friend bool operator==(const QMUserDefaultsLocation&, const QMUserDefaultsLocation&) = default;
};

// "<config>/<application identifier>", see above.
QMExpected<std::filesystem::path, QMUserDefaultsError> QMUserDefaultsConfigurationDirectory();

// A suite name is a plain file name: 1 to 200 bytes, no "/" or NUL, not starting with ".".
bool QMUserDefaultsIsValidSuiteName(std::string_view suiteName);

// True when the process runs as a hosted test: QM_TEST_HOSTED is set to a value other than "" and "0".
bool QMUserDefaultsIsHostedTestProcess();
