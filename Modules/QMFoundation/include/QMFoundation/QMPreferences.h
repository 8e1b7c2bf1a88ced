#pragma once
// The door through which the view layer, the view model and their stores, and the engine's few
// persisted values reach user defaults.
//
// current() is the process's standard user-defaults store (QMUserDefaultsLocation::standard()),
// opened once, on first use, and shared by every caller for the life of the process. A hosted test
// process (QMUserDefaultsIsHostedTestProcess()) gets its isolated suite instead
// (QMUserDefaultsLocation::hostedTestSuite()), emptied once when it is opened. When no folder can
// be found for the file, the store keeps its values in memory only.
//
// Threads: current() may be called from any thread; the store is safe for concurrent use.

#include <QMFoundation/QMUserDefaults.h>
#include <memory>

class QMPreferences {
public:
    QMPreferences() = delete;

    static const std::shared_ptr<QMUserDefaults>& current();
};
