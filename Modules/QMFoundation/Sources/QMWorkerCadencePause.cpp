#include "QMWorkerCadencePause.h"

void QMWorkerCadencePause::install(Continuation continuation) {
    std::optional<QMWorkerCadencePauseResult> ready;
    {
        std::lock_guard lock(lock_);
        if (!result_) {
            continuation_ = std::move(continuation);
            return;
        }
        ready = result_;
    }
    continuation(std::move(*ready));
}

void QMWorkerCadencePause::finish(QMWorkerCadencePauseResult result) {
    if (auto resume = finishDeferred(std::move(result))) {
        resume();
    }
}

std::function<void()> QMWorkerCadencePause::finishDeferred(QMWorkerCadencePauseResult result) {
    std::lock_guard lock(lock_);
    if (result_) {
        return {};
    }
    result_ = result;
    if (!continuation_) {
        return {};
    }
    auto continuation = std::move(*continuation_);
    continuation_.reset();
    return [continuation = std::move(continuation), result = std::move(result)] { continuation(result); };
}
