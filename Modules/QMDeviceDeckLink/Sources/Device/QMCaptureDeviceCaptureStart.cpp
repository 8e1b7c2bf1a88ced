// The least capture start and stop of a DeckLink capture device: enough for the input side to run end
// to end. Mode negotiation and connection selection belong to the full capture start.

#include "Device/QMCaptureDeviceInputSide.h"
#include "Device/QMDeckLinkContainedRuntimeCall.h"
#include "Input/QMDeckLinkCaptureMetadata.h"
#include "Input/QMInputFormatChangeRules.h"

#include <QMDeckLinkSDK/DeckLinkInterfaceIDs.h>
#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <atomic>

namespace {

constexpr std::uint32_t kCaptureAudioChannels = 2;

// Each capture start is a new audio input session on the bus; 0 names none.
std::atomic<std::uint64_t> gAudioBusSessions{0};

} // namespace

bool QMCaptureDevice::startCapture(BMDDisplayMode mode, BMDPixelFormat pixelFormat) {
    QMCaptureDeviceInputSide& side = *inputSide_;
    QMDeviceError failure = QMDeviceError::captureStartFailed;
    bool started = false;
    beginLifecycleChange();
    {
        std::lock_guard lifecycle(captureLifecycleMutex_);
        if (input_ && !physicallyLost_.load(std::memory_order_acquire) &&
            !fullDisableRequested_.load(std::memory_order_acquire) && !disabled_ && !inputStreamsRunning_ &&
            ioState_.load(std::memory_order_acquire) == QMDeviceIOState::idle) {
            com_ptr<IDeckLinkDisplayMode> displayMode;
            BMDTimeValue duration = 0;
            BMDTimeScale scale = 0;
            const bool modeKnown =
                containedRuntimeCall("DeckLink.startCapture",
                                     [&] {
                                         IDeckLinkDisplayMode* raw = nullptr;
                                         const HRESULT result = input_->GetDisplayMode(mode, &raw);
                                         displayMode = com_ptr<IDeckLinkDisplayMode>::adopt(raw);
                                         return result;
                                     }) == S_OK &&
                displayMode && displayMode->GetFrameRate(&duration, &scale) == S_OK;
            if (!modeKnown) {
                failure = QMDeviceError::videoInputEnableFailed;
            } else if (containedRuntimeCall("DeckLink.enableVideoInput", [&] {
                           return input_->EnableVideoInput(mode, pixelFormat, bmdVideoInputFlagDefault);
                       }) != S_OK) {
                failure = QMDeviceError::videoInputEnableFailed;
            } else {
                videoInputEnabled_ = true;
                audioInputEnabled_ = containedRuntimeCall("DeckLink.enableAudioInput", [&] {
                                         return input_->EnableAudioInput(bmdAudioSampleRate48kHz,
                                                                         bmdAudioSampleType16bitInteger,
                                                                         kCaptureAudioChannels);
                                     }) == S_OK;
                side.audioInputEnabled.store(audioInputEnabled_, std::memory_order_release);
                side.audioChannels.store(kCaptureAudioChannels, std::memory_order_release);
                side.audioBitsPerSample.store(16, std::memory_order_release);
                {
                    CaptureFormat format;
                    format.displayMode = mode;
                    format.pixelFormat = pixelFormat;
                    format.frameDuration = duration;
                    format.timeScale = scale;
                    format.timingValid = duration >= 1 && scale >= 1;
                    format.width = static_cast<std::int32_t>(displayMode->GetWidth());
                    format.height = static_cast<std::int32_t>(displayMode->GetHeight());
                    format.fieldDominance = displayMode->GetFieldDominance();
                    format.writerPictureStructureHint =
                        QMDeckLinkRecordingSignalAdmission::writerPictureStructureHint(format.fieldDominance);
                    std::lock_guard writer(writerMutex_);
                    publishCaptureFormatLocked(format,
                                               QMDeckLinkCaptureMetadata::displayModeSignalReceipt(
                                                   format.width, format.height, displayMode->GetFlags()));
                }
                side.timecode.retireCurrentTimecode(nullptr);
                // A new input start: its ingress counters and start-up times begin before the first
                // callback can arrive.
                inputDiagnostics_.noteInputStarted(inputDiagnostics_.inputStartSequence() + 1,
                                                   static_cast<std::uint32_t>(inputGeneration_));
                acceptInputCallbacks_.store(true, std::memory_order_release);
                started = containedRuntimeCall("DeckLink.setInputCallback",
                                               [&] { return input_->SetCallback(this); }) == S_OK &&
                          containedRuntimeCall("DeckLink.startStreams",
                                               [&] { return input_->StartStreams(); }) == S_OK;
                if (started) {
                    inputStreamsRunning_ = true;
                    side.audioBusPublicationToken.store(gAudioBusSessions.fetch_add(1) + 1,
                                                        std::memory_order_release);
                    std::lock_guard state(stateMutex_);
                    ioState_.store(QMDeviceIOState::running, std::memory_order_release);
                } else {
                    acceptInputCallbacks_.store(false, std::memory_order_release);
                    disableInputsLocked();
                    containedRuntimeCall("DeckLink.setInputCallback",
                                         [&] { return input_->SetCallback(nullptr); });
                }
            }
        }
    }
    endLifecycleChange();
    if (!started) {
        notifyError(failure);
    }
    return started;
}

void QMCaptureDevice::stopInputStreamsLocked() {
    if (!inputStreamsRunning_) {
        return;
    }
    if (physicallyLost_.load(std::memory_order_acquire)) {
        inputStreamsRunning_ = false; // the removal ended them; the card is not called again
        return;
    }
    // StopStreams returns once no frame callback runs.
    if (input_ &&
        containedRuntimeCall("DeckLink.stopStreams", [&] { return input_->StopStreams(); }) == S_OK) {
        inputStreamsRunning_ = false;
    }
}

void QMCaptureDevice::stopCapture() {
    stopRecording(true);
    beginLifecycleChange();
    {
        std::lock_guard lifecycle(captureLifecycleMutex_);
        acceptInputCallbacks_.store(false, std::memory_order_release);
        disableInputsLocked();
        if (input_ && !physicallyLost_.load(std::memory_order_acquire)) {
            containedRuntimeCall("DeckLink.setInputCallback", [&] { return input_->SetCallback(nullptr); });
        }
        inputSide_->audioInputEnabled.store(false, std::memory_order_release);
        inputSide_->audioBusPublicationToken.store(0, std::memory_order_release);
    }
    {
        std::lock_guard state(stateMutex_);
        if (ioState_.load(std::memory_order_acquire) != QMDeviceIOState::error) {
            ioState_.store(QMDeviceIOState::idle, std::memory_order_release);
        }
    }
    endLifecycleChange();
}
