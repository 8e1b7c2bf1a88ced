#pragma once
// The run-once completions the bridge hands out (see QMMainQueueCompletionOnce.h).

#include <QMCaptureEngineBridge/Values/QMMainQueueCompletionOnce.h>
#include <QMCaptureEngineBridge/Values/QMRecordingMediaPositionReceipt.h>

// Capture role operations and external audio requests: success or failure.
using QMCaptureRoleCompletionOnce = QMMainQueueCompletionOnce<bool, QMCompletionDelivery::immediateOnMain>;
// Media position requests: always after the current main-queue work.
using QMRecordingMediaPositionCompletionOnce =
    QMMainQueueCompletionOnce<QMRecordingMediaPositionReceipt, QMCompletionDelivery::alwaysQueued>;
