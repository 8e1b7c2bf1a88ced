// How a capture device reports statuses, errors and I/O state changes to its listeners.
#include "Device/QMDeckLinkConsole.h"
#include "Input/QMWriterCallbackFailureLog.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <exception>

void QMCaptureDevice::setStatusListener(DeviceCodeListener listener) {
    std::lock_guard lock(writerMutex_);
    statusListener_ = std::move(listener);
}

void QMCaptureDevice::setErrorListener(DeviceCodeListener listener) {
    std::lock_guard lock(writerMutex_);
    errorListener_ = std::move(listener);
}

void QMCaptureDevice::notifyStatus(std::int32_t status, bool asynchronous) {
    notifyListener(false, status, asynchronous);
}

void QMCaptureDevice::notifyError(std::int32_t error, bool asynchronous) {
    notifyListener(true, error, asynchronous);
}

void QMCaptureDevice::notifyListener(bool error, std::int32_t code, bool asynchronous) {
    DeviceCodeListener listener;
    {
        std::lock_guard lock(writerMutex_);
        listener = error ? errorListener_ : statusListener_;
    }
    if (!listener) {
        return;
    }
    const char* site = error ? "DeckLink.notifyError" : "DeckLink.notifyStatus";
    auto call = [this, listener = std::move(listener), site, code] {
        try {
            listener(*this, code);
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
    notifyStatus(0, asynchronous);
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
