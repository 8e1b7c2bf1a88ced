#pragma once
// The engine's way to hop 64-bit signals from its threads to the main thread: the newest integer
// of each burst reaches the receiver once, on the main thread. There is no equivalence test, so a
// value equal to the one delivered before is delivered again.
//
// Ownership: the object owns its delivery; a delivery already scheduled keeps running after the
// object is gone. Threads: publish() and invalidate() may be called from any thread; the receiver
// runs on the main thread.

#include <QMFoundation/LatestMainValueDelivery.h>
#include <cstdint>
#include <functional>
#include <memory>

class QMLatestMainInt64Delivery {
public:
    explicit QMLatestMainInt64Delivery(std::function<void(std::int64_t)> receiveOnMain);

    void publish(std::int64_t value) const;
    void invalidate() const;

private:
    std::shared_ptr<LatestMainValueDelivery<std::int64_t>> latest_;
};
