// Costs of the dispatch layer: a hop onto a serial queue and back, and async throughput.
#include <QMDispatch/QMDispatchQueue.h>
#include <QMDispatch/QMUptimeClock.h>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// One round trip: submit to the worker queue, which hands back to the caller's wait.
void BM_SerialQueueHopAndBack(benchmark::State& state) {
    const auto queue = QMDispatchQueue::makeSerial("bench.hop", {false, QMQoSClass::userInitiated, 0});
    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        const std::uint64_t start = QMUptimeNanoseconds();
        queue.sync([] {});
        samples.push_back(static_cast<double>(QMUptimeNanoseconds() - start));
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_ns"] = samples[samples.size() / 2];
        state.counters["p99_ns"] = samples[samples.size() * 99 / 100];
    }
}
BENCHMARK(BM_SerialQueueHopAndBack);

void BM_SerialQueueAsyncThroughput(benchmark::State& state) {
    const auto queue = QMDispatchQueue::makeSerial("bench.throughput", {false, QMQoSClass::userInitiated, 0});
    const auto batch = state.range(0);
    for (auto _ : state) {
        std::atomic<std::int64_t> done{0};
        for (std::int64_t i = 0; i < batch; ++i) {
            queue.async([&done] { done.fetch_add(1, std::memory_order_relaxed); });
        }
        queue.sync([] {});
        benchmark::DoNotOptimize(done.load());
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_SerialQueueAsyncThroughput)->Arg(1000);

} // namespace
