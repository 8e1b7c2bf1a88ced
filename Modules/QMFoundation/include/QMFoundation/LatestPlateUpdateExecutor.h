#pragma once
// Converts composite plate images into pixel buffers off the caller's thread, and delivers only the
// newest plate of each destination (a channel and a capture source). An update that is superseded
// by a newer one for the same key, or withdrawn by retire, ends in its cancel callback instead.
// Every accepted update ends in exactly one call of its deliver or its cancel callback.
//
// Ownership: the executor is shared. Its owner holds it, and every queued or running conversion
// holds it too, so pending work is never dropped silently; nothing stops its queue.
//
// Threads: every member may be called from any thread. The converter runs on the executor's queue,
// on up to the concurrency limit of threads at once. Callbacks run on the thread that decided the
// outcome: a cancel caused by submit runs on the submitting thread before submit returns, a cancel
// caused by retire or retireAll on the retiring thread, and a deliver, or a cancel decided after a
// conversion, on the queue. No lock of the executor is held while the converter or a callback runs,
// so callbacks may call back into the executor (but must not wait for it to finish).

#include <QMMedia/QMBitmapImage.h>
#include <QMMedia/QMPixelBuffer.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

class LatestPlateUpdateExecutorQueue;

class LatestPlateUpdateExecutor : public std::enable_shared_from_this<LatestPlateUpdateExecutor> {
    struct CreationKey {
        explicit CreationKey() = default;
    };

public:
    // The conversion concurrency the view model asks for.
    static constexpr int maximumConcurrentUpdates = 2;
    // The most keys that may have work queued or running at once.
    static constexpr std::size_t maximumTrackedKeys = 64;

    // The plate's destination.
    enum class Channel : std::int32_t {
        programOut = 0,
        recording = 1,
    };

    struct Key {
        Key(Channel channelValue, std::int64_t sourceIDValue)
            : channel(channelValue), sourceID(sourceIDValue) {}
        Channel channel;
        // The capture source the plate belongs to.
        std::int64_t sourceID;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };

    // A shared holder of an update's plate; a null value means the update carries no plate.
    struct ImageBox {
        QMBitmapImageRef value;
    };

    // Turns a plate image (never null) into a pixel buffer; null is not an error: the update is then
    // delivered without a buffer. It must not throw: report a failed conversion with null.
    using Converter = std::function<QMPixelBufferRef(const QMBitmapImageRef& image)>;
    using DeliverCallback = std::function<void(QMPixelBufferRef pixelBuffer)>;
    using CancelCallback = std::function<void()>;

    // Conversions run on a queue named after the metadata key prefix and
    // ".composite-plate-publication", at the utility quality of service, at most
    // maximumConcurrentUpdates at a time (1 when the limit is below 2).
    static std::shared_ptr<LatestPlateUpdateExecutor> create(int maximumConcurrentUpdates,
                                                             Converter converter);

    // Accepts the update as the newest of its key and returns true; a replaced pending update of
    // the key is cancelled on this thread before the call returns. Refuses (false, and calls
    // neither callback) when the key has no work yet and maximumTrackedKeys keys already have.
    // A null image delivers no pixel buffer, without calling the converter.
    bool submit(const Key& key, QMBitmapImageRef image, CancelCallback cancelled, DeliverCallback deliver);
    // The same with a cancel callback that does nothing.
    bool submit(const Key& key, QMBitmapImageRef image, DeliverCallback deliver);

    // Withdraws the key's pending update (cancelled here) and makes a running conversion of the key
    // end in its cancel. A key without work is left alone.
    void retire(const Key& key);
    // retire for the programOut key and then the recording key of the source.
    void retire(std::int64_t sourceID);
    // Withdraws every key; pending updates are cancelled here in no particular order.
    void retireAll();

    // Blocks until no conversion is queued or running. Never call it from a callback or the converter.
    void waitUntilAllOperationsAreFinished() const;

    const std::string& queueName() const;
    int maxConcurrentOperationCount() const;

    LatestPlateUpdateExecutor(CreationKey, int maximumConcurrentUpdates, Converter converter);
    ~LatestPlateUpdateExecutor();
    LatestPlateUpdateExecutor(const LatestPlateUpdateExecutor&) = delete;
    LatestPlateUpdateExecutor& operator=(const LatestPlateUpdateExecutor&) = delete;

private:
    struct Request {
        std::uint64_t generation = 0;
        std::shared_ptr<const ImageBox> image;
        DeliverCallback deliver;
        CancelCallback cancel;
    };

    void schedule(const Key& key);
    void runConversionStep(const Key& key);

    const std::unique_ptr<LatestPlateUpdateExecutorQueue> queue_;
    const Converter converter_;

    // Guards the four fields below; never held while the converter or a callback runs.
    std::mutex lock_;
    std::uint64_t nextGeneration_ = 0;
    std::unordered_map<Key, std::uint64_t, KeyHash> latestGenerations_;
    std::unordered_map<Key, Request, KeyHash> pending_;
    std::unordered_set<Key, KeyHash> scheduledKeys_;
};
