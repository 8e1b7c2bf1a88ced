#include <QMFoundation/QMEngineWorkerCadence.h>

std::unique_ptr<QMEngineWorkerCadence> QMEngineWorkerCadence::make(QMDispatchQueue queue,
                                                                   std::int64_t intervalNanoseconds,
                                                                   std::function<void()> handler,
                                                                   QMWorkerCadenceClock clock,
                                                                   QMWorkerCadenceTimerFactory makeTimer) {
    auto made = QMWorkerCadence::make(std::move(queue), QMQoSClass::userInitiated, std::move(clock),
                                      std::move(makeTimer));
    if (!made) {
        return nullptr;
    }
    std::shared_ptr<QMWorkerCadence> cadence = std::move(made).value();
    const auto started = cadence->start(intervalNanoseconds, intervalNanoseconds / 10, false,
                                        [weak = std::weak_ptr<QMWorkerCadence>(cadence),
                                         handler = std::move(handler)](const QMWorkerCadenceTick& tick) {
                                            const auto self = weak.lock();
                                            if (self && self->isCurrent(tick.token) && handler) {
                                                handler();
                                            }
                                        });
    if (!started) {
        return nullptr;
    }
    return std::make_unique<QMEngineWorkerCadence>(Passkey{}, std::move(cadence));
}

QMEngineWorkerCadence::QMEngineWorkerCadence(Passkey, std::shared_ptr<QMWorkerCadence> cadence)
    : cadence_(std::move(cadence)) {}

QMEngineWorkerCadence::~QMEngineWorkerCadence() {
    cadence_->invalidate();
}

void QMEngineWorkerCadence::invalidate() {
    cadence_->invalidate();
}
