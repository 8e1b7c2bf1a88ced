#include "Recording/QMNoAppendWatchdog.h"

#include <QMDispatch/QMUptimeClock.h>
#include <algorithm>

void QMNoAppendWatchdog::beginRun(std::uint64_t writerGeneration, std::uint64_t nowNanoseconds) {
    generation_ = writerGeneration;
    runStart_ = nowNanoseconds;
    lastAppend_ = 0;
    appended_ = false;
}

void QMNoAppendWatchdog::endRun() {
    beginRun(0, 0);
}

void QMNoAppendWatchdog::noteAppended(std::uint64_t writerGeneration, std::uint64_t nowNanoseconds) {
    if (writerGeneration == 0 || writerGeneration != generation_) {
        return;
    }
    appended_ = true;
    lastAppend_ = std::max(lastAppend_, nowNanoseconds);
}

bool QMNoAppendWatchdog::hasAppended(std::uint64_t writerGeneration) const {
    return writerGeneration != 0 && writerGeneration == generation_ && appended_;
}

QMNoAppendWatchdog::Terminal
QMNoAppendWatchdog::terminal(std::uint64_t writerGeneration, std::uint64_t nowNanoseconds,
                             const QMWriterVideoLed::VideoAxisSuspension::Snapshot& suspension) const {
    if (writerGeneration == 0 || writerGeneration != generation_ ||
        (suspension.suspendedReasons & QMWriterVideoLed::VideoAxisSuspension::kRecordingPauseReason) != 0) {
        return Terminal::none;
    }
    const std::uint64_t since = std::max({runStart_, lastAppend_, suspension.lastPauseEnd});
    return nowNanoseconds > since && nowNanoseconds - since > kLostInputNanoseconds ? Terminal::lostInput
                                                                                    : Terminal::none;
}

void QMNoAppendWatchdog::start(const QMDispatchQueue& queue, std::function<void()> tick) {
    stop();
    QMDispatchTimerSource timer(queue);
    timer.setEventHandler(std::move(tick));
    timer.schedule(QMUptimeNanoseconds() + kTickIntervalNanoseconds, kTickIntervalNanoseconds,
                   kTickLeewayNanoseconds);
    timer.activate();
    timer_ = std::move(timer);
}

void QMNoAppendWatchdog::stop() {
    if (timer_) {
        timer_->cancel();
        timer_.reset();
    }
}
