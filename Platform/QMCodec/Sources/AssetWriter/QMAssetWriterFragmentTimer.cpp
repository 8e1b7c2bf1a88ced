#include <QMCodec/AssetWriter/QMAssetWriterFragmentTimer.h>
#include <QMDispatch/QMDispatchTimerSource.h>
#include <QMDispatch/QMUptimeClock.h>
#include <optional>

namespace {

class DispatchFragmentTimer final : public QMAssetWriterFragmentTimer {
public:
    ~DispatchFragmentTimer() override { stop(); }

    void start(std::uint64_t intervalNanoseconds, std::function<void()> tick) override {
        stop();
        source_.emplace(QMDispatchQueue::global(QMQoSClass::utility));
        source_->setEventHandler(std::move(tick));
        // A tenth of the interval of leeway: a fragment closed a little late costs nothing.
        source_->schedule(QMUptimeNanoseconds() + intervalNanoseconds, intervalNanoseconds,
                          intervalNanoseconds / 10);
        source_->activate();
    }

    void stop() override {
        if (source_) {
            source_->cancel();
            source_.reset();
        }
    }

private:
    std::optional<QMDispatchTimerSource> source_;
};

} // namespace

std::unique_ptr<QMAssetWriterFragmentTimer> QMAssetWriterFragmentTimer::makeDispatchTimer() {
    return std::make_unique<DispatchFragmentTimer>();
}
