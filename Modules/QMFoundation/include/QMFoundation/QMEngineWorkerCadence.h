#pragma once
// The engine-facing form of a worker cadence: a repeating run with a handler that takes no arguments,
// on a queue of at least user-initiated class, with a leeway of a tenth of the interval and no
// immediate first tick. The handler runs on the queue, only while the run is current.
//
// Owned by the engine object that made it (unique ownership). Releasing it invalidates the cadence.
// invalidate may be called from any thread.

#include <QMFoundation/QMWorkerCadence.h>
#include <cstdint>
#include <functional>
#include <memory>

class QMEngineWorkerCadence {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // A running cadence, or none when the queue's class is below user-initiated or the interval is not
    // positive. The clock and timer factory are the cadence's defaults unless a test injects its own.
    static std::unique_ptr<QMEngineWorkerCadence>
    make(QMDispatchQueue queue, std::int64_t intervalNanoseconds, std::function<void()> handler,
         QMWorkerCadenceClock clock = QMWorkerCadence::uptimeClock,
         QMWorkerCadenceTimerFactory makeTimer = QMWorkerCadence::dispatchTimerFactory);

    QMEngineWorkerCadence(Passkey, std::shared_ptr<QMWorkerCadence> cadence);
    ~QMEngineWorkerCadence();

    QMEngineWorkerCadence(const QMEngineWorkerCadence&) = delete;
    QMEngineWorkerCadence& operator=(const QMEngineWorkerCadence&) = delete;

    void invalidate();

private:
    const std::shared_ptr<QMWorkerCadence> cadence_;
};
