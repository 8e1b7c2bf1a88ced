#include <QMSettings/UVCSourceExposureRuntime.h>

UVCSourceExposureRuntime::State& UVCSourceExposureRuntime::state() {
    static State shared;
    return shared;
}

bool UVCSourceExposureRuntime::appliedState() {
    return state().applied;
}

void UVCSourceExposureRuntime::setAppliedState(bool applied) {
    state().applied = applied;
}

bool UVCSourceExposureRuntime::shouldInstallObserver(const std::shared_ptr<const void>& caller) {
    return state().observerOwner.shouldInstallObserver(caller);
}
