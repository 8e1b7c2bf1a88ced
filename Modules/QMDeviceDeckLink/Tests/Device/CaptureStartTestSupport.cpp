#include "Device/CaptureStartTestSupport.h"

bool QMCaptureDeviceCaptureStartForTests::start(QMCaptureDevice& device, BMDDisplayMode mode,
                                                BMDPixelFormat pixelFormat) {
    std::lock_guard lifecycle(device.captureLifecycleMutex_);
    if (!device.input_) {
        return false;
    }
    com_ptr<IDeckLinkDisplayMode> displayMode;
    if (device.input_->GetDisplayMode(mode, displayMode.put()) != S_OK || !displayMode) {
        return false;
    }
    if (device.input_->SetCallback(&device) != S_OK ||
        device.input_->EnableVideoInput(mode, pixelFormat, bmdVideoInputEnableFormatDetection) != S_OK) {
        return false;
    }
    device.videoInputEnabled_ = true;
    if (device.input_->EnableAudioInput(bmdAudioSampleRate48kHz, bmdAudioSampleType16bitInteger, 2) != S_OK) {
        return false;
    }
    device.audioInputEnabled_ = true;
    if (device.input_->StartStreams() != S_OK) {
        return false;
    }
    device.formatDetectionEffective_ = true;
    {
        std::lock_guard writer(device.writerMutex_);
        auto& format = device.captureFormat_;
        format.displayMode = mode;
        format.pixelFormat = pixelFormat;
        displayMode->GetFrameRate(&format.frameDuration, &format.timeScale);
        format.timingValid = true;
        format.fieldDominance = displayMode->GetFieldDominance();
        format.writerPictureStructureHint =
            format.fieldDominance == bmdUpperFieldFirst || format.fieldDominance == bmdLowerFieldFirst ? -3
                                                                                                       : -2;
        device.videoFrameProperties_ =
            QMCaptureDevice::VideoFrameProperties{displayMode->GetWidth(), displayMode->GetHeight()};
    }
    device.acceptInputCallbacks_.store(true);
    device.setState(QMDeviceIOState::running, false);
    return true;
}

void QMCaptureDeviceCaptureStartForTests::stop(QMCaptureDevice& device) {
    std::lock_guard lifecycle(device.captureLifecycleMutex_);
    device.acceptInputCallbacks_.store(false);
    if (!device.input_ || device.isPhysicallyLost()) {
        return;
    }
    device.input_->StopStreams();
    device.input_->SetCallback(static_cast<IDeckLinkInputCallback*>(nullptr));
}
