#pragma once
// The process-wide companion of the switch: the value last applied to the capture engine and the
// one object that owns the change observer. Initially false, the switch's default.
//
// Plain process-wide state without locks: touch it on the main thread only.

#include <QMSettings/SettingsSwitchObserverOwner.h>
#include <memory>

class UVCSourceExposureRuntime {
public:
    UVCSourceExposureRuntime() = delete;

    static bool appliedState();
    static void setAppliedState(bool applied);
    static void markApplied(bool applied) { setAppliedState(applied); }

    // True when caller is to install its notification observer now.
    static bool shouldInstallObserver(const std::shared_ptr<const void>& caller);

private:
    struct State {
        bool applied = false;
        SettingsSwitchObserverOwner observerOwner;
    };
    static State& state();
};
