#pragma once
// The clock that makes an asset writer close its movie fragment at the fragment interval even
// while its inputs stall (the file writer otherwise closes a fragment only when a later sample
// comes). The default ticks on a dispatch timer source; tests give a timer they tick themselves.
//
// Ownership: the asset writer owns its timer. Threads: start() and stop() are called by the writer,
// one at a time; the tick may come on any thread, and one already running when stop() returns
// may still end (the writer's tick holds the writer only weakly).

#include <cstdint>
#include <functional>
#include <memory>

class QMAssetWriterFragmentTimer {
public:
    virtual ~QMAssetWriterFragmentTimer() = default;

    // Calls `tick` every `intervalNanoseconds` (above 0) until stop().
    virtual void start(std::uint64_t intervalNanoseconds, std::function<void()> tick) = 0;
    virtual void stop() = 0;

    // A timer on a repeating dispatch timer source of the utility class.
    static std::unique_ptr<QMAssetWriterFragmentTimer> makeDispatchTimer();
};
