#pragma once
// The running state of one input or output and its stream thread. Shared by the interface object the
// application holds and by the thread, so either may end first. Guarded by the world mutex.

#include "SimDisplayModes.h"
#include "SimWorld.h"

#include <deque>

struct SimScheduledFrame {
    com_ptr<IUnknown> frame; // the object as the application passed it (current or 14.2.1 frame)
    void* applicationPointer = nullptr; // the pointer the completion hands back
    std::int64_t dueNanoseconds = 0;    // completion time from playback start
};

struct SimStreamState {
    std::shared_ptr<SimCard> card;
    std::uint64_t plugGeneration = 0; // the card's plug generation when the stream's object was made
    bool output = false;

    bool attached() const { return card->attached(plugGeneration); }

    bool stopRequested = false; // the thread ends
    bool running = false;
    bool paused = false;
    bool delivering = false; // the thread is inside an application callback
    std::thread thread;
    std::int64_t streamStart = 0; // world time at start
    std::uint64_t nextIndex = 0;  // frames delivered since start

    // Input.
    bool videoEnabled = false;
    BMDDisplayMode mode = 0;
    BMDPixelFormat pixelFormat = 0;
    BMDVideoInputFlags inputFlags = 0;
    bool audioEnabled = false;
    BMDAudioSampleType sampleType = bmdAudioSampleType16bitInteger;
    std::uint32_t channels = 0;
    com_ptr<IDeckLinkInputCallback> inputCallback;
    com_ptr<IDeckLinkInputCallback_v14_2_1> legacyInputCallback;

    // Output.
    bool outputEnabled = false;
    BMDDisplayMode outputMode = 0;
    std::deque<SimScheduledFrame> scheduled;
    std::int64_t playbackOrigin = 0; // world time of stream time 0
    com_ptr<IDeckLinkVideoOutputCallback> outputCallback;
    com_ptr<IDeckLinkVideoOutputCallback_v14_2_1> legacyOutputCallback;
    bool playbackStopPending = false; // ScheduledPlaybackHasStopped is owed

    // The world time the thread next has something to do, or nullopt when it waits for a change.
    std::optional<std::int64_t> nextDue() const;
    // Nothing due at or before now is left undone.
    bool settledAt(std::int64_t now) const;
    // The mode the input's frames follow (the enabled mode, else the signal's).
    SimModeInfo inputModeInfo() const;
};

// Starts the thread of a stream if it has none (mutex held).
void simStartStreamThread(const std::shared_ptr<SimStreamState>& state);
// Marks the stream stopped and waits until its thread leaves any callback, unless called from that
// thread (mutex held through lock).
void simHaltStream(std::unique_lock<std::mutex>& lock, SimStreamState& state);
