#include "SimInputOutput.h"

#include "SimCallLog.h"
#include "SimFrames.h"

namespace {

using Lock = std::unique_lock<std::mutex>;

Lock worldLock() { return Lock(SimWorld::instance().mutex); }

bool onStreamThread(const SimStreamState& state) {
    return state.thread.joinable() && state.thread.get_id() == std::this_thread::get_id();
}

bool producible(BMDPixelFormat format) {
    return format == bmdFormat10BitYUV || format == bmdFormat8BitYUV || format == bmdFormat8BitBGRA;
}

BMDTimeValue scaled(std::int64_t nanoseconds, BMDTimeScale timeScale) {
    return static_cast<BMDTimeValue>(static_cast<SimInt128>(nanoseconds) * timeScale / 1'000'000'000);
}

bool speaksLegacy() {
    Lock lock = worldLock();
    return SimWorld::instance().interfaceSet == SimInterfaceSet::v14_2_1;
}

HRESULT doesSupport(std::int64_t connections, BMDVideoConnection connection,
                    BMDDisplayMode mode, BMDPixelFormat format, BMDDisplayMode* actualMode, bool* supported) {
    if (supported == nullptr) {
        return E_POINTER;
    }
    const bool connectionOK = connection == bmdVideoConnectionUnspecified || (connection & connections) != 0;
    *supported = connectionOK && simFindDisplayMode(mode).has_value() &&
                 (format == bmdFormatUnspecified || producible(format) || format == bmdFormat10BitRGB);
    if (actualMode != nullptr) {
        *actualMode = *supported ? mode : bmdModeUnknown;
    }
    return S_OK;
}

HRESULT displayMode(BMDDisplayMode mode, IDeckLinkDisplayMode** displayMode) {
    if (displayMode == nullptr) {
        return E_POINTER;
    }
    *displayMode = nullptr;
    const auto info = simFindDisplayMode(mode);
    if (!info) {
        return E_INVALIDARG;
    }
    *displayMode = new (std::nothrow) SimDisplayMode(*info);
    return *displayMode != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT displayModeIterator(IDeckLinkDisplayModeIterator** iterator) {
    if (iterator == nullptr) {
        return E_POINTER;
    }
    *iterator = new (std::nothrow) SimDisplayModeIterator();
    return *iterator != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT hardwareClock(const SimModeInfo& mode, BMDTimeScale timeScale, BMDTimeValue* hardwareTime,
                      BMDTimeValue* timeInFrame, BMDTimeValue* ticksPerFrame) {
    if (hardwareTime == nullptr || timeInFrame == nullptr || ticksPerFrame == nullptr) {
        return E_POINTER;
    }
    if (timeScale <= 0) {
        return E_INVALIDARG;
    }
    const std::int64_t now = SimWorld::instance().now();
    *hardwareTime = scaled(now, timeScale);
    *ticksPerFrame = scaled(mode.frameNanoseconds(), timeScale);
    *timeInFrame = *ticksPerFrame > 0 ? *hardwareTime % *ticksPerFrame : 0;
    return S_OK;
}

// Waits until the stream's thread is outside any application callback (mutex held through lock).
void waitOutsideCallback(Lock& lock, SimStreamState& state) {
    if (!onStreamThread(state)) {
        SimWorld::instance().changed.wait(lock, [&] { return !state.delivering; });
    }
}

bool validAudio(const SimCard& card, BMDAudioSampleRate rate, BMDAudioSampleType type, std::uint32_t channels) {
    return rate == bmdAudioSampleRate48kHz &&
           (type == bmdAudioSampleType16bitInteger || type == bmdAudioSampleType32bitInteger) && channels >= 2 &&
           channels <= 16 && channels <= card.settings.maximumAudioChannels;
}

} // namespace

void simRetireStream(const std::shared_ptr<SimStreamState>& state) {
    std::thread thread;
    com_ptr<IUnknown> callbacks[4];
    {
        Lock lock = worldLock();
        state->stopRequested = true;
        state->running = false;
        callbacks[0] = std::move(state->inputCallback);
        callbacks[1] = std::move(state->legacyInputCallback);
        callbacks[2] = std::move(state->outputCallback);
        callbacks[3] = std::move(state->legacyOutputCallback);
        state->scheduled.clear();
        if (state->thread.joinable()) {
            if (onStreamThread(*state)) {
                state->thread.detach(); // released from inside a callback: the thread ends by itself
            } else {
                thread = std::move(state->thread);
            }
        }
        SimWorld::instance().changed.notify_all();
    }
    if (thread.joinable()) {
        thread.join();
    }
}

// Input.

SimInput::SimInput(std::shared_ptr<SimCard> card, std::uint64_t plugGeneration)
    : state_(std::make_shared<SimStreamState>()) {
    state_->card = std::move(card);
    state_->plugGeneration = plugGeneration;
}

SimInput::~SimInput() { simRetireStream(state_); }

std::string SimInput::cardText() const { return "card=" + std::to_string(state_->card->index); }

HRESULT SimInput::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    const bool legacy = speaksLegacy();
    if (iid == IID_IUnknown) {
        return answer(static_cast<IDeckLinkInput*>(this), object);
    }
    if (!legacy && iid == IID_IDeckLinkInput) {
        return answer(static_cast<IDeckLinkInput*>(this), object);
    }
    if (legacy && iid == IID_IDeckLinkInput_v14_2_1) {
        return answer(static_cast<IDeckLinkInput_v14_2_1*>(this), object);
    }
    return E_NOINTERFACE;
}

HRESULT SimInput::DoesSupportVideoMode(BMDVideoConnection connection, BMDDisplayMode requestedMode,
                                       BMDPixelFormat requestedPixelFormat, BMDVideoInputConversionMode,
                                       BMDSupportedVideoModeFlags, BMDDisplayMode* actualMode, bool* supported) {
    SimCallLog::instance().enter("IDeckLinkInput::DoesSupportVideoMode",
                                 cardText() + " mode=" + simFourCC(requestedMode) + " format=" + simFourCC(requestedPixelFormat));
    Lock lock = worldLock();
    return doesSupport(state_->card->settings.videoInputConnections, connection, requestedMode,
                       requestedPixelFormat, actualMode, supported);
}

HRESULT SimInput::GetDisplayMode(BMDDisplayMode mode, IDeckLinkDisplayMode** result) {
    SimCallLog::instance().enter("IDeckLinkInput::GetDisplayMode", cardText() + " mode=" + simFourCC(mode));
    return displayMode(mode, result);
}

HRESULT SimInput::GetDisplayModeIterator(IDeckLinkDisplayModeIterator** iterator) {
    SimCallLog::instance().enter("IDeckLinkInput::GetDisplayModeIterator", cardText());
    return displayModeIterator(iterator);
}

HRESULT SimInput::SetScreenPreviewCallback(IDeckLinkScreenPreviewCallback* callback) {
    SimCallLog::instance().enter("IDeckLinkInput::SetScreenPreviewCallback", cardText());
    return callback == nullptr ? S_OK : E_NOTIMPL;
}

HRESULT SimInput::EnableVideoInput(BMDDisplayMode mode, BMDPixelFormat pixelFormat, BMDVideoInputFlags flags) {
    SimCallLog::instance().enter("IDeckLinkInput::EnableVideoInput", cardText() + " mode=" + simFourCC(mode) +
                                                                         " format=" + simFourCC(pixelFormat) +
                                                                         " flags=" + simHex(flags));
    Lock lock = worldLock();
    SimStreamState& state = *state_;
    const SimCardScenario& settings = state.card->settings;
    if (!state.attached()) {
        return E_FAIL;
    }
    if (!simFindDisplayMode(mode) || !producible(pixelFormat) || settings.refusedPixelFormats.count(pixelFormat) != 0 ||
        ((flags & bmdVideoInputEnableFormatDetection) != 0 && !settings.formatDetection)) {
        return E_INVALIDARG;
    }
    if (state.running && !state.paused) {
        return E_ACCESSDENIED;
    }
    state.videoEnabled = true;
    state.mode = mode;
    state.pixelFormat = pixelFormat;
    state.inputFlags = flags;
    return S_OK;
}

HRESULT SimInput::EnableVideoInputWithAllocatorProvider(BMDDisplayMode mode, BMDPixelFormat pixelFormat,
                                                        BMDVideoInputFlags, IDeckLinkVideoBufferAllocatorProvider*) {
    SimCallLog::instance().enter("IDeckLinkInput::EnableVideoInputWithAllocatorProvider",
                                 cardText() + " mode=" + simFourCC(mode) + " format=" + simFourCC(pixelFormat));
    return E_NOTIMPL;
}

HRESULT SimInput::DisableVideoInput() {
    SimCallLog::instance().enter("IDeckLinkInput::DisableVideoInput", cardText());
    Lock lock = worldLock();
    state_->videoEnabled = false;
    SimWorld::instance().changed.notify_all();
    return S_OK;
}

HRESULT SimInput::GetAvailableVideoFrameCount(std::uint32_t* availableFrameCount) {
    SimCallLog::instance().enter("IDeckLinkInput::GetAvailableVideoFrameCount", cardText());
    if (availableFrameCount == nullptr) {
        return E_POINTER;
    }
    *availableFrameCount = 0; // frames are delivered as they arrive, never queued
    return S_OK;
}

HRESULT SimInput::EnableAudioInput(BMDAudioSampleRate sampleRate, BMDAudioSampleType sampleType,
                                   std::uint32_t channelCount) {
    SimCallLog::instance().enter("IDeckLinkInput::EnableAudioInput", cardText() + " type=" + std::to_string(sampleType) +
                                                                         " channels=" + std::to_string(channelCount));
    Lock lock = worldLock();
    SimStreamState& state = *state_;
    if (!state.attached()) {
        return E_FAIL;
    }
    if (!validAudio(*state.card, sampleRate, sampleType, channelCount)) {
        return E_INVALIDARG;
    }
    if (state.running && !state.paused) {
        return E_ACCESSDENIED;
    }
    state.audioEnabled = true;
    state.sampleType = sampleType;
    state.channels = channelCount;
    return S_OK;
}

HRESULT SimInput::DisableAudioInput() {
    SimCallLog::instance().enter("IDeckLinkInput::DisableAudioInput", cardText());
    Lock lock = worldLock();
    state_->audioEnabled = false;
    SimWorld::instance().changed.notify_all();
    return S_OK;
}

HRESULT SimInput::GetAvailableAudioSampleFrameCount(std::uint32_t* availableSampleFrameCount) {
    SimCallLog::instance().enter("IDeckLinkInput::GetAvailableAudioSampleFrameCount", cardText());
    if (availableSampleFrameCount == nullptr) {
        return E_POINTER;
    }
    *availableSampleFrameCount = 0;
    return S_OK;
}

HRESULT SimInput::StartStreams() {
    SimCallLog::instance().enter("IDeckLinkInput::StartStreams", cardText());
    auto& world = SimWorld::instance();
    Lock lock = worldLock();
    SimStreamState& state = *state_;
    if (!state.attached() || state.stopRequested) {
        return E_FAIL;
    }
    if (!state.videoEnabled && !state.audioEnabled) {
        return E_ACCESSDENIED;
    }
    if (state.running && !state.paused) {
        return E_ACCESSDENIED;
    }
    state.running = true;
    state.paused = false;
    state.streamStart = world.now();
    state.nextIndex = 0;
    simStartStreamThread(state_);
    world.changed.notify_all();
    return S_OK;
}

HRESULT SimInput::StopStreams() {
    SimCallLog::instance().enter("IDeckLinkInput::StopStreams", cardText());
    Lock lock = worldLock();
    if (!state_->running) {
        return S_OK;
    }
    simHaltStream(lock, *state_);
    return S_OK;
}

HRESULT SimInput::PauseStreams() {
    SimCallLog::instance().enter("IDeckLinkInput::PauseStreams", cardText());
    Lock lock = worldLock();
    if (!state_->running) {
        return E_ACCESSDENIED;
    }
    state_->paused = true;
    waitOutsideCallback(lock, *state_);
    return S_OK;
}

HRESULT SimInput::FlushStreams() {
    SimCallLog::instance().enter("IDeckLinkInput::FlushStreams", cardText());
    return S_OK; // nothing is ever queued
}

HRESULT SimInput::SetCallback(IDeckLinkInputCallback* callback) {
    SimCallLog::instance().enter("IDeckLinkInput::SetCallback", cardText() + (callback != nullptr ? " callback" : " null"));
    com_ptr<IDeckLinkInputCallback> previous;
    Lock lock = worldLock();
    previous = std::exchange(state_->inputCallback, com_ptr<IDeckLinkInputCallback>::retain(callback));
    state_->legacyInputCallback.reset();
    if (callback == nullptr) {
        waitOutsideCallback(lock, *state_); // no callback runs once the removal returns
    }
    lock.unlock();
    return S_OK;
}

HRESULT SimInput::SetCallback(IDeckLinkInputCallback_v14_2_1* callback) {
    SimCallLog::instance().enter("IDeckLinkInput_v14_2_1::SetCallback",
                                 cardText() + (callback != nullptr ? " callback" : " null"));
    com_ptr<IDeckLinkInputCallback_v14_2_1> previous;
    Lock lock = worldLock();
    previous = std::exchange(state_->legacyInputCallback, com_ptr<IDeckLinkInputCallback_v14_2_1>::retain(callback));
    state_->inputCallback.reset();
    if (callback == nullptr) {
        waitOutsideCallback(lock, *state_);
    }
    lock.unlock();
    return S_OK;
}

HRESULT SimInput::GetHardwareReferenceClock(BMDTimeScale timeScale, BMDTimeValue* hardwareTime,
                                            BMDTimeValue* timeInFrame, BMDTimeValue* ticksPerFrame) {
    SimCallLog::instance().enter("IDeckLinkInput::GetHardwareReferenceClock", cardText());
    const SimModeInfo mode = [&] {
        Lock lock = worldLock();
        return state_->inputModeInfo();
    }();
    return hardwareClock(mode, timeScale, hardwareTime, timeInFrame, ticksPerFrame);
}

// Output.

SimOutput::SimOutput(std::shared_ptr<SimCard> card, std::uint64_t plugGeneration)
    : state_(std::make_shared<SimStreamState>()) {
    state_->card = std::move(card);
    state_->plugGeneration = plugGeneration;
    state_->output = true;
}

SimOutput::~SimOutput() { simRetireStream(state_); }

std::string SimOutput::cardText() const { return "card=" + std::to_string(state_->card->index); }

HRESULT SimOutput::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    const bool legacy = speaksLegacy();
    if (iid == IID_IUnknown) {
        return answer(static_cast<IDeckLinkOutput*>(this), object);
    }
    if (!legacy && iid == IID_IDeckLinkOutput) {
        return answer(static_cast<IDeckLinkOutput*>(this), object);
    }
    if (legacy && iid == IID_IDeckLinkOutput_v14_2_1) {
        return answer(static_cast<IDeckLinkOutput_v14_2_1*>(this), object);
    }
    return E_NOINTERFACE;
}

HRESULT SimOutput::DoesSupportVideoMode(BMDVideoConnection connection, BMDDisplayMode requestedMode,
                                        BMDPixelFormat requestedPixelFormat, BMDVideoOutputConversionMode,
                                        BMDSupportedVideoModeFlags, BMDDisplayMode* actualMode, bool* supported) {
    SimCallLog::instance().enter("IDeckLinkOutput::DoesSupportVideoMode", cardText() + " mode=" + simFourCC(requestedMode) +
                                                                              " format=" + simFourCC(requestedPixelFormat));
    Lock lock = worldLock();
    return doesSupport(state_->card->settings.videoOutputConnections, connection, requestedMode, requestedPixelFormat,
                       actualMode, supported);
}

HRESULT SimOutput::GetDisplayMode(BMDDisplayMode mode, IDeckLinkDisplayMode** result) {
    SimCallLog::instance().enter("IDeckLinkOutput::GetDisplayMode", cardText() + " mode=" + simFourCC(mode));
    return displayMode(mode, result);
}

HRESULT SimOutput::GetDisplayModeIterator(IDeckLinkDisplayModeIterator** iterator) {
    SimCallLog::instance().enter("IDeckLinkOutput::GetDisplayModeIterator", cardText());
    return displayModeIterator(iterator);
}

HRESULT SimOutput::SetScreenPreviewCallback(IDeckLinkScreenPreviewCallback* callback) {
    SimCallLog::instance().enter("IDeckLinkOutput::SetScreenPreviewCallback", cardText());
    return callback == nullptr ? S_OK : E_NOTIMPL;
}

HRESULT SimOutput::EnableVideoOutput(BMDDisplayMode mode, BMDVideoOutputFlags flags) {
    SimCallLog::instance().enter("IDeckLinkOutput::EnableVideoOutput",
                                 cardText() + " mode=" + simFourCC(mode) + " flags=" + simHex(flags));
    Lock lock = worldLock();
    if (!state_->attached()) {
        return E_FAIL;
    }
    if (!simFindDisplayMode(mode)) {
        return E_INVALIDARG;
    }
    if (state_->outputEnabled && state_->running) {
        return E_ACCESSDENIED;
    }
    state_->outputEnabled = true;
    state_->outputMode = mode;
    return S_OK;
}

HRESULT SimOutput::DisableVideoOutput() {
    SimCallLog::instance().enter("IDeckLinkOutput::DisableVideoOutput", cardText());
    Lock lock = worldLock();
    state_->outputEnabled = false;
    return S_OK;
}

HRESULT SimOutput::createFrame(std::int32_t width, std::int32_t height, std::int32_t rowBytes, BMDPixelFormat pixelFormat,
                               BMDFrameFlags flags, com_ptr<SimVideoFrame>& frame) {
    const long minimumRowBytes = simRowBytes(pixelFormat, width);
    if (width <= 0 || height <= 0 || minimumRowBytes == 0 || rowBytes < minimumRowBytes || height > 8192 ||
        rowBytes > 0x8000000) {
        return E_INVALIDARG;
    }
    SimFrameContent content;
    {
        Lock lock = worldLock();
        if (!state_->attached()) {
            return E_FAIL;
        }
        content.set = SimWorld::instance().interfaceSet;
    }
    content.width = width;
    content.height = height;
    content.rowBytes = rowBytes;
    content.pixelFormat = pixelFormat;
    content.flags = flags;
    content.pixels.assign(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height), 0);
    frame = make_com_ptr<SimVideoFrame>(std::move(content), true);
    return frame ? S_OK : E_OUTOFMEMORY;
}

HRESULT SimOutput::CreateVideoFrame(std::int32_t width, std::int32_t height, std::int32_t rowBytes,
                                    BMDPixelFormat pixelFormat, BMDFrameFlags flags, IDeckLinkMutableVideoFrame** frame) {
    SimCallLog::instance().enter("IDeckLinkOutput::CreateVideoFrame", cardText() + " format=" + simFourCC(pixelFormat));
    if (frame == nullptr) {
        return E_POINTER;
    }
    *frame = nullptr;
    com_ptr<SimVideoFrame> made;
    const HRESULT result = createFrame(width, height, rowBytes, pixelFormat, flags, made);
    *frame = made.detach();
    return result;
}

HRESULT SimOutput::CreateVideoFrame(std::int32_t width, std::int32_t height, std::int32_t rowBytes,
                                    BMDPixelFormat pixelFormat, BMDFrameFlags flags,
                                    IDeckLinkMutableVideoFrame_v14_2_1** frame) {
    SimCallLog::instance().enter("IDeckLinkOutput_v14_2_1::CreateVideoFrame", cardText() + " format=" + simFourCC(pixelFormat));
    if (frame == nullptr) {
        return E_POINTER;
    }
    *frame = nullptr;
    com_ptr<SimVideoFrame> made;
    const HRESULT result = createFrame(width, height, rowBytes, pixelFormat, flags, made);
    *frame = made.detach();
    return result;
}

HRESULT SimOutput::CreateVideoFrameWithBuffer(std::int32_t, std::int32_t, std::int32_t, BMDPixelFormat, BMDFrameFlags,
                                              IDeckLinkVideoBuffer*, IDeckLinkMutableVideoFrame** frame) {
    SimCallLog::instance().enter("IDeckLinkOutput::CreateVideoFrameWithBuffer", cardText());
    if (frame != nullptr) {
        *frame = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT SimOutput::RowBytesForPixelFormat(BMDPixelFormat pixelFormat, std::int32_t width, std::int32_t* rowBytes) {
    SimCallLog::instance().enter("IDeckLinkOutput::RowBytesForPixelFormat", cardText() + " format=" + simFourCC(pixelFormat));
    if (rowBytes == nullptr) {
        return E_POINTER;
    }
    *rowBytes = width > 0 ? static_cast<std::int32_t>(simRowBytes(pixelFormat, width)) : 0;
    return *rowBytes > 0 ? S_OK : E_INVALIDARG;
}

HRESULT SimOutput::CreateAncillaryData(BMDPixelFormat, IDeckLinkVideoFrameAncillary** buffer) {
    SimCallLog::instance().enter("IDeckLinkOutput::CreateAncillaryData", cardText());
    if (buffer != nullptr) {
        *buffer = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT SimOutput::DisplayVideoFrameSync(IDeckLinkVideoFrame* frame) {
    SimCallLog::instance().enter("IDeckLinkOutput::DisplayVideoFrameSync", cardText());
    Lock lock = worldLock();
    return frame == nullptr ? E_POINTER : !state_->attached() ? E_FAIL : state_->outputEnabled ? S_OK : E_ACCESSDENIED;
}

HRESULT SimOutput::DisplayVideoFrameSync(IDeckLinkVideoFrame_v14_2_1* frame) {
    SimCallLog::instance().enter("IDeckLinkOutput_v14_2_1::DisplayVideoFrameSync", cardText());
    Lock lock = worldLock();
    return frame == nullptr ? E_POINTER : !state_->attached() ? E_FAIL : state_->outputEnabled ? S_OK : E_ACCESSDENIED;
}

HRESULT SimOutput::schedule(IUnknown* frame, void* applicationPointer, BMDTimeValue displayTime,
                            BMDTimeValue displayDuration, BMDTimeScale timeScale) {
    if (frame == nullptr) {
        return E_POINTER;
    }
    if (timeScale <= 0 || displayDuration <= 0) {
        return E_INVALIDARG;
    }
    Lock lock = worldLock();
    if (!state_->attached()) {
        return E_FAIL;
    }
    if (!state_->outputEnabled) {
        return E_ACCESSDENIED;
    }
    SimScheduledFrame entry;
    entry.frame = com_ptr<IUnknown>::retain(frame);
    entry.applicationPointer = applicationPointer;
    entry.dueNanoseconds = static_cast<std::int64_t>(static_cast<SimInt128>(displayTime + displayDuration) *
                                                     1'000'000'000 / timeScale);
    state_->scheduled.push_back(std::move(entry));
    SimWorld::instance().changed.notify_all();
    return S_OK;
}

HRESULT SimOutput::ScheduleVideoFrame(IDeckLinkVideoFrame* frame, BMDTimeValue displayTime, BMDTimeValue displayDuration,
                                      BMDTimeScale timeScale) {
    SimCallLog::instance().enter("IDeckLinkOutput::ScheduleVideoFrame", cardText() + " time=" + std::to_string(displayTime));
    return schedule(frame, frame, displayTime, displayDuration, timeScale);
}

HRESULT SimOutput::ScheduleVideoFrame(IDeckLinkVideoFrame_v14_2_1* frame, BMDTimeValue displayTime,
                                      BMDTimeValue displayDuration, BMDTimeScale timeScale) {
    SimCallLog::instance().enter("IDeckLinkOutput_v14_2_1::ScheduleVideoFrame",
                                 cardText() + " time=" + std::to_string(displayTime));
    return schedule(frame, frame, displayTime, displayDuration, timeScale);
}

HRESULT SimOutput::SetScheduledFrameCompletionCallback(IDeckLinkVideoOutputCallback* callback) {
    SimCallLog::instance().enter("IDeckLinkOutput::SetScheduledFrameCompletionCallback",
                                 cardText() + (callback != nullptr ? " callback" : " null"));
    com_ptr<IDeckLinkVideoOutputCallback> previous;
    Lock lock = worldLock();
    previous = std::exchange(state_->outputCallback, com_ptr<IDeckLinkVideoOutputCallback>::retain(callback));
    state_->legacyOutputCallback.reset();
    if (callback == nullptr) {
        waitOutsideCallback(lock, *state_);
    }
    lock.unlock();
    return S_OK;
}

HRESULT SimOutput::SetScheduledFrameCompletionCallback(IDeckLinkVideoOutputCallback_v14_2_1* callback) {
    SimCallLog::instance().enter("IDeckLinkOutput_v14_2_1::SetScheduledFrameCompletionCallback",
                                 cardText() + (callback != nullptr ? " callback" : " null"));
    com_ptr<IDeckLinkVideoOutputCallback_v14_2_1> previous;
    Lock lock = worldLock();
    previous = std::exchange(state_->legacyOutputCallback, com_ptr<IDeckLinkVideoOutputCallback_v14_2_1>::retain(callback));
    state_->outputCallback.reset();
    if (callback == nullptr) {
        waitOutsideCallback(lock, *state_);
    }
    lock.unlock();
    return S_OK;
}

HRESULT SimOutput::GetBufferedVideoFrameCount(std::uint32_t* bufferedFrameCount) {
    SimCallLog::instance().enter("IDeckLinkOutput::GetBufferedVideoFrameCount", cardText());
    if (bufferedFrameCount == nullptr) {
        return E_POINTER;
    }
    Lock lock = worldLock();
    *bufferedFrameCount = static_cast<std::uint32_t>(state_->scheduled.size());
    return S_OK;
}

HRESULT SimOutput::EnableAudioOutput(BMDAudioSampleRate sampleRate, BMDAudioSampleType sampleType,
                                     std::uint32_t channelCount, BMDAudioOutputStreamType) {
    SimCallLog::instance().enter("IDeckLinkOutput::EnableAudioOutput", cardText() + " type=" + std::to_string(sampleType) +
                                                                           " channels=" + std::to_string(channelCount));
    Lock lock = worldLock();
    if (!state_->attached()) {
        return E_FAIL;
    }
    if (!validAudio(*state_->card, sampleRate, sampleType, channelCount)) {
        return E_INVALIDARG;
    }
    audioEnabled_ = true;
    audioChannels_ = channelCount;
    return S_OK;
}

HRESULT SimOutput::DisableAudioOutput() {
    SimCallLog::instance().enter("IDeckLinkOutput::DisableAudioOutput", cardText());
    Lock lock = worldLock();
    audioEnabled_ = false;
    return S_OK;
}

HRESULT SimOutput::WriteAudioSamplesSync(void* buffer, std::uint32_t sampleFrameCount, std::uint32_t* sampleFramesWritten) {
    SimCallLog::instance().enter("IDeckLinkOutput::WriteAudioSamplesSync", cardText() + " frames=" + std::to_string(sampleFrameCount));
    return writeAudio(buffer, sampleFrameCount, sampleFramesWritten);
}

HRESULT SimOutput::writeAudio(void* buffer, std::uint32_t sampleFrameCount, std::uint32_t* sampleFramesWritten) {
    if (buffer == nullptr || sampleFramesWritten == nullptr) {
        return E_POINTER;
    }
    Lock lock = worldLock();
    if (!audioEnabled_) {
        *sampleFramesWritten = 0;
        return E_ACCESSDENIED;
    }
    audioSamplesWritten_ += sampleFrameCount;
    *sampleFramesWritten = sampleFrameCount;
    return S_OK;
}

HRESULT SimOutput::BeginAudioPreroll() {
    SimCallLog::instance().enter("IDeckLinkOutput::BeginAudioPreroll", cardText());
    return S_OK;
}

HRESULT SimOutput::EndAudioPreroll() {
    SimCallLog::instance().enter("IDeckLinkOutput::EndAudioPreroll", cardText());
    return S_OK;
}

HRESULT SimOutput::ScheduleAudioSamples(void* buffer, std::uint32_t sampleFrameCount, BMDTimeValue, BMDTimeScale,
                                        std::uint32_t* sampleFramesWritten) {
    SimCallLog::instance().enter("IDeckLinkOutput::ScheduleAudioSamples", cardText() + " frames=" + std::to_string(sampleFrameCount));
    return writeAudio(buffer, sampleFrameCount, sampleFramesWritten);
}

HRESULT SimOutput::GetBufferedAudioSampleFrameCount(std::uint32_t* bufferedSampleFrameCount) {
    SimCallLog::instance().enter("IDeckLinkOutput::GetBufferedAudioSampleFrameCount", cardText());
    if (bufferedSampleFrameCount == nullptr) {
        return E_POINTER;
    }
    *bufferedSampleFrameCount = 0; // written samples play out at once
    return S_OK;
}

HRESULT SimOutput::FlushBufferedAudioSamples() {
    SimCallLog::instance().enter("IDeckLinkOutput::FlushBufferedAudioSamples", cardText());
    return S_OK;
}

HRESULT SimOutput::SetAudioCallback(IDeckLinkAudioOutputCallback* callback) {
    SimCallLog::instance().enter("IDeckLinkOutput::SetAudioCallback", cardText() + (callback != nullptr ? " callback" : " null"));
    return S_OK; // the simulator never asks for samples; callers write them
}

HRESULT SimOutput::StartScheduledPlayback(BMDTimeValue playbackStartTime, BMDTimeScale timeScale, double) {
    SimCallLog::instance().enter("IDeckLinkOutput::StartScheduledPlayback", cardText() + " start=" + std::to_string(playbackStartTime));
    if (timeScale <= 0) {
        return E_INVALIDARG;
    }
    auto& world = SimWorld::instance();
    Lock lock = worldLock();
    if (!state_->attached() || state_->stopRequested) {
        return E_FAIL;
    }
    if (!state_->outputEnabled || state_->running) {
        return E_ACCESSDENIED;
    }
    state_->running = true;
    state_->playbackStopPending = false;
    state_->playbackOrigin =
        world.now() - static_cast<std::int64_t>(static_cast<SimInt128>(playbackStartTime) * 1'000'000'000 / timeScale);
    simStartStreamThread(state_);
    world.changed.notify_all();
    return S_OK;
}

HRESULT SimOutput::StopScheduledPlayback(BMDTimeValue, BMDTimeValue* actualStopTime, BMDTimeScale timeScale) {
    SimCallLog::instance().enter("IDeckLinkOutput::StopScheduledPlayback", cardText());
    auto& world = SimWorld::instance();
    Lock lock = worldLock();
    if (actualStopTime != nullptr) {
        *actualStopTime = timeScale > 0 ? scaled(world.now() - state_->playbackOrigin, timeScale) : 0;
    }
    if (!state_->running) {
        return S_OK;
    }
    // Remaining frames complete as flushed, then playback reports that it stopped.
    state_->playbackStopPending = true;
    world.changed.notify_all();
    return S_OK;
}

HRESULT SimOutput::IsScheduledPlaybackRunning(bool* active) {
    SimCallLog::instance().enter("IDeckLinkOutput::IsScheduledPlaybackRunning", cardText());
    if (active == nullptr) {
        return E_POINTER;
    }
    Lock lock = worldLock();
    *active = state_->running;
    return S_OK;
}

HRESULT SimOutput::GetScheduledStreamTime(BMDTimeScale desiredTimeScale, BMDTimeValue* streamTime, double* playbackSpeed) {
    SimCallLog::instance().enter("IDeckLinkOutput::GetScheduledStreamTime", cardText());
    if (streamTime == nullptr || playbackSpeed == nullptr) {
        return E_POINTER;
    }
    if (desiredTimeScale <= 0) {
        return E_INVALIDARG;
    }
    Lock lock = worldLock();
    *streamTime = state_->running ? scaled(SimWorld::instance().now() - state_->playbackOrigin, desiredTimeScale) : 0;
    *playbackSpeed = state_->running ? 1.0 : 0.0;
    return S_OK;
}

HRESULT SimOutput::GetReferenceStatus(BMDReferenceStatus* referenceStatus) {
    SimCallLog::instance().enter("IDeckLinkOutput::GetReferenceStatus", cardText());
    if (referenceStatus == nullptr) {
        return E_POINTER;
    }
    Lock lock = worldLock();
    const auto& settings = state_->card->settings;
    *referenceStatus = !settings.hasReferenceInput ? bmdReferenceNotSupportedByHardware
                       : settings.referenceLocked  ? bmdReferenceLocked
                                                   : bmdReferenceUnlocked;
    return S_OK;
}

HRESULT SimOutput::GetHardwareReferenceClock(BMDTimeScale timeScale, BMDTimeValue* hardwareTime, BMDTimeValue* timeInFrame,
                                             BMDTimeValue* ticksPerFrame) {
    SimCallLog::instance().enter("IDeckLinkOutput::GetHardwareReferenceClock", cardText());
    const SimModeInfo mode = [&] {
        Lock lock = worldLock();
        return *simFindDisplayMode(state_->outputEnabled ? state_->outputMode : state_->card->settings.signalMode);
    }();
    return hardwareClock(mode, timeScale, hardwareTime, timeInFrame, ticksPerFrame);
}

HRESULT SimOutput::GetFrameCompletionReferenceTimestamp(IDeckLinkVideoFrame* frame, BMDTimeScale timeScale,
                                                        BMDTimeValue* frameCompletionTimestamp) {
    SimCallLog::instance().enter("IDeckLinkOutput::GetFrameCompletionReferenceTimestamp", cardText());
    if (frame == nullptr || frameCompletionTimestamp == nullptr) {
        return E_POINTER;
    }
    if (timeScale <= 0) {
        return E_INVALIDARG;
    }
    *frameCompletionTimestamp = scaled(SimWorld::instance().now(), timeScale);
    return S_OK;
}

HRESULT SimOutput::GetFrameCompletionReferenceTimestamp(IDeckLinkVideoFrame_v14_2_1* frame, BMDTimeScale timeScale,
                                                        BMDTimeValue* frameCompletionTimestamp) {
    SimCallLog::instance().enter("IDeckLinkOutput_v14_2_1::GetFrameCompletionReferenceTimestamp", cardText());
    if (frame == nullptr || frameCompletionTimestamp == nullptr) {
        return E_POINTER;
    }
    if (timeScale <= 0) {
        return E_INVALIDARG;
    }
    *frameCompletionTimestamp = scaled(SimWorld::instance().now(), timeScale);
    return S_OK;
}
