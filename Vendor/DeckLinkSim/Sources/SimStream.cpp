#include "SimStream.h"

#include "SimCallLog.h"
#include "SimFrames.h"
#include "SimPatterns.h"

#include <cstdio>
#include <exception>

namespace {

std::int64_t inputDue(const SimStreamState& state) {
    return state.streamStart + state.inputModeInfo().nanosecondsAtFrame(static_cast<std::int64_t>(state.nextIndex) + 1);
}

bool inputHasWork(const SimStreamState& state) {
    return state.running && !state.paused && (state.videoEnabled || state.audioEnabled);
}

// Builds the frame of the next tick (mutex held). Null when video is off or the card sends audio only.
com_ptr<SimVideoFrame> makeInputFrame(SimWorld& world, SimStreamState& state, std::uint64_t picture) {
    SimCard& card = *state.card;
    const SimCardScenario& settings = card.settings;
    if (!state.videoEnabled || settings.audioOnly) {
        return nullptr;
    }
    const SimModeInfo mode = *simFindDisplayMode(state.mode);
    // A signal in another mode than the enabled one reaches the application as no signal.
    const bool signal = settings.signalPresent && settings.signalMode == state.mode;
    SimFrameContent content;
    content.set = world.interfaceSet;
    content.width = mode.width;
    content.height = mode.height;
    content.pixelFormat = state.pixelFormat;
    content.rowBytes = simRowBytes(state.pixelFormat, mode.width);
    content.pixels = simDrawPicture(state.pixelFormat, mode.width, mode.height, content.rowBytes, picture,
                                    card.index, !signal);
    content.flags = signal ? 0 : bmdFrameHasNoInputSource;
    content.frameDuration = mode.frameDuration;
    content.timeScale = mode.timeScale;
    content.streamTime = static_cast<BMDTimeValue>(state.nextIndex) * mode.frameDuration;
    content.hardwareNanoseconds = world.now();
    if (signal) {
        const bool hdr = settings.transfer == "pq" || settings.transfer == "hlg";
        if (hdr && settings.hdrMetadata) {
            content.flags |= bmdFrameContainsHDRMetadata;
        }
        const auto start = simTimecodeFrames(settings.timecodeStart, mode, settings.dropFrame).value_or(0);
        for (const BMDTimecodeFormat format : settings.timecodeFormats) {
            content.timecodes[format] = simTimecodeAt(start, picture, mode, settings.dropFrame, settings.cameraRecording);
        }
        if (settings.vpid) {
            auto vpid = std::make_shared<SimPacketData>();
            vpid->did = 0x41;
            vpid->sdid = 0x01;
            vpid->line = 10;
            vpid->dataSpace = bmdAncillaryDataSpaceHANC;
            vpid->bytes = simVPIDBytes(mode, settings.colorimetry, settings.transfer);
            content.packets.push_back(std::move(vpid));
        }
        // The camera's record flag: DID 0x52 ('R'), SDID 0x4D ('M'), byte 0 bit 0 = recording.
        auto recordFlag = std::make_shared<SimPacketData>();
        recordFlag->did = 0x52;
        recordFlag->sdid = 0x4D;
        recordFlag->line = 9;
        recordFlag->bytes = {static_cast<std::uint8_t>(settings.cameraRecording ? 1 : 0)};
        content.packets.push_back(std::move(recordFlag));
        content.metadataExtensions = settings.colorspaceMetadata || settings.hdrMetadata;
        if (settings.colorspaceMetadata) {
            content.colorspace = settings.colorimetry == "rec2020"  ? bmdColorspaceRec2020
                                 : settings.colorimetry == "rec601" ? bmdColorspaceRec601
                                                                    : bmdColorspaceRec709;
        }
        if (settings.hdrMetadata) {
            content.eotf = settings.transfer == "pq" ? 2 : settings.transfer == "hlg" ? 3 : 0;
        }
    }
    return make_com_ptr<SimVideoFrame>(std::move(content), false);
}

com_ptr<SimAudioPacket> makeAudioPacket(SimStreamState& state) {
    if (!state.audioEnabled) {
        return nullptr;
    }
    const SimModeInfo mode = state.inputModeInfo();
    const std::int64_t first = simAudioSampleAtFrame(mode, state.nextIndex);
    const std::uint32_t count = simAudioSamplesForFrame(mode, state.nextIndex);
    return make_com_ptr<SimAudioPacket>(simTone(first, count, state.channels, state.sampleType), static_cast<long>(count),
                                        first, state.card->settings.invalidPacketTimes);
}

void deliverInputTick(SimWorld& world, std::unique_lock<std::mutex>& lock, SimStreamState& state) {
    SimCard& card = *state.card;
    const auto inputCallback = state.inputCallback;
    const auto legacyCallback = state.legacyInputCallback;
    const std::string cardText = "card=" + std::to_string(card.index);

    if (card.settings.formatChangeAtFrame >= 0 &&
        card.framesDelivered >= static_cast<std::uint64_t>(card.settings.formatChangeAtFrame)) {
        card.settings.formatChangeAtFrame = -1;
        card.pendingFormatChange = SimPendingFormatChange{card.settings.formatChangeMode, card.settings.formatChangeFlags};
    }
    if (card.pendingFormatChange) {
        const SimPendingFormatChange change = *card.pendingFormatChange;
        card.pendingFormatChange.reset();
        if (change.mode != 0) {
            card.settings.signalMode = change.mode;
        }
        card.settings.signalFlags = change.flags;
        if ((state.inputFlags & bmdVideoInputEnableFormatDetection) != 0 || change.mode == 0) {
            com_ptr<IDeckLinkDisplayMode> mode;
            if (change.mode != 0) {
                mode = make_com_ptr<SimDisplayMode>(*simFindDisplayMode(change.mode));
            }
            BMDVideoInputFormatChangedEvents events = bmdVideoInputDisplayModeChanged;
            if ((change.flags & bmdDetectedVideoInputRGB444) != 0) {
                events |= bmdVideoInputColorspaceChanged;
            }
            state.delivering = true;
            lock.unlock();
            SimCallLog::instance().callback("IDeckLinkInputCallback::VideoInputFormatChanged",
                                            cardText + " mode=" + (mode ? simFourCC(change.mode) : "null") +
                                                " flags=" + simHex(change.flags));
            if (inputCallback) {
                inputCallback->VideoInputFormatChanged(events, mode.get(), change.flags);
            } else if (legacyCallback) {
                legacyCallback->VideoInputFormatChanged(events, mode.get(), change.flags);
            }
            lock.lock();
            state.delivering = false;
            world.changed.notify_all();
            return; // the tick is delivered on the next pass, under whatever the callback set up
        }
    }

    const std::uint64_t picture = card.pictureCounter++;
    auto frame = makeInputFrame(world, state, picture);
    auto audio = makeAudioPacket(state);
    state.delivering = true;
    lock.unlock();
    SimCallLog::instance().callback("IDeckLinkInputCallback::VideoInputFrameArrived",
                                    cardText + " frame=" + (frame ? std::to_string(picture) : "null") +
                                        " audio=" + (audio ? std::to_string(audio->GetSampleFrameCount()) : "null"));
    if (inputCallback) {
        inputCallback->VideoInputFrameArrived(frame.get(), audio.get());
    } else if (legacyCallback) {
        legacyCallback->VideoInputFrameArrived(frame.get(), audio.get());
    }
    frame.reset();
    audio.reset();
    lock.lock();
    ++state.nextIndex;
    ++card.framesDelivered;
    if (card.settings.unplugAfterFrames >= 0 &&
        card.framesDelivered >= static_cast<std::uint64_t>(card.settings.unplugAfterFrames)) {
        // Still counted as delivering, so a clock advance returns only once the removal is posted.
        card.settings.unplugAfterFrames = -1;
        const auto index = card.index;
        lock.unlock();
        world.unplug(index);
        lock.lock();
    }
    state.delivering = false;
    world.changed.notify_all();
}

void deliverOutputTick(SimWorld& world, std::unique_lock<std::mutex>& lock, SimStreamState& state) {
    const auto callback = state.outputCallback;
    const auto legacyCallback = state.legacyOutputCallback;
    const std::string cardText = "card=" + std::to_string(state.card->index);
    if (!state.scheduled.empty() && (state.playbackStopPending ||
                                     state.playbackOrigin + state.scheduled.front().dueNanoseconds <= world.now())) {
        SimScheduledFrame done = std::move(state.scheduled.front());
        state.scheduled.pop_front();
        const BMDOutputFrameCompletionResult result =
            state.playbackStopPending ? bmdOutputFrameFlushed : bmdOutputFrameCompleted;
        state.delivering = true;
        lock.unlock();
        SimCallLog::instance().callback("IDeckLinkVideoOutputCallback::ScheduledFrameCompleted",
                                        cardText + " result=" + std::to_string(result));
        if (callback) {
            callback->ScheduledFrameCompleted(static_cast<IDeckLinkVideoFrame*>(done.applicationPointer), result);
        } else if (legacyCallback) {
            legacyCallback->ScheduledFrameCompleted(static_cast<IDeckLinkVideoFrame_v14_2_1*>(done.applicationPointer),
                                                    result);
        }
        done.frame.reset();
        lock.lock();
    } else if (state.playbackStopPending) {
        state.playbackStopPending = false;
        state.running = false;
        state.delivering = true;
        lock.unlock();
        SimCallLog::instance().callback("IDeckLinkVideoOutputCallback::ScheduledPlaybackHasStopped", cardText);
        if (callback) {
            callback->ScheduledPlaybackHasStopped();
        } else if (legacyCallback) {
            legacyCallback->ScheduledPlaybackHasStopped();
        }
        lock.lock();
    }
    state.delivering = false;
    world.changed.notify_all();
}

void streamLoop(std::shared_ptr<SimStreamState> state) {
    SimWorld& world = SimWorld::instance();
    std::unique_lock lock(world.mutex);
    while (!state->stopRequested) {
        const auto due = state->nextDue();
        if (!due) {
            world.changed.wait(lock);
            continue;
        }
        if (world.now() < *due) {
            world.waitUntil(lock, *due);
            continue;
        }
        try {
            if (state->output) {
                deliverOutputTick(world, lock, *state);
            } else {
                deliverInputTick(world, lock, *state);
            }
        } catch (const std::exception& error) {
            // An application callback threw: the runtime survives it, as the vendor's does.
            std::fprintf(stderr, "[DeckLinkSim] a stream callback threw: %s\n", error.what());
            if (!lock.owns_lock()) {
                lock.lock();
            }
            state->delivering = false;
            ++state->nextIndex; // the tick counts as delivered, so a throwing callback cannot spin
            world.changed.notify_all();
        }
    }
    world.streams.erase(state);
    world.changed.notify_all();
}

} // namespace

SimModeInfo SimStreamState::inputModeInfo() const {
    if (auto info = simFindDisplayMode(videoEnabled ? mode : card->settings.signalMode)) {
        return *info;
    }
    return *simFindDisplayMode(bmdModeHD1080p5994);
}

std::optional<std::int64_t> SimStreamState::nextDue() const {
    if (stopRequested) {
        return std::nullopt;
    }
    if (!output) {
        return inputHasWork(*this) ? std::optional(inputDue(*this)) : std::nullopt;
    }
    if (playbackStopPending) {
        return 0;
    }
    if (!running || scheduled.empty()) {
        return std::nullopt;
    }
    return playbackOrigin + scheduled.front().dueNanoseconds;
}

bool SimStreamState::settledAt(std::int64_t now) const {
    if (delivering) {
        return false;
    }
    const auto due = nextDue();
    return !due || *due > now;
}

void simStartStreamThread(const std::shared_ptr<SimStreamState>& state) {
    if (state->thread.joinable() || state->stopRequested) {
        return;
    }
    SimWorld::instance().streams.insert(state);
    state->thread = std::thread(streamLoop, state);
}

void simHaltStream(std::unique_lock<std::mutex>& lock, SimStreamState& state) {
    state.running = false;
    state.paused = false;
    SimWorld& world = SimWorld::instance();
    world.changed.notify_all();
    if (state.thread.joinable() && state.thread.get_id() == std::this_thread::get_id()) {
        return;
    }
    world.changed.wait(lock, [&] { return !state.delivering; });
}
