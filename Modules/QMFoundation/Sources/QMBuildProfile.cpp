#include "QMBuildProfileConfiguration.h"

#include <QMFoundation/QMBuildProfile.h>

QMBuildProfile QMBuildProfile::current() {
    return QMBuildProfileConfiguration::process().current();
}

void QMBuildProfile::configure(QMBuildProfile profile) {
    QMBuildProfileConfiguration::process().configure(profile);
}

bool QMBuildProfile::isConfigured() {
    return QMBuildProfileConfiguration::process().isConfigured();
}
