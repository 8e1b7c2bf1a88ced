// Throughput of the rules core's hottest calls: clip-name rendering from a typical template (scene,
// shot, take, camera, date, timecode), and timecode frame-count conversion. Reported per core.
#include <RulesCore/qm_core.h>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Writes the render request blob: little-endian integers, text as a 64-bit length then bytes.
class RequestBlob {
public:
    RequestBlob& u8(std::uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    RequestBlob& u32(std::uint32_t value) { return little(value, 4); }
    RequestBlob& u64(std::uint64_t value) { return little(value, 8); }
    RequestBlob& text(const std::optional<std::string>& value) {
        if (!value) {
            return u64(QM_CORE_ABSENT_TEXT_LENGTH);
        }
        u64(value->size());
        bytes_.insert(bytes_.end(), value->begin(), value->end());
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    RequestBlob& little(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) {
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    std::vector<std::uint8_t> bytes_;
};

// "S{scene}_C{shot}_T{take}-{camera}_{year}{month}{day}_{timecode}": "S12_C03_T04-A_20240309_01:02:03".
std::vector<std::uint8_t> typicalRenderRequest() {
    RequestBlob blob;
    // version, strict, clip slot, default format, date known, presence flags, camera byte, two unread bytes
    blob.u8(1).u8(0).u8(0).u8(255).u8(1).u8(0x07 | 0x20 | 0x40 | 0x80).u8(1).u8(0).u8(0);
    for (std::int64_t part : {2024, 3, 9, 10, 7, 5, 2}) {
        blob.u64(static_cast<std::uint64_t>(part));
    }
    blob.u64(4).u64(7).u64(2); // take, counter, destination index
    const std::array<std::optional<std::string>, 18> slots = {
        "Src", "Dest", "Rec",      "Folder",   "Preset", "R2",     "3",        "12",       "3",
        "A",   "EP1",  "A001C003", "A001C003", "35mm",   "010203", "01020304", "01:02:03", "01:02:03:04"};
    for (const auto& slot : slots) {
        blob.text(slot);
    }
    blob.text("12").text("3"); // scene and shot as typed
    const std::vector<std::pair<std::uint32_t, std::optional<std::string>>> tokens = {
        {QM_CORE_TOKEN_LITERAL, "S"},        {QM_CORE_TOKEN_SCENE, std::nullopt},
        {QM_CORE_TOKEN_LITERAL, "_C"},       {QM_CORE_TOKEN_SHOT, std::nullopt},
        {QM_CORE_TOKEN_LITERAL, "_T"},       {QM_CORE_TOKEN_TAKE, std::nullopt},
        {QM_CORE_TOKEN_LITERAL, "-"},        {QM_CORE_TOKEN_CAMERA_LABEL, std::nullopt},
        {QM_CORE_TOKEN_LITERAL, "_"},        {QM_CORE_TOKEN_YEAR, std::nullopt},
        {QM_CORE_TOKEN_MONTH, std::nullopt}, {QM_CORE_TOKEN_DAY, std::nullopt},
        {QM_CORE_TOKEN_LITERAL, "_"},        {QM_CORE_TOKEN_TIMECODE | (2u << 8), std::nullopt}, // hh:mm:ss
    };
    blob.u64(tokens.size());
    for (const auto& [code, text] : tokens) {
        blob.u32(code).text(text);
    }
    return blob.bytes();
}

void BM_ClipNameRendering(benchmark::State& state) {
    const auto request = typicalRenderRequest();
    std::array<std::uint8_t, 512> output{};
    if (qm_core_naming_text(QM_CORE_NAMING_OP_RENDER, request.data(), request.size(), 0, 0, nullptr, 0) <=
        9) {
        state.SkipWithError("the typical template did not render");
        return;
    }
    for (auto _ : state) {
        // The caller's road: measure, then fill.
        const auto total =
            qm_core_naming_text(QM_CORE_NAMING_OP_RENDER, request.data(), request.size(), 0, 0, nullptr, 0);
        const auto filled = qm_core_naming_text(QM_CORE_NAMING_OP_RENDER, request.data(), request.size(), 0,
                                                0, output.data(), static_cast<std::size_t>(total));
        benchmark::DoNotOptimize(filled);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClipNameRendering);

void BM_TimecodeFrameCountRoundTrip(benchmark::State& state) {
    const bool dropFrame = state.range(0) != 0;
    const std::int32_t rate = static_cast<std::int32_t>(state.range(1));
    const std::int64_t day = qm_core_timecode_frames_per_day(static_cast<std::uint32_t>(rate), dropFrame);
    std::int64_t frame = 0;
    for (auto _ : state) {
        const auto components = qm_core_timecode_frame_count_to_components(frame, rate, dropFrame);
        benchmark::DoNotOptimize(qm_core_timecode_components_to_frame_count(components, rate, dropFrame));
        frame = (frame + 997) % day;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimecodeFrameCountRoundTrip)->Args({1, 30})->Args({1, 60})->Args({0, 25});

} // namespace
