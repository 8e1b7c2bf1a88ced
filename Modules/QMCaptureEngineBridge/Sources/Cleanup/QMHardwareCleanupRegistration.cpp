#include <QMCaptureEngineBridge/Cleanup/QMHardwareCleanupRegistration.h>
#include <QMCaptureEngineBridge/Cleanup/QMPendingHardwareCleanupRegistry.h>

QMHardwareCleanupRegistrationScope::QMHardwareCleanupRegistrationScope(
    std::shared_ptr<QMPendingHardwareCleanupRegistry> registry)
    : registry_(std::move(registry)) {
    registry_->reserve();
}

QMHardwareCleanupRegistrationScope::~QMHardwareCleanupRegistrationScope() {
    registry_->finishRegistration();
}

std::shared_ptr<QMHardwareCleanupRegistrationReceipt>
QMHardwareCleanupRegistrationReceipt::make(std::shared_ptr<QMPendingHardwareCleanupRegistry> registry) {
    return std::shared_ptr<QMHardwareCleanupRegistrationReceipt>(
        new QMHardwareCleanupRegistrationReceipt(std::move(registry)));
}

QMHardwareCleanupRegistrationReceipt::QMHardwareCleanupRegistrationReceipt(
    std::shared_ptr<QMPendingHardwareCleanupRegistry> registry)
    : registry_(std::move(registry)) {
    registry_->reserve();
}

QMHardwareCleanupRegistrationReceipt::~QMHardwareCleanupRegistrationReceipt() {
    finishOnce();
}

bool QMHardwareCleanupRegistrationReceipt::finishOnce() {
    if (finished_.exchange(true)) {
        return false;
    }
    registry_->finishRegistration();
    return true;
}
