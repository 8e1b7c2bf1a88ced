// Cost of a passing affinity check on the hot paths that call them (frame callbacks, writer queues).
#include <QMThreadKit/QMAssert.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <QMThreadKit/QMThreadRole.h>
#include <benchmark/benchmark.h>

namespace {

void BM_PassingOnMainCheck(benchmark::State& state) {
    for (auto _ : state) {
        QMThreadAffinityAssertOnMain(__FILE__, __LINE__);
    }
}
BENCHMARK(BM_PassingOnMainCheck);

void BM_PassingOnQueueCheck(benchmark::State& state) {
    const auto queue = QMThreadAffinityTagged(QMDispatchQueue::makeSerial(
        "bench.affinity", QMThreadSerialQueueAttributes(QMThreadRoleCaptureIngest)));
    queue.sync([&] {
        for (auto _ : state) {
            QMThreadAffinityAssertOnQueue(queue, __FILE__, __LINE__);
        }
    });
}
BENCHMARK(BM_PassingOnQueueCheck);

void BM_HighLevelPassingOffMainCheck(benchmark::State& state) {
    const auto queue =
        QMDispatchQueue::makeSerial("bench.offmain", QMThreadSerialQueueAttributes(QMThreadRoleUIWork));
    queue.sync([&] {
        for (auto _ : state) {
            QMAssertOffMain();
        }
    });
}
BENCHMARK(BM_HighLevelPassingOffMainCheck);

} // namespace
