#include "QueueImpl.h"
#include "TimerThread.h"

#include <QMBase/QMNoDestructor.h>
#include <QMDispatch/QMDispatchQueue.h>
#include <QMDispatch/QMUptimeClock.h>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

using qm_dispatch_detail::QueueImpl;
using qm_dispatch_detail::QueueKind;

QMDispatchQueueAttributes QMDispatchQueueAttributesWithQoS(const QMDispatchQueueAttributes& base,
                                                           QMQoSClass qosClass,
                                                           std::int32_t relativePriority) {
    QMDispatchQueueAttributes attributes = base;
    attributes.qosClass = qosClass;
    attributes.relativePriority = relativePriority;
    return attributes;
}

QMDispatchQueue::QMDispatchQueue(std::shared_ptr<QueueImpl> impl) : impl_(std::move(impl)) {}

QMDispatchQueue QMDispatchQueue::makeSerial(std::string label, QMDispatchQueueAttributes attributes) {
    attributes.concurrent = false;
    return QMDispatchQueue(
        std::make_shared<QueueImpl>(QueueKind::serial, std::move(label), attributes, nullptr));
}

QMDispatchQueue QMDispatchQueue::makeSerial(std::string label, QMDispatchQueueAttributes attributes,
                                            const QMDispatchQueue& target) {
    attributes.concurrent = false;
    return QMDispatchQueue(
        std::make_shared<QueueImpl>(QueueKind::serial, std::move(label), attributes, target.impl_));
}

QMDispatchQueue QMDispatchQueue::global(QMQoSClass qosClass) {
    static auto makeGlobal = [](QMQoSClass cls, const char* label) {
        return std::make_shared<QueueImpl>(QueueKind::global, label, QMDispatchQueueAttributes{true, cls, 0},
                                           nullptr);
    };
    static QMNoDestructor<std::shared_ptr<QueueImpl>> background(
        makeGlobal(QMQoSClass::background, "global.background"));
    static QMNoDestructor<std::shared_ptr<QueueImpl>> utility(
        makeGlobal(QMQoSClass::utility, "global.utility"));
    static QMNoDestructor<std::shared_ptr<QueueImpl>> defaultQueue(
        makeGlobal(QMQoSClass::defaultClass, "global.default"));
    static QMNoDestructor<std::shared_ptr<QueueImpl>> userInitiated(
        makeGlobal(QMQoSClass::userInitiated, "global.user-initiated"));
    static QMNoDestructor<std::shared_ptr<QueueImpl>> userInteractive(
        makeGlobal(QMQoSClass::userInteractive, "global.user-interactive"));
    switch (qosClass) {
    case QMQoSClass::background:
        return QMDispatchQueue(*background);
    case QMQoSClass::utility:
        return QMDispatchQueue(*utility);
    case QMQoSClass::userInitiated:
        return QMDispatchQueue(*userInitiated);
    case QMQoSClass::userInteractive:
        return QMDispatchQueue(*userInteractive);
    case QMQoSClass::defaultClass:
    case QMQoSClass::unspecified:
        break;
    }
    return QMDispatchQueue(*defaultQueue);
}

QMDispatchQueue QMDispatchQueue::main() {
    return QMDispatchQueue(qm_dispatch_detail::mainQueueImpl());
}

void QMDispatchQueue::async(Block block) const {
    impl_->submit(std::move(block));
}

namespace {

// Whether a block submitted to the queue could only run after the caller returns: the queue, or a
// serial queue it runs inside, is the one running the caller (directly or through the caller's
// targets), or is the main queue and the caller holds the main thread.
bool waitsForCaller(const QueueImpl* queue) {
    for (const QueueImpl* inside = queue; inside != nullptr; inside = inside->target()) {
        switch (inside->kind()) {
        case QueueKind::global:
            // Concurrent: another worker takes the block.
            break;
        case QueueKind::main:
            if (QMDispatchIsMainThread()) {
                return true;
            }
            break;
        case QueueKind::serial:
            if (qm_dispatch_detail::isRunningOn(inside)) {
                return true;
            }
            break;
        }
    }
    return false;
}

} // namespace

void QMDispatchQueue::sync(const Block& block) const {
    if (waitsForCaller(impl_.get())) {
        std::fprintf(stderr, "QMDispatch: sync onto queue \"%s\" from itself would never return\n",
                     impl_->label().c_str());
        std::abort();
    }
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    impl_->submit([&] {
        block();
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    });
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return done; });
}

void QMDispatchQueue::asyncAfter(std::uint64_t deadlineUptimeNanoseconds, Block block) const {
    if (deadlineUptimeNanoseconds == kQMDispatchTimeForever) {
        return;
    }
    qm_dispatch_detail::TimerThread::shared().add(
        deadlineUptimeNanoseconds,
        [impl = impl_, block = std::move(block)]() mutable { impl->submit(std::move(block)); });
}

const std::string& QMDispatchQueue::label() const {
    return impl_->label();
}
QMDispatchQueueAttributes QMDispatchQueue::attributes() const {
    return impl_->attributes();
}
QMQoSClass QMDispatchQueue::qosClass() const {
    return impl_->attributes().qosClass;
}
std::int32_t QMDispatchQueue::relativePriority() const {
    return impl_->attributes().relativePriority;
}
bool QMDispatchQueue::isMain() const {
    return impl_->kind() == QueueKind::main;
}
bool QMDispatchQueue::isSerial() const {
    return impl_->kind() != QueueKind::global;
}
const void* QMDispatchQueue::identity() const {
    return impl_.get();
}

void QMDispatchQueue::setSpecific(const void* key, const void* value) const {
    impl_->setSpecific(key, value);
}
const void* QMDispatchQueue::getSpecific(const void* key) const {
    return impl_->getSpecific(key);
}

const void* QMDispatchQueue::currentSpecific(const void* key) {
    for (const QueueImpl* queue = qm_dispatch_detail::currentQueue(); queue != nullptr;
         queue = queue->target()) {
        if (const void* value = queue->getSpecific(key)) {
            return value;
        }
    }
    return nullptr;
}

bool QMDispatchQueue::isCurrent() const {
    return qm_dispatch_detail::isRunningOn(impl_.get());
}

void QMDispatchAssertNotOnQueue(const QMDispatchQueue& queue) {
    if (queue.isCurrent()) {
        std::fprintf(stderr, "QMDispatch: must not run on queue \"%s\"\n", queue.label().c_str());
        std::abort();
    }
}
