#include <QMSettings/AJARegisterColorOutputDeclarationRuntime.h>

AJARegisterColorOutputDeclarationRuntime::State& AJARegisterColorOutputDeclarationRuntime::state() {
    static State shared;
    return shared;
}

bool AJARegisterColorOutputDeclarationRuntime::appliedState() {
    return state().applied;
}

void AJARegisterColorOutputDeclarationRuntime::setAppliedState(bool applied) {
    state().applied = applied;
}

bool AJARegisterColorOutputDeclarationRuntime::shouldInstallObserver(
    const std::shared_ptr<const void>& caller) {
    return state().observerOwner.shouldInstallObserver(caller);
}
