#pragma once
// The state behind QMBuildProfile's static members: an optional configured profile under a lock.
// The process holds one (QMBuildProfileConfiguration::process()); tests make their own.
// Every member may be called from any thread.

#include <QMFoundation/QMBuildProfile.h>
#include <mutex>
#include <optional>

class QMBuildProfileConfiguration {
public:
    QMBuildProfileConfiguration() = default;
    QMBuildProfileConfiguration(const QMBuildProfileConfiguration&) = delete;
    QMBuildProfileConfiguration& operator=(const QMBuildProfileConfiguration&) = delete;

    // The process's configuration, created on first use and never destroyed.
    static QMBuildProfileConfiguration& process();

    QMBuildProfile current() const;
    void configure(QMBuildProfile profile);
    bool isConfigured() const;

private:
    mutable std::mutex lock_;
    std::optional<QMBuildProfile> profile_;
};
