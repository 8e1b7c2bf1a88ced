#include "ScriptPdfTestSupport.h"

#include <QMDispatch/QMMainQueue.h>
#include <QMScriptImport/ScriptImportError.h>
#include <QMScriptImport/ScriptImportOutcome.h>
#include <QMScriptImport/ScriptImportWorker.h>
#include <QMScriptImport/ScriptPreviewLoader.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

class ScriptImportWorkerTests : public testing::Test {
protected:
    std::filesystem::path write(const std::string& name, std::string_view contents) {
        const auto path = directory_ / name;
        std::ofstream(path, std::ios::binary)
            .write(contents.data(), static_cast<std::streamsize>(contents.size()));
        return path;
    }

    qm_test::TemporaryFolder temporary_{"script-import"};
    const std::filesystem::path directory_ = temporary_.path();
};

const std::string sceneTable = "Scene,Heading,Cast\n"
                               "11,INT. HOUSE,\"ANNA, BOB\"\n"
                               "12A,EXT. ROAD,anna\n"
                               "12a,EXT. ROAD AGAIN,\n";

std::string englishFailure(const ScriptImportError& error) {
    return error.englishDescription();
}

} // namespace

TEST_F(ScriptImportWorkerTests, ImportsATableAndPreselectsTheSlateScene) {
    const auto path = write("shoot.csv", sceneTable);
    struct Case {
        std::string snapshot;
        std::optional<std::size_t> selectedIndex;
    };
    // The first of two equal numbers wins; blanks around the snapshot and letter case do not matter.
    const std::vector<Case> cases = {
        {" 12a\n", 1}, {"11", 0}, {"", std::nullopt}, {"  ", std::nullopt}, {"99", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snapshot);
        const auto outcome =
            ScriptSceneListImportWorker::load(path, ScriptImportFormat::csv, "shoot.csv", c.snapshot);
        ASSERT_EQ(outcome.outcomeCase(), ScriptSceneListImportOutcome::Case::imported);
        const ScreenplaySceneList& list = *outcome.list();
        ASSERT_EQ(list.scenes.size(), 3U);
        EXPECT_EQ(list.sourceFilename, "shoot.csv");
        EXPECT_EQ(list.sourceFormat, ScriptImportFormat::csv);
        EXPECT_EQ(list.characters, (std::vector<std::string>{"ANNA", "BOB"}));
        EXPECT_EQ(list.diagnostics.textEncodingName, "UTF-8");
        EXPECT_EQ(list.selectedSceneID,
                  c.selectedIndex ? std::optional<QMUUID>(list.scenes[*c.selectedIndex].id) : std::nullopt);
    }
}

TEST_F(ScriptImportWorkerTests, ImportsATextPDF) {
    const auto pdf =
        script_pdf_test::makePDF({{"S#1 HOUSE - DAY", "They talk for a long while about nothing."}});
    const auto path = write("script.pdf", std::string(pdf.begin(), pdf.end()));
    const auto outcome = FinalDraftSceneListImportWorker::load(path, "script.pdf", "1");
    ASSERT_EQ(outcome.outcomeCase(), ScriptSceneListImportOutcome::Case::imported);
    EXPECT_EQ(outcome.list()->sourceFormat, ScriptImportFormat::pdf);
    ASSERT_EQ(outcome.list()->scenes.size(), 1U);
    EXPECT_EQ(outcome.list()->selectedSceneID, outcome.list()->scenes[0].id);
    EXPECT_EQ(outcome.list()->diagnostics.headingPatternName, "S#N");
}

TEST_F(ScriptImportWorkerTests, TakesTheFormatFromTheExtension) {
    // A Final Draft document named .txt goes to the CSV reader.
    const std::string fdx = "<?xml version=\"1.0\"?>\n<FinalDraft DocumentType=\"Script\"><Content>"
                            "<Paragraph Type=\"Scene Heading\"><Text>INT. HOUSE</Text></Paragraph>"
                            "</Content></FinalDraft>\n";
    const auto asText = FinalDraftSceneListImportWorker::load(write("script.txt", fdx), "script.txt", "");
    if (asText.outcomeCase() == ScriptSceneListImportOutcome::Case::imported) {
        EXPECT_EQ(asText.list()->sourceFormat, ScriptImportFormat::csv);
        EXPECT_EQ(asText.list()->diagnostics.delimiterToken, ",");
    } else {
        ASSERT_EQ(asText.outcomeCase(), ScriptSceneListImportOutcome::Case::failed);
        EXPECT_EQ(*asText.message(), englishFailure(ScriptImportError::noSceneColumn()));
    }

    const auto asFDX = FinalDraftSceneListImportWorker::load(write("script.fdx", fdx), "script.fdx", "");
    ASSERT_EQ(asFDX.outcomeCase(), ScriptSceneListImportOutcome::Case::imported);
    EXPECT_EQ(asFDX.list()->sourceFormat, ScriptImportFormat::finalDraft);
    ASSERT_EQ(asFDX.list()->scenes.size(), 1U);
    EXPECT_EQ(asFDX.list()->scenes[0].slug, "INT. HOUSE");
}

TEST_F(ScriptImportWorkerTests, ReportsEveryFailureAsText) {
    const std::string tooLarge = "The script file is larger than the supported 32 MB limit.";
    // A sparse file whose size says 40,000,000 bytes.
    const auto huge = directory_ / "huge.csv";
    { std::ofstream(huge, std::ios::binary); }
    std::filesystem::resize_file(huge, 40'000'000);

    std::filesystem::create_directories(directory_ / "folder.csv");
    std::filesystem::create_symlink(write("target.csv", sceneTable), directory_ / "link.csv");

    struct Case {
        std::filesystem::path path;
        ScriptImportFormat format;
        std::string message;
    };
    const std::vector<Case> cases = {
        {huge, ScriptImportFormat::csv, tooLarge},
        {directory_ / "missing.csv", ScriptImportFormat::csv, "No such file or directory"},
        {directory_ / "folder.csv", ScriptImportFormat::csv, "The script file is not a regular file."},
        {write("bad.csv", "\xFF\xFF"), ScriptImportFormat::csv,
         englishFailure(ScriptImportError::unreadableTextEncoding())},
        {write("header.csv", "Scene,Heading\n"), ScriptImportFormat::csv,
         englishFailure(ScriptImportError::noSceneColumn())},
        {write("bad.pdf", "%PDF-1.4 truncated"), ScriptImportFormat::pdf,
         englishFailure(ScriptImportError::unreadablePDF())},
        {write("bad.fdx", "<FinalDraft"), ScriptImportFormat::finalDraft, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const auto outcome =
            ScriptSceneListImportWorker::load(c.path, c.format, c.path.filename().string(), "");
        ASSERT_EQ(outcome.outcomeCase(), ScriptSceneListImportOutcome::Case::failed);
        if (c.message.empty()) {
            EXPECT_EQ(outcome.message()->rfind("The Final Draft XML could not be read: ", 0), 0U)
                << *outcome.message();
        } else {
            EXPECT_EQ(*outcome.message(), c.message);
        }
    }

    // A symbolic link is followed only by the size check; the bounded read refuses it.
    const auto linked =
        ScriptSceneListImportWorker::load(directory_ / "link.csv", ScriptImportFormat::csv, "link.csv", "");
    EXPECT_EQ(linked.outcomeCase(), ScriptSceneListImportOutcome::Case::failed);

    // Texts come through the caller's lookup.
    const auto localized = ScriptSceneListImportWorker::load(
        directory_ / "header.csv", ScriptImportFormat::csv, "header.csv", "", {},
        [](std::string_view key) { return "[" + std::string(key) + "]"; });
    ASSERT_EQ(localized.outcomeCase(), ScriptSceneListImportOutcome::Case::failed);
    EXPECT_EQ(*localized.message(), "[slate.script.csv.no_scene_column]");
}

TEST_F(ScriptImportWorkerTests, EndsCancelledAtEachCheck) {
    const auto path = write("shoot.csv", sceneTable);
    // Cancelled before the call, and cancelled at a later check (inside the read, the reader or the
    // assembly): every step stops with the same outcome.
    for (int checksBeforeCancel = 0; checksBeforeCancel < 8; ++checksBeforeCancel) {
        SCOPED_TRACE(checksBeforeCancel);
        int checks = 0;
        const auto outcome = ScriptSceneListImportWorker::load(
            path, ScriptImportFormat::csv, "shoot.csv", "", [&] { return checks++ >= checksBeforeCancel; });
        EXPECT_EQ(outcome, ScriptSceneListImportOutcome::cancelled());
    }
    int never = 0;
    EXPECT_EQ(ScriptSceneListImportWorker::load(path, ScriptImportFormat::csv, "shoot.csv", "",
                                                [&] {
                                                    ++never;
                                                    return false;
                                                })
                  .outcomeCase(),
              ScriptSceneListImportOutcome::Case::imported);
    EXPECT_GT(never, 5);
}

TEST(ScriptImportGenerationTests, HandsOutTokensThatAnyLaterBeginOrInvalidateRetires) {
    ScriptImportGeneration generation;
    EXPECT_EQ(generation.value, 0U);
    const std::uint64_t first = generation.begin();
    EXPECT_EQ(first, 1U);
    EXPECT_TRUE(generation.owns(first));
    const std::uint64_t second = generation.begin();
    EXPECT_FALSE(generation.owns(first));
    EXPECT_TRUE(generation.owns(second));
    generation.invalidate();
    EXPECT_FALSE(generation.owns(second));

    ScriptImportGeneration wrapping{std::numeric_limits<std::uint64_t>::max()};
    EXPECT_EQ(wrapping.begin(), 0U);
    EXPECT_TRUE(wrapping.owns(0));
    wrapping.value = std::numeric_limits<std::uint64_t>::max();
    wrapping.invalidate();
    EXPECT_EQ(wrapping.value, 0U);
}

TEST(ScriptImportOutcomeTests, ComparesCaseAndPayload) {
    EXPECT_EQ(ScriptSceneListImportOutcome::failed("a"), ScriptSceneListImportOutcome::failed("a"));
    EXPECT_NE(ScriptSceneListImportOutcome::failed("a"), ScriptSceneListImportOutcome::failed("b"));
    EXPECT_NE(ScriptSceneListImportOutcome::failed(""), ScriptSceneListImportOutcome::cancelled());
    EXPECT_EQ(ScriptSceneListImportOutcome::imported({}), ScriptSceneListImportOutcome::imported({}));
    EXPECT_EQ(ScriptSceneListImportOutcome::cancelled().list(), nullptr);
    EXPECT_EQ(ScriptSceneListImportOutcome::imported({}).message(), nullptr);
}

TEST_F(ScriptImportWorkerTests, PreviewLoaderDeliversOnTheMainQueueAndStaleOutcomesAreDropped) {
    const auto first = write("first.csv", sceneTable);
    const auto second = write("second.csv", "1,INT. ONLY\n");

    // The owner's main-thread state: the generation and the list it applies.
    ScriptImportGeneration generation;
    std::optional<ScreenplaySceneList> applied;
    int delivered = 0;
    const auto start = [&](const std::filesystem::path& path) {
        const std::uint64_t token = generation.begin();
        return ScriptImportPreviewLoader::load(path, ScriptImportFormat::csv, path.filename().string(), "1",
                                               [&, token](ScriptSceneListImportOutcome outcome) {
                                                   ++delivered;
                                                   if (generation.owns(token) && outcome.list() != nullptr) {
                                                       applied = *outcome.list();
                                                   }
                                               });
    };
    const QMTask stale = start(first);
    const QMTask current = start(second);
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return delivered == 2; }, 30s));
    ASSERT_TRUE(applied.has_value());
    EXPECT_EQ(applied->sourceFilename, "second.csv");
    ASSERT_EQ(applied->scenes.size(), 1U);
    EXPECT_EQ(applied->selectedSceneID, applied->scenes[0].id);
    EXPECT_TRUE(stale.waitFor(30s));
    EXPECT_TRUE(current.waitFor(30s));

    // A clear of the list retires the running import.
    applied.reset();
    delivered = 0;
    const QMTask cleared = start(first);
    generation.invalidate();
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return delivered == 1; }, 30s));
    EXPECT_FALSE(applied.has_value());
    EXPECT_TRUE(cleared.waitFor(30s));
}

TEST_F(ScriptImportWorkerTests, CancellingThePreviewTaskReachesTheWorker) {
    const auto path = write("shoot.csv", sceneTable);
    std::optional<ScriptSceneListImportOutcome> received;
    // The operation waits until the task is cancelled, then runs the worker under that token.
    std::atomic<bool> started{false};
    const QMTask task = ScriptImportPreviewLoader::runDetached<ScriptSceneListImportOutcome>(
        QMTaskPriority::userInitiated,
        [&](const QMCancellationToken& token) {
            started = true;
            while (!token.isCancelled()) {
                std::this_thread::yield();
            }
            return ScriptSceneListImportWorker::load(path, ScriptImportFormat::csv, "shoot.csv", "",
                                                     [token] { return token.isCancelled(); });
        },
        [&](ScriptSceneListImportOutcome outcome) { received = std::move(outcome); });
    while (!started) {
        std::this_thread::yield();
    }
    task.cancel();
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return received.has_value(); }, 30s));
    EXPECT_EQ(*received, ScriptSceneListImportOutcome::cancelled());
}

TEST_F(ScriptImportWorkerTests, WorkerFollowsTheRunningTasksCancellationByDefault) {
    const auto path = write("shoot.csv", sceneTable);
    std::optional<ScriptSceneListImportOutcome> received;
    const QMTask task =
        QMTask::detached(QMTaskPriority::userInitiated, [&](const QMCancellationToken& token) {
            token.cancel();
            received = ScriptSceneListImportWorker::load(path, ScriptImportFormat::csv, "shoot.csv", "");
        });
    ASSERT_TRUE(task.waitFor(30s));
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(*received, ScriptSceneListImportOutcome::cancelled());
}

TEST_F(ScriptImportWorkerTests, CancellingThePreviewEndsAPDFPageTheLibraryIsStillExtracting) {
    // The library needs far longer than the page budget for this page: a preview that did not
    // notice the cancellation while the page is extracted would end failed, not cancelled.
    const auto pdf = script_pdf_test::makeOverdrawnPDF(script_pdf_test::overdrawnLine, 10'000);
    const auto path = write("overdrawn.pdf", std::string(pdf.begin(), pdf.end()));
    std::atomic<int> checks{0};
    std::optional<ScriptSceneListImportOutcome> received;
    const QMTask task = ScriptImportPreviewLoader::runDetached<ScriptSceneListImportOutcome>(
        QMTaskPriority::userInitiated,
        [&](const QMCancellationToken& token) {
            return ScriptSceneListImportWorker::load(path, ScriptImportFormat::pdf, "overdrawn.pdf", "",
                                                     [&, token] {
                                                         ++checks;
                                                         return token.isCancelled();
                                                     });
        },
        [&](ScriptSceneListImportOutcome outcome) { received = std::move(outcome); });
    // By the twentieth check the reader is waiting on the page, looking at the check every 50 ms.
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (checks < 20 && !task.isFinished() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
    }
    task.cancel();
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return received.has_value(); }, 30s));
    EXPECT_EQ(*received, ScriptSceneListImportOutcome::cancelled());
}
