#include <QMBase/QMNoDestructor.h>
#include <QMFoundation/QMPreferences.h>
#include <system_error>

namespace {

std::shared_ptr<QMUserDefaults> openCurrent() {
    if (QMUserDefaultsIsHostedTestProcess()) {
        auto location = QMUserDefaultsLocation::hostedTestSuite();
        if (location) {
            // The suite is named after the process id: whatever an earlier process of the same id
            // left there is not this test's.
            std::error_code ignored;
            std::filesystem::remove(*location->file, ignored);
            return std::make_shared<QMUserDefaults>(std::move(location).value());
        }
        return std::make_shared<QMUserDefaults>(QMUserDefaultsLocation::inMemory(QM_APPLICATION_IDENTIFIER));
    }
    auto location = QMUserDefaultsLocation::standard();
    if (!location) {
        return std::make_shared<QMUserDefaults>(QMUserDefaultsLocation::inMemory(QM_APPLICATION_IDENTIFIER));
    }
    return std::make_shared<QMUserDefaults>(std::move(location).value());
}

} // namespace

const std::shared_ptr<QMUserDefaults>& QMPreferences::current() {
    static QMNoDestructor<std::shared_ptr<QMUserDefaults>> store(openCurrent());
    return *store;
}
