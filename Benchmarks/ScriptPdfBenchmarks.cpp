// The PDF script reader on hostile pages: one line drawn over itself at one spot, which the PDF
// library's text extraction needs tens of seconds (10000 draws) to many minutes (40000 draws) to
// read. The reader ends such a page at its page budget, and a cancelled import returns at once;
// each run prints its figure beside its target. A real script's reading time is measured beside
// them.
#include "ScriptPdfTestSupport.h"

#include <QMScriptImport/ScriptPdfParser.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool refusedAs(const ScriptImportPDFParser::ParseError& error, const std::string& detail) {
    const auto* scriptError = std::get_if<ScriptImportError>(&error);
    return scriptError != nullptr && *scriptError == ScriptImportError::complexityLimit(detail);
}

// Target: the default page budget.
void BM_OverdrawnPageEndsAtItsBudget(benchmark::State& state) {
    const auto pdf =
        script_pdf_test::makeOverdrawnPDF(script_pdf_test::overdrawnLine, static_cast<int>(state.range(0)));
    double seconds = 0;
    for (auto _ : state) {
        const auto started = Clock::now();
        const auto parsed = ScriptImportPDFParser::parse(pdf);
        seconds = std::chrono::duration<double>(Clock::now() - started).count();
        if (parsed.hasValue() || !refusedAs(parsed.error(), "PDF page takes too long to read")) {
            state.SkipWithError("the page was not refused at its budget");
            return;
        }
    }
    state.counters["pdfBytes"] = static_cast<double>(pdf.size());
    state.counters["seconds"] = seconds;
    state.counters["targetSeconds"] =
        std::chrono::duration<double>(ScriptPdfTextExtraction::defaultPageBudget).count();
}
BENCHMARK(BM_OverdrawnPageEndsAtItsBudget)
    ->Arg(10'000)
    ->Arg(40'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Target: a cancelled import returns within a second of the cancellation.
void BM_CancelledOverdrawnPageReturnsPromptly(benchmark::State& state) {
    const auto pdf = script_pdf_test::makeOverdrawnPDF(script_pdf_test::overdrawnLine, 40'000);
    double milliseconds = 0;
    for (auto _ : state) {
        std::atomic<bool> cancelled{false};
        std::atomic<Clock::rep> cancelledAt{0};
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            cancelledAt = Clock::now().time_since_epoch().count();
            cancelled = true;
        });
        const auto parsed = ScriptImportPDFParser::parse(pdf, [&] { return cancelled.load(); });
        const auto returned = Clock::now();
        canceller.join();
        milliseconds = std::chrono::duration<double, std::milli>(
                           returned - Clock::time_point(Clock::duration(cancelledAt.load())))
                           .count();
        if (parsed.hasValue() || !std::holds_alternative<ScriptImportCancelled>(parsed.error())) {
            state.SkipWithError("the import did not end cancelled");
            return;
        }
    }
    state.counters["cancelToReturnMs"] = milliseconds;
    state.counters["targetMs"] = 1000;
}
BENCHMARK(BM_CancelledOverdrawnPageReturnsPromptly)->Iterations(1)->Unit(benchmark::kMillisecond);

// A 150-page script of ordinary pages; target: far below one page budget.
void BM_ReadOrdinaryScript(benchmark::State& state) {
    std::vector<std::vector<std::string>> pages;
    for (int page = 1; page <= 150; ++page) {
        std::vector<std::string> lines = {"THE LONG ROAD", "S#" + std::to_string(page) + " HOUSE - DAY"};
        for (int line = 0; line < 45; ++line) {
            lines.emplace_back("They talk for a long while about nothing in particular at all.");
        }
        lines.push_back(std::to_string(page) + ".");
        pages.push_back(std::move(lines));
    }
    const auto pdf = script_pdf_test::makePDF(pages);
    for (auto _ : state) {
        const auto parsed = ScriptImportPDFParser::parse(pdf);
        if (!parsed.hasValue() || parsed->scenes.size() != 150) {
            state.SkipWithError("the script was not read");
            return;
        }
    }
    state.counters["pdfBytes"] = static_cast<double>(pdf.size());
    state.counters["pageBudgetSeconds"] =
        std::chrono::duration<double>(ScriptPdfTextExtraction::defaultPageBudget).count();
}
BENCHMARK(BM_ReadOrdinaryScript)->Unit(benchmark::kMillisecond);

} // namespace
