// How a capture device reports statuses, errors and I/O state changes to its listeners.
#include "Device/QMDeckLinkConsole.h"
#include "Input/QMWriterCallbackFailureLog.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <exception>

void QMCaptureDevice::setStatusListener(StatusListener listener) {
    std::lock_guard lock(writerMutex_);
    statusListener_ = std::move(listener);
}

void QMCaptureDevice::setErrorListener(ErrorListener listener) {
    std::lock_guard lock(writerMutex_);
    errorListener_ = std::move(listener);
}

void QMCaptureDevice::notifyStatus(QMDeviceStatus status, bool asynchronous) {
    StatusListener listener;
    {
        std::lock_guard lock(writerMutex_);
        listener = statusListener_;
    }
    if (listener) {
        notifyListener("DeckLink.notifyStatus", [this, listener = std::move(listener), status] { listener(*this, status); },
                       asynchronous);
    }
}

void QMCaptureDevice::notifyError(QMDeviceError error, bool asynchronous) {
    ErrorListener listener;
    {
        std::lock_guard lock(writerMutex_);
        listener = errorListener_;
    }
    if (listener) {
        notifyListener("DeckLink.notifyError", [this, listener = std::move(listener), error] { listener(*this, error); },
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
