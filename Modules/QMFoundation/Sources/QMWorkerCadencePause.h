#pragma once
// The state of one pause: the waiting caller's continuation and the outcome, whichever comes first.
// Shared by the pause's tick handler, its cancellation handler and the caller; any thread. The
// continuation is resumed exactly once, never under this lock.

#include <QMFoundation/QMWorkerCadenceError.h>
#include <functional>
#include <mutex>
#include <optional>

class QMWorkerCadencePause {
public:
    using Continuation = std::function<void(QMWorkerCadencePauseResult)>;

    // Keeps the continuation, or resumes it at once when the outcome is already known.
    void install(Continuation continuation);
    // Records the outcome and resumes a waiting continuation. The first outcome wins.
    void finish(QMWorkerCadencePauseResult result);
    // Records the outcome like finish, but hands back the resumption instead of running it, for callers
    // that hold another lock. Empty when there is nothing to resume.
    [[nodiscard]] std::function<void()> finishDeferred(QMWorkerCadencePauseResult result);

private:
    std::mutex lock_;
    std::optional<Continuation> continuation_;
    std::optional<QMWorkerCadencePauseResult> result_;
};
