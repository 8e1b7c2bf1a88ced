#include <QMDeviceDeckLink/Runtime/QMDeckLinkCallbackRetirementGate.h>

namespace {

// The newest invocation the calling thread is inside (of any gate); each points at the one before.
thread_local QMDeckLinkCallbackRetirementGate::Invocation* newestInvocation = nullptr;

} // namespace

QMDeckLinkCallbackRetirementGate::Invocation::Invocation(QMDeckLinkCallbackRetirementGate& gate)
    : gate_(gate) {
    std::lock_guard lock(gate.mutex_);
    if (gate.retired_) {
        return;
    }
    ++gate.active_;
    previous_ = newestInvocation;
    newestInvocation = this;
    entered_ = true;
}

QMDeckLinkCallbackRetirementGate::Invocation::~Invocation() {
    if (!entered_) {
        return;
    }
    newestInvocation = previous_;
    {
        std::lock_guard lock(gate_.mutex_);
        if (gate_.active_ > 0) {
            --gate_.active_;
        }
    }
    gate_.left_.notify_all();
}

std::uint32_t
QMDeckLinkCallbackRetirementGate::Invocation::currentDepth(const QMDeckLinkCallbackRetirementGate& gate) {
    std::uint32_t depth = 0;
    for (const Invocation* invocation = newestInvocation; invocation != nullptr;
         invocation = invocation->previous_) {
        if (&invocation->gate_ == &gate) {
            ++depth;
        }
    }
    return depth;
}

void QMDeckLinkCallbackRetirementGate::retire() {
    std::lock_guard lock(mutex_);
    retired_ = true;
}

bool QMDeckLinkCallbackRetirementGate::tryDrain() {
    const std::uint32_t depth = Invocation::currentDepth(*this);
    std::lock_guard lock(mutex_);
    retired_ = true;
    return active_ <= depth;
}

void QMDeckLinkCallbackRetirementGate::retireAndDrain() {
    const std::uint32_t depth = Invocation::currentDepth(*this);
    std::unique_lock lock(mutex_);
    retired_ = true;
    left_.wait(lock, [&] { return active_ <= depth; });
}
