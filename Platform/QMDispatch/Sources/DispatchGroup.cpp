#include <QMDispatch/QMDispatchGroup.h>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace qm_dispatch_detail {

class GroupImpl {
public:
    std::mutex mutex;
    std::condition_variable zero;
    long count = 0;
    std::vector<std::pair<QMDispatchQueue, QMDispatchQueue::Block>> notifications;
};

} // namespace qm_dispatch_detail

QMDispatchGroup::QMDispatchGroup() : impl_(std::make_shared<qm_dispatch_detail::GroupImpl>()) {}

void QMDispatchGroup::enter() const {
    std::lock_guard lock(impl_->mutex);
    ++impl_->count;
}

void QMDispatchGroup::leave() const {
    std::vector<std::pair<QMDispatchQueue, QMDispatchQueue::Block>> ready;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->count == 0) {
            std::fputs("QMDispatch: group left more often than entered\n", stderr);
            std::abort();
        }
        if (--impl_->count > 0) {
            return;
        }
        ready.swap(impl_->notifications);
        impl_->zero.notify_all();
    }
    for (auto& [queue, block] : ready) {
        queue.async(std::move(block));
    }
}

void QMDispatchGroup::notify(const QMDispatchQueue& queue, QMDispatchQueue::Block block) const {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->count > 0) {
            impl_->notifications.emplace_back(queue, std::move(block));
            return;
        }
    }
    queue.async(std::move(block));
}

bool QMDispatchGroup::wait(std::optional<std::chrono::nanoseconds> timeout) const {
    std::unique_lock lock(impl_->mutex);
    auto isZero = [this] { return impl_->count == 0; };
    if (!timeout) {
        impl_->zero.wait(lock, isZero);
        return true;
    }
    return impl_->zero.wait_for(lock, *timeout, isZero);
}

void QMDispatchGroup::async(const QMDispatchQueue& queue, QMDispatchQueue::Block block) const {
    enter();
    queue.async([group = *this, block = std::move(block)] {
        block();
        group.leave();
    });
}

long QMDispatchGroup::outstanding() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->count;
}
