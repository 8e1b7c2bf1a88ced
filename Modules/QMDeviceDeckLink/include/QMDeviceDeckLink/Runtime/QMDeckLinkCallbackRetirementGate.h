#pragma once
// A gate in front of the callbacks the DeckLink runtime makes into the engine. Every callback call
// enters it through an Invocation; the owner retires it to stop callbacks and, where it must, drains
// it: waits until no callback of another thread is still inside. A thread that retires the gate from
// inside one of its own callbacks never waits for itself (each thread keeps a stack of the
// invocations it is inside).
//
// Ownership: the gate lives inside the object whose callbacks it guards. Threads: every member may be
// called from any thread; retireAndDrain blocks, so its caller must hold no lock a callback takes.
// A gate goes from open to retired once and never reopens.

#include <condition_variable>
#include <cstdint>
#include <mutex>

class QMDeckLinkCallbackRetirementGate {
public:
    // One callback call: enters the gate unless it is retired, and leaves it when destroyed. Lives on
    // the calling thread's stack, for the length of the call.
    class Invocation {
    public:
        explicit Invocation(QMDeckLinkCallbackRetirementGate& gate);
        ~Invocation();
        Invocation(const Invocation&) = delete;
        Invocation& operator=(const Invocation&) = delete;

        // False when the gate was retired: the call must do nothing.
        bool entered() const { return entered_; }

        // How many entered invocations of this gate the calling thread is inside.
        static std::uint32_t currentDepth(const QMDeckLinkCallbackRetirementGate& gate);

    private:
        QMDeckLinkCallbackRetirementGate& gate_;
        Invocation* previous_ = nullptr;
        bool entered_ = false;
    };

    // No new invocation enters; nothing waits.
    void retire();
    // Retires, and answers whether no invocation of another thread is inside.
    bool tryDrain();
    // Retires, and returns once every invocation except the calling thread's own has left.
    void retireAndDrain();

private:
    std::mutex mutex_;
    std::condition_variable left_;
    std::uint32_t active_ = 0;
    bool retired_ = false;
};
