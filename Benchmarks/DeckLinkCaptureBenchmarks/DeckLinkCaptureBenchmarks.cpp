// The DeckLink capture callback on simulated 1080p59.94 v210 cards while every card records: the
// callback's own cost per frame, and the time from the callback's entry until the device's writer
// queue hands the frame to the take's writer (p50 and p99 over every frame of eight cards running at
// once). Targets: p99 at most 1 ms; no frame copied (each writer's picture is the card's own memory).

#include "Recording/NeutralProResWriter.h"

#include <DeckLinkSim/DeckLinkSimControl.h>
#include <QMDeckLinkSDK/DeckLinkInterfaceIDs.h>
#include <QMDeckLinkSDK/DeckLinkRuntime.h>
#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMDispatch/QMMainQueue.h>
#include <QMDispatch/QMUptimeClock.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kTargetP99Milliseconds = 1.0;
constexpr std::size_t kSlots = 4096;

// The frame counter the simulator draws at the start of the picture's first line.
std::uint64_t pictureCounter(const QMPixelBuffer& picture) {
    std::uint64_t counter = 0;
    std::memcpy(&counter, picture.bytes().data() + 4, 8);
    return counter;
}

// What one card's frames went through: the callback's entry time and the frame's memory, by counter.
struct CardTimings {
    std::array<std::atomic<std::uint64_t>, kSlots> entry{};
    std::array<std::atomic<const void*>, kSlots> address{};
    std::mutex mutex;
    std::vector<double> callbackNanoseconds;
    std::vector<double> latencyNanoseconds;
    std::uint64_t copies = 0;
    std::uint64_t written = 0;
};

// In front of the device: stamps each frame's entry and memory, and times the device's callback.
class TimingSpy final : public IDeckLinkInputCallback {
public:
    TimingSpy(com_ptr<QMCaptureDevice> device, CardTimings& timings)
        : device_(std::move(device)), timings_(timings) {}
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    HRESULT VideoInputFormatChanged(BMDVideoInputFormatChangedEvents events, IDeckLinkDisplayMode* mode,
                                    BMDDetectedVideoInputFormatFlags flags) override {
        return device_->VideoInputFormatChanged(events, mode, flags);
    }
    HRESULT VideoInputFrameArrived(IDeckLinkVideoInputFrame* frame,
                                   IDeckLinkAudioInputPacket* packet) override {
        if (frame != nullptr) {
            const auto held = com_ptr<IDeckLinkVideoInputFrame>::retain(frame);
            com_ptr<IDeckLinkVideoBuffer> buffer;
            void* bytes = nullptr;
            if (held.query(IID_IDeckLinkVideoBuffer, buffer) == S_OK && buffer->GetBytes(&bytes) == S_OK) {
                std::uint64_t counter = 0;
                std::memcpy(&counter, static_cast<const std::uint8_t*>(bytes) + 4, 8);
                timings_.address[counter % kSlots].store(bytes);
                timings_.entry[counter % kSlots].store(QMUptimeNanoseconds());
            }
        }
        const std::uint64_t start = QMUptimeNanoseconds();
        const HRESULT result = device_->VideoInputFrameArrived(frame, packet);
        const std::uint64_t end = QMUptimeNanoseconds();
        std::lock_guard lock(timings_.mutex);
        timings_.callbackNanoseconds.push_back(static_cast<double>(end - start));
        return result;
    }

private:
    ~TimingSpy() = default;
    com_ptr<QMCaptureDevice> device_;
    CardTimings& timings_;
    std::atomic<ULONG> references_{1};
};

// The take's writer: notes when the writer queue handed it each frame and whether it was the card's
// own memory.
class TimingWriter final : public qm_recording_test::NeutralProResWriter {
public:
    explicit TimingWriter(CardTimings& timings) : timings_(timings) {}
    QMMediaTime writeVideoFrame(const QMCaptureRecordedVideo& video,
                                const std::optional<QMCaptureRecordedAudio>&) override {
        const std::uint64_t now = QMUptimeNanoseconds();
        const std::uint64_t counter = pictureCounter(*video.picture);
        const std::uint64_t entry = timings_.entry[counter % kSlots].load();
        const bool copied = timings_.address[counter % kSlots].load() != video.picture->bytes().data();
        std::lock_guard lock(timings_.mutex);
        timings_.latencyNanoseconds.push_back(static_cast<double>(now - entry));
        timings_.copies += copied ? 1 : 0;
        ++timings_.written;
        return QMMediaTime::invalidTime();
    }
    void writeAudioPackets(const QMCaptureRecordedAudio&) override {}

private:
    CardTimings& timings_;
};

std::string scenario(int cards) {
    std::string json = R"({"clock": "virtual", "cards": [)";
    for (int card = 0; card < cards; ++card) {
        char identifier[16];
        std::snprintf(identifier, sizeof identifier, "0x%08X", 0x5A000100 + card);
        json += std::string(card == 0 ? "" : ",") + R"({"persistentID": ")" + identifier +
                R"(", "signal": {"mode": "Hp59", "vpid": true}, "timecode": {"start": "01:00:00:00"}})";
    }
    return json + "]}";
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

template <typename Function> Function control(QMDeckLinkRuntime& runtime, const char* name) {
    return reinterpret_cast<Function>(runtime.symbol(name));
}

// Runs frames on the given number of simulated cards, every card capturing and recording.
void captureCards(benchmark::State& state, int cards, int frames) {
    auto loaded = QMDeckLinkRuntime::load({{QM_DECKLINK_SIM_FOLDER}, false});
    if (!loaded) {
        state.SkipWithError(loaded.error().c_str());
        return;
    }
    QMDeckLinkRuntime runtime = std::move(loaded).value();
    const auto loadScenario =
        control<decltype(&qm_decklink_sim_load_scenario)>(runtime, "qm_decklink_sim_load_scenario");
    const auto advance =
        control<decltype(&qm_decklink_sim_advance_frames)>(runtime, "qm_decklink_sim_advance_frames");
    if (loadScenario == nullptr || advance == nullptr || loadScenario(scenario(cards).c_str()) != 0) {
        state.SkipWithError("the simulated runtime did not load the scenario");
        return;
    }
    std::vector<std::unique_ptr<CardTimings>> timings;
    std::vector<com_ptr<QMCaptureDevice>> devices;
    auto iterator = runtime.createIterator();
    for (int card = 0; card < cards; ++card) {
        com_ptr<IDeckLink> deckLink;
        if (!iterator || iterator->Next(deckLink.put()) != S_OK) {
            state.SkipWithError("a simulated card is missing");
            return;
        }
        timings.push_back(std::make_unique<CardTimings>());
        auto device = make_com_ptr<QMCaptureDevice>(deckLink);
        if (!device->init(0x0F030000) || !device->startCapture(bmdModeHD1080p5994, bmdFormat10BitYUV) ||
            device->record({std::make_shared<TimingWriter>(*timings.back())}) == 0) {
            state.SkipWithError("capture did not start");
            return;
        }
        com_ptr<IDeckLinkInput> input;
        deckLink.query(IID_IDeckLinkInput, input);
        auto spy = com_ptr<TimingSpy>::adopt(new TimingSpy(device, *timings.back()));
        input->SetCallback(spy.get());
        devices.push_back(std::move(device));
    }

    for (auto _ : state) {
        for (int frame = 0; frame < frames; ++frame) {
            advance(0, 1); // every card delivers the frame that fell due, at once
        }
        for (auto& device : devices) {
            device->writerQueue()->sync([] {});
        }
    }

    std::vector<double> callbacks;
    std::vector<double> latencies;
    std::uint64_t copies = 0;
    std::uint64_t written = 0;
    for (auto& card : timings) {
        std::lock_guard lock(card->mutex);
        callbacks.insert(callbacks.end(), card->callbackNanoseconds.begin(), card->callbackNanoseconds.end());
        latencies.insert(latencies.end(), card->latencyNanoseconds.begin(), card->latencyNanoseconds.end());
        copies += card->copies;
        written += card->written;
    }
    for (auto& device : devices) {
        device->stopCapture();
        // The take's finalisation ends on the main queue.
        QMDispatchRunMainQueueUntil([&] { return !device->hasActiveRecording(); }, std::chrono::seconds(20));
        device->disable();
        device->finalizeRetiredCaptureCleanup();
    }
    const double callbackMean =
        callbacks.empty() ? 0 : std::accumulate(callbacks.begin(), callbacks.end(), 0.0) / callbacks.size();
    const double p50 = percentile(latencies, 0.50) / 1e6;
    const double p99 = percentile(latencies, 0.99) / 1e6;
    state.counters["callback_us_mean"] = callbackMean / 1e3;
    state.counters["callback_us_p99"] = percentile(callbacks, 0.99) / 1e3;
    state.counters["latency_ms_p50"] = p50;
    state.counters["latency_ms_p99"] = p99;
    state.counters["copies"] = static_cast<double>(copies);
    state.counters["frames_written"] = static_cast<double>(written);
    std::printf(
        "%d card(s) 1080p59.94 v210 recording: capture callback %.1f us per frame (mean), %.1f us (p99); "
        "callback-to-writer-queue latency p50 %.3f ms, p99 %.3f ms (target p99 <= %.1f ms: %s); "
        "frames copied %llu (target 0: %s); frames written %llu\n",
        cards, callbackMean / 1e3, percentile(callbacks, 0.99) / 1e3, p50, p99, kTargetP99Milliseconds,
        p99 <= kTargetP99Milliseconds ? "met" : "MISSED", static_cast<unsigned long long>(copies),
        copies == 0 ? "met" : "MISSED", static_cast<unsigned long long>(written));
}

void BM_CaptureCallbackOneCard(benchmark::State& state) {
    captureCards(state, 1, 600);
}

void BM_CallbackToWriterQueueEightCards(benchmark::State& state) {
    captureCards(state, 8, 600);
}

} // namespace

BENCHMARK(BM_CaptureCallbackOneCard)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallbackToWriterQueueEightCards)->Iterations(1)->Unit(benchmark::kMillisecond);
