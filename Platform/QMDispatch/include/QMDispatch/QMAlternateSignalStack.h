#pragma once
// An alternate signal stack for the calling thread, so that a signal handler installed to run on it
// (the crash note's) can still run after this thread's own stack has overflowed.
//
// Every thread the engine starts makes one at the very start of its body and keeps it until the
// body ends. A thread that already has an alternate stack keeps that one and this object does
// nothing. The memory is mapped with an inaccessible page below it, so that a handler which
// outgrows it faults instead of writing into other memory.
//
// Ownership: the object owns the mapping; when destroyed it disables the stack (when it is still
// this thread's) and unmaps it. Threads: make and destroy it on the thread it is for; it must not
// be destroyed while a handler runs on that stack, which cannot happen at the end of a thread body.

#include <cstddef>

class QMAlternateSignalStack {
public:
    QMAlternateSignalStack();
    QMAlternateSignalStack(const QMAlternateSignalStack&) = delete;
    QMAlternateSignalStack& operator=(const QMAlternateSignalStack&) = delete;
    ~QMAlternateSignalStack();

    // Whether this object installed the thread's alternate stack (false when the thread already had
    // one, or when mapping or installing failed).
    bool installed() const { return stack_ != nullptr; }
    // The usable size of the stack this object installed; 0 when it installed none.
    std::size_t size() const { return installed() ? size_ : 0; }

    // The usable size given to each stack: ample for a handler that allocates nothing.
    static constexpr std::size_t kStackBytes = 65536;

private:
    void* mapping_ = nullptr;
    std::size_t mappingBytes_ = 0;
    void* stack_ = nullptr;
    std::size_t size_ = 0;
};
