#include "LatestPlateUpdateExecutorQueue.h"

#include <QMFoundation/LatestPlateUpdateExecutor.h>
#include <optional>
#include <vector>

namespace {

constexpr std::string_view kQueueName = QM_METADATA_KEY_PREFIX ".composite-plate-publication";

} // namespace

std::size_t LatestPlateUpdateExecutor::KeyHash::operator()(const Key& key) const noexcept {
    const auto channel = static_cast<std::uint64_t>(key.channel);
    return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(key.sourceID) * 2 + channel);
}

std::shared_ptr<LatestPlateUpdateExecutor> LatestPlateUpdateExecutor::create(int maximumConcurrentUpdates,
                                                                             Converter converter) {
    return std::make_shared<LatestPlateUpdateExecutor>(CreationKey{}, maximumConcurrentUpdates,
                                                       std::move(converter));
}

LatestPlateUpdateExecutor::LatestPlateUpdateExecutor(CreationKey, int maximumConcurrentUpdatesValue,
                                                     Converter converter)
    : queue_(std::make_unique<LatestPlateUpdateExecutorQueue>(
          std::string(kQueueName), QMQoSClass::utility,
          maximumConcurrentUpdatesValue < 2 ? 1 : maximumConcurrentUpdatesValue)),
      converter_(std::move(converter)) {}

LatestPlateUpdateExecutor::~LatestPlateUpdateExecutor() = default;

const std::string& LatestPlateUpdateExecutor::queueName() const {
    return queue_->name();
}

int LatestPlateUpdateExecutor::maxConcurrentOperationCount() const {
    return queue_->maxConcurrentOperationCount();
}

bool LatestPlateUpdateExecutor::submit(const Key& key, QMBitmapImageRef image, DeliverCallback deliver) {
    return submit(key, std::move(image), CancelCallback{}, std::move(deliver));
}

bool LatestPlateUpdateExecutor::submit(const Key& key, QMBitmapImageRef image, CancelCallback cancelled,
                                       DeliverCallback deliver) {
    std::optional<Request> replaced;
    bool newlyScheduled = false;
    {
        std::lock_guard lock(lock_);
        if (!scheduledKeys_.contains(key) && scheduledKeys_.size() >= maximumTrackedKeys) {
            return false;
        }
        const std::uint64_t generation = ++nextGeneration_;
        latestGenerations_.insert_or_assign(key, generation);
        Request request{generation, std::make_shared<const ImageBox>(ImageBox{std::move(image)}),
                        std::move(deliver), std::move(cancelled)};
        if (const auto found = pending_.find(key); found != pending_.end()) {
            replaced = std::move(found->second);
            found->second = std::move(request);
        } else {
            pending_.emplace(key, std::move(request));
        }
        newlyScheduled = scheduledKeys_.insert(key).second;
    }
    if (replaced && replaced->cancel) {
        replaced->cancel();
    }
    // A key that is already scheduled gets no second operation: its queued or running one picks the
    // new request up.
    if (newlyScheduled) {
        schedule(key);
    }
    return true;
}

void LatestPlateUpdateExecutor::schedule(const Key& key) {
    queue_->addOperation([self = shared_from_this(), key] { self->runConversionStep(key); });
}

void LatestPlateUpdateExecutor::runConversionStep(const Key& key) {
    Request request;
    {
        std::lock_guard lock(lock_);
        const auto found = pending_.find(key);
        if (found == pending_.end()) {
            // Withdrawn while the operation waited.
            scheduledKeys_.erase(key);
            return;
        }
        request = std::move(found->second);
        pending_.erase(found);
    }

    QMPixelBufferRef pixelBuffer;
    if (request.image->value) {
        pixelBuffer = converter_(request.image->value);
    }

    std::optional<std::uint64_t> latest;
    {
        std::lock_guard lock(lock_);
        if (const auto found = latestGenerations_.find(key); found != latestGenerations_.end()) {
            latest = found->second;
        }
    }
    // Delivered only when no newer update was accepted and the key was not retired meanwhile.
    if (latest == request.generation) {
        if (request.deliver) {
            request.deliver(std::move(pixelBuffer));
        }
    } else {
        pixelBuffer.reset();
        if (request.cancel) {
            request.cancel();
        }
    }

    bool again = false;
    {
        std::lock_guard lock(lock_);
        again = pending_.contains(key);
        if (!again) {
            scheduledKeys_.erase(key);
        }
    }
    if (again) {
        schedule(key);
    }
}

void LatestPlateUpdateExecutor::retire(const Key& key) {
    std::optional<Request> withdrawn;
    {
        std::lock_guard lock(lock_);
        latestGenerations_.erase(key);
        if (const auto found = pending_.find(key); found != pending_.end()) {
            withdrawn = std::move(found->second);
            pending_.erase(found);
        }
    }
    if (withdrawn && withdrawn->cancel) {
        withdrawn->cancel();
    }
}

void LatestPlateUpdateExecutor::retire(std::int64_t sourceID) {
    retire(Key(Channel::programOut, sourceID));
    retire(Key(Channel::recording, sourceID));
}

void LatestPlateUpdateExecutor::retireAll() {
    std::vector<CancelCallback> cancels;
    {
        std::lock_guard lock(lock_);
        latestGenerations_.clear();
        cancels.reserve(pending_.size());
        for (auto& [key, request] : pending_) {
            cancels.push_back(std::move(request.cancel));
        }
        pending_.clear();
    }
    for (const CancelCallback& cancel : cancels) {
        if (cancel) {
            cancel();
        }
    }
}

void LatestPlateUpdateExecutor::waitUntilAllOperationsAreFinished() const {
    queue_->waitUntilAllOperationsAreFinished();
}
