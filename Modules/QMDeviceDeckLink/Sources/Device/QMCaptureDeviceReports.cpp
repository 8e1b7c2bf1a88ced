// How a capture device reports statuses, errors and I/O state changes to its listeners.
#include "Device/QMDeckLinkConsole.h"
#include "Input/QMWriterCallbackFailureLog.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <exception>
#include <mutex>

namespace {

// A copy of the listener taken under the mutex that guards it; the device calls it after letting go.
template <typename Listener> Listener copiedUnder(std::mutex& mutex, const Listener& listener) {
    std::lock_guard lock(mutex);
    return listener;
}

} // namespace

void QMCaptureDevice::setStatusListener(StatusListener listener) {
    std::lock_guard lock(writerMutex_);
    statusListener_ = std::move(listener);
}

void QMCaptureDevice::setErrorListener(ErrorListener listener) {
    std::lock_guard lock(writerMutex_);
    errorListener_ = std::move(listener);
}

void QMCaptureDevice::setRecordingFinalizationListener(RecordingFinalizationListener listener) {
    std::lock_guard lock(writerMutex_);
    recordingFinalizationListener_ = std::move(listener);
}

void QMCaptureDevice::notifyStatus(QMDeviceStatus status, bool asynchronous) {
    if (StatusListener listener = copiedUnder(writerMutex_, statusListener_)) {
        notifyListener(
            "DeckLink.notifyStatus",
            [this, listener = std::move(listener), status] { listener(*this, status); }, asynchronous);
    }
}

void QMCaptureDevice::notifyError(QMDeviceError error, bool asynchronous) {
    if (ErrorListener listener = copiedUnder(writerMutex_, errorListener_)) {
        notifyListener(
            "DeckLink.notifyError", [this, listener = std::move(listener), error] { listener(*this, error); },
            asynchronous);
    }
}

void QMCaptureDevice::notifyRecordingFinalization(const std::string& attemptPath,
                                                  const std::string& finalPath, bool completed,
                                                  bool asynchronous) {
    if (RecordingFinalizationListener listener = copiedUnder(writerMutex_, recordingFinalizationListener_)) {
        notifyListener(
            "DeckLink.notifyRecordingFinalization",
            [this, listener = std::move(listener), attemptPath, finalPath, completed] {
                listener(*this, attemptPath, finalPath, completed);
            },
            asynchronous);
    }
}

void QMCaptureDevice::notifyListener(const char* site, std::function<void()> report, bool asynchronous) {
    auto call = [report = std::move(report), site] {
        try {
            report();
        } catch (const std::exception& exception) {
            QMLogWriterCallbackFailureNoThrow(site, exception.what());
        } catch (...) {
            QMLogWriterCallbackFailureNoThrow(site, nullptr);
        }
    };
    if (!asynchronous) {
        call();
        return;
    }
    deliverRecordingNoticeAfterOwners(std::move(call));
}

void QMCaptureDevice::setState(QMDeviceIOState state, bool asynchronous) {
    {
        std::lock_guard lock(stateMutex_);
        if (ioState_.exchange(state, std::memory_order_acq_rel) != state) {
            lifecycleGeneration_.fetch_add(2, std::memory_order_acq_rel);
        }
    }
    notifyStatus(QMDeviceStatus::stateChanged, asynchronous);
}

bool QMCaptureDevice::setStateIfCurrent(QMDeviceIOState expected, QMDeviceIOState next,
                                        std::uint64_t* generation, bool asynchronous) {
    {
        std::lock_guard lock(stateMutex_);
        if (!ioState_.compare_exchange_strong(expected, next, std::memory_order_acq_rel)) {
            return false;
        }
        const std::uint64_t current = expected != next
                                          ? lifecycleGeneration_.fetch_add(2, std::memory_order_acq_rel) + 2
                                          : lifecycleGeneration_.load(std::memory_order_acquire);
        if (generation != nullptr) {
            *generation = current;
        }
    }
    notifyStatus(QMDeviceStatus::stateChanged, asynchronous);
    return true;
}

void QMCaptureDevice::deliverRecordingNoticeAfterOwners(std::function<void()> notice) {
    if (!notice) {
        return;
    }
    AddRef(); // the queued notice keeps the device alive
    recordingPlateQueue_.async([this, notice = std::move(notice)] {
        if (const auto queue = writerQueue()) {
            queue->sync([] {});
        }
        { std::lock_guard lifecycle(captureLifecycleMutex_); }
        try {
            notice();
        } catch (const std::exception& exception) {
            QMLogWriterCallbackFailureNoThrow("DeckLink.orderedTerminal.notice", exception.what());
        } catch (...) {
            QMLogWriterCallbackFailureNoThrow("DeckLink.orderedTerminal.notice", nullptr);
        }
        Release();
    });
}
