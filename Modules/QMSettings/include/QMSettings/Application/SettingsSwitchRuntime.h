#pragma once
// The process-wide companion of a settings switch: the value last applied to the capture engine and
// the one object that owns the change observer. Each switch is its own instantiation, told apart by
// its tag, and starts from the switch's default.
//
// Plain process-wide state without locks: touch it on the main thread only.

#include <QMSettings/Application/SettingsSwitchObserverOwner.h>
#include <memory>

template <class Tag, bool InitiallyApplied> class SettingsSwitchRuntime {
public:
    SettingsSwitchRuntime() = delete;

    static bool appliedState() { return state().applied; }
    static void setAppliedState(bool applied) { state().applied = applied; }
    static void markApplied(bool applied) { setAppliedState(applied); }

    // True when caller is to install its notification observer now.
    static bool shouldInstallObserver(const std::shared_ptr<const void>& caller) {
        return state().observerOwner.shouldInstallObserver(caller);
    }

private:
    struct State {
        bool applied = InitiallyApplied;
        SettingsSwitchObserverOwner observerOwner;
    };
    static State& state() {
        static State shared;
        return shared;
    }
};
