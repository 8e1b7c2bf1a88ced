// Script import of hostile files that stay inside every import limit: Final Draft scripts with one
// scene and thousands of character names, a CSV file of nothing but commas, and a CSV scene table
// of 20000 rows whose character cells are full of distinct names. Each run is one import (reader
// then assembly, as the import worker does it) and reports beside its target: the wall time, the
// longest stretch without a cancellation check, and the process's peak resident memory.
// Peak memory is process-wide, so run one benchmark per process for that figure, e.g.
//   ScriptImportBenchmarks --benchmark_filter=BM_CsvCharacterCells
#include <QMScriptImport/FinalDraftSceneListParser.h>
#include <QMScriptImport/ScriptCsvParser.h>
#include <QMScriptImport/ScriptSceneListAssembler.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Upper-case names built from the index: "CHARACTER NUMBER 0", "CHARACTER NUMBER 1", ...
std::string characterName(std::size_t index) {
    return "CHARACTER NUMBER " + std::to_string(index);
}

// One scene, then `cues` character cues cycling through `names` distinct names.
std::vector<std::uint8_t> finalDraftOneScene(std::size_t names, std::size_t cues) {
    std::string text = "<FinalDraft DocumentType=\"Script\"><Content>"
                       "<Paragraph Type=\"Scene Heading\" Number=\"1\"><Text>INT. HALL</Text></Paragraph>";
    for (std::size_t cue = 0; cue < cues; ++cue) {
        text += "<Paragraph Type=\"Character\"><Text>" + characterName(cue % names) + "</Text></Paragraph>";
    }
    text += "</Content></FinalDraft>";
    return {text.begin(), text.end()};
}

// A single row of commas.
std::vector<std::uint8_t> csvOfCommas(std::size_t bytes) {
    std::vector<std::uint8_t> data(bytes, ',');
    data.back() = '\n';
    return data;
}

// One row of as many fields as a row may have, filling the input limit: the first row is read as
// a possible header, cell by cell.
std::vector<std::uint8_t> csvOfWidestRow() {
    const auto fields = static_cast<std::size_t>(ScriptImportCSVParser::maximumFieldCount);
    const std::size_t fieldBytes =
        static_cast<std::size_t>(FinalDraftSceneListParser::maximumInputBytes) / fields - 1;
    std::string text;
    for (std::size_t field = 0; field < fields; ++field) {
        text += std::string(fieldBytes - 5, ' ') + "scene";
        text += field + 1 < fields ? ',' : '\n';
    }
    return {text.begin(), text.end()};
}

// Rows whose characters cell is one name repeated as often as the field limit allows, filling the
// input limit: the most names a file can carry.
std::vector<std::uint8_t> csvOfRepeatedNames() {
    std::string cell;
    while (static_cast<std::int64_t>(cell.size()) + 2 <=
           FinalDraftSceneListParser::maximumParagraphTextBytes) {
        cell += "A;";
    }
    std::string text;
    for (std::size_t row = 1;; ++row) {
        std::string line = std::to_string(row) + ",INT. HALL,1,\"" + cell + "\"\n";
        if (static_cast<std::int64_t>(text.size() + line.size()) >
            FinalDraftSceneListParser::maximumInputBytes) {
            break;
        }
        text += line;
    }
    return {text.begin(), text.end()};
}

// Three-letter names "AAA", "AAB", ... from a cast of 10000.
std::string threeLetterName(std::size_t index) {
    index %= 10'000;
    std::string name(3, 'A');
    for (std::size_t position = 3; position-- > 0;) {
        name[position] = static_cast<char>('A' + index % 26);
        index /= 26;
    }
    return name;
}

// Six-letter names spelled in 64 letter cases: 640000 spellings of 10000 names, so that few
// spellings repeat and each name is worked out afresh.
std::string variedSpelling(std::size_t index) {
    constexpr std::size_t cast = 10'000;
    std::string name(6, 'A');
    std::size_t letters = index % cast;
    const std::size_t caseBits = (index / cast) % 64;
    for (std::size_t position = 0; position < name.size(); ++position) {
        const char base = ((caseBits >> position) & 1U) != 0 ? 'a' : 'A';
        name[position] = static_cast<char>(base + letters % 26);
        letters /= 26;
    }
    return name;
}

// 20000 scene rows filling the input limit; each characters cell holds as many distinct names as
// fit, drawn in turn from a cast of 10000.
std::vector<std::uint8_t> csvOfCharacterCells(std::string (*nameAt)(std::size_t)) {
    constexpr std::size_t rows = 20'000;
    const std::size_t rowBytes =
        static_cast<std::size_t>(FinalDraftSceneListParser::maximumInputBytes) / rows;
    std::string text;
    text.reserve(static_cast<std::size_t>(FinalDraftSceneListParser::maximumInputBytes));
    std::size_t next = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        // Quoted, so that the semicolons between names do not count towards the delimiter.
        std::string line = std::to_string(row + 1) + ",INT. HALL,1,\"";
        for (std::string name = nameAt(next); line.size() + name.size() + 3 <= rowBytes;
             name = nameAt(next)) {
            line += name;
            line += ';';
            ++next;
        }
        line.back() = '"';
        line += '\n';
        text += line;
    }
    return {text.begin(), text.end()};
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Records the longest time between two consecutive cancellation checks (and from the start to the
// first check and from the last check to the end).
class CheckGaps {
public:
    ScriptImportCancellationCheck check() {
        return [this] {
            note();
            return false;
        };
    }
    void start() { last_ = Clock::now(); }
    void note() {
        const auto now = Clock::now();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    double longestMilliseconds() const { return std::chrono::duration<double, std::milli>(longest_).count(); }

private:
    Clock::time_point last_ = Clock::now();
    Clock::duration longest_{};
};

struct Targets {
    double seconds;
    double peakMegabytes;
};

template <class Import>
void runImport(benchmark::State& state, std::size_t inputBytes, Targets targets, Import import) {
    CheckGaps gaps;
    double seconds = 0;
    for (auto _ : state) {
        gaps.start();
        const auto started = Clock::now();
        const bool finished = import(gaps.check());
        gaps.note();
        seconds = std::chrono::duration<double>(Clock::now() - started).count();
        benchmark::DoNotOptimize(finished);
    }
    state.counters["input_MB"] = static_cast<double>(inputBytes) / 1'048'576.0;
    state.counters["seconds"] = seconds;
    state.counters["target_seconds"] = targets.seconds;
    state.counters["unchecked_ms"] = gaps.longestMilliseconds();
    state.counters["target_unchecked_ms"] = 1'000;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
    state.counters["target_peak_rss_MB"] = targets.peakMegabytes;
}

void finalDraft(benchmark::State& state, std::size_t names, std::size_t cues, Targets targets) {
    const auto data = finalDraftOneScene(names, cues);
    runImport(state, data.size(), targets, [&](const ScriptImportCancellationCheck& check) {
        return FinalDraftSceneListParser::parse(data, std::nullopt, check).hasValue();
    });
}

bool csvImport(const std::vector<std::uint8_t>& data, const ScriptImportCancellationCheck& check) {
    auto document = ScriptImportCSVParser::parse(data, check);
    return document && ScriptSceneListAssembler::assemble(std::move(*document), std::nullopt,
                                                          ScriptImportFormat::csv, check)
                           .hasValue();
}

// One scene of 2000 names and 20000 cues (1.4 MB).
void BM_FinalDraftOneSceneOf2000Names(benchmark::State& state) {
    finalDraft(state, 2'000, 20'000, Targets{0.5, 256});
}
BENCHMARK(BM_FinalDraftOneSceneOf2000Names)->Unit(benchmark::kMillisecond)->Iterations(1);

// One scene of 10000 names and as many cues as the element limit allows (8 MB).
void BM_FinalDraftOneSceneOf10000Names(benchmark::State& state) {
    const std::size_t cues =
        (static_cast<std::size_t>(FinalDraftSceneListParser::maximumElementCount) - 4) / 2;
    finalDraft(state, 10'000, cues, Targets{2, 512});
}
BENCHMARK(BM_FinalDraftOneSceneOf10000Names)->Unit(benchmark::kMillisecond)->Iterations(1);

// 32 MiB of commas: one row with as many empty fields.
void BM_CsvRowOfCommas(benchmark::State& state) {
    const auto data = csvOfCommas(static_cast<std::size_t>(FinalDraftSceneListParser::maximumInputBytes));
    runImport(state, data.size(), Targets{2, 256},
              [&](const ScriptImportCancellationCheck& check) { return csvImport(data, check); });
}
BENCHMARK(BM_CsvRowOfCommas)->Unit(benchmark::kMillisecond)->Iterations(1);

// 16384 fields of 2047 bytes in one row.
void BM_CsvWidestRow(benchmark::State& state) {
    const auto data = csvOfWidestRow();
    runImport(state, data.size(), Targets{5, 256},
              [&](const ScriptImportCancellationCheck& check) { return csvImport(data, check); });
}
BENCHMARK(BM_CsvWidestRow)->Unit(benchmark::kMillisecond)->Iterations(1);

// About 4000 rows of 4096 names each.
void BM_CsvRepeatedNames(benchmark::State& state) {
    const auto data = csvOfRepeatedNames();
    runImport(state, data.size(), Targets{10, 1'024},
              [&](const ScriptImportCancellationCheck& check) { return csvImport(data, check); });
}
BENCHMARK(BM_CsvRepeatedNames)->Unit(benchmark::kMillisecond)->Iterations(1);

// 20000 rows, about 420 distinct three-letter names in each characters cell.
void BM_CsvCharacterCells(benchmark::State& state) {
    const auto data = csvOfCharacterCells(threeLetterName);
    runImport(state, data.size(), Targets{10, 512},
              [&](const ScriptImportCancellationCheck& check) { return csvImport(data, check); });
}
BENCHMARK(BM_CsvCharacterCells)->Unit(benchmark::kMillisecond)->Iterations(1);

// 20000 rows, about 240 distinct six-letter names in each characters cell, hardly a spelling twice.
void BM_CsvCharacterCellsVariedSpellings(benchmark::State& state) {
    const auto data = csvOfCharacterCells(variedSpelling);
    runImport(state, data.size(), Targets{10, 512},
              [&](const ScriptImportCancellationCheck& check) { return csvImport(data, check); });
}
BENCHMARK(BM_CsvCharacterCellsVariedSpellings)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
