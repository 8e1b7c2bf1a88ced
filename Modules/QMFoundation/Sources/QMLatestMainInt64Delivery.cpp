#include <QMFoundation/QMLatestMainInt64Delivery.h>
#include <utility>

QMLatestMainInt64Delivery::QMLatestMainInt64Delivery(std::function<void(std::int64_t)> receiveOnMain)
    : latest_(LatestMainValueDelivery<std::int64_t>::makeOnMain(nullptr, std::move(receiveOnMain))) {}

void QMLatestMainInt64Delivery::publish(std::int64_t value) const {
    latest_->publish(value);
}

void QMLatestMainInt64Delivery::invalidate() const {
    latest_->invalidate();
}
