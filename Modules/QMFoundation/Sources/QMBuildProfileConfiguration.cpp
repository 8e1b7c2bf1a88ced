#include "QMBuildProfileConfiguration.h"

#include <QMBase/QMNoDestructor.h>

QMBuildProfileConfiguration& QMBuildProfileConfiguration::process() {
    static QMNoDestructor<QMBuildProfileConfiguration> configuration;
    return *configuration;
}

QMBuildProfile QMBuildProfileConfiguration::current() const {
    std::lock_guard guard(lock_);
    return profile_.value_or(QMBuildProfile::appStore);
}

void QMBuildProfileConfiguration::configure(QMBuildProfile profile) {
    std::lock_guard guard(lock_);
    // A conflicting second setting falls back to the restrictive profile.
    if (profile_ && *profile_ != profile) {
        profile_ = QMBuildProfile::appStore;
    } else {
        profile_ = profile;
    }
}

bool QMBuildProfileConfiguration::isConfigured() const {
    std::lock_guard guard(lock_);
    return profile_.has_value();
}
