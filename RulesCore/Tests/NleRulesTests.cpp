#include "Fixtures/Reports/ReportTextTable.h"

#include <RulesCore/qm_core_report.h>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using report_test::expectRefused;
using report_test::runRoad;

std::string attributes(const std::vector<std::uint32_t>& channels, double rate) {
    const QMCoreNLEAudioLayout layout{channels.empty() ? nullptr : channels.data(), channels.size(), rate};
    return runRoad([&](std::uint8_t* out, std::size_t capacity) {
        return qm_core_nle_fcp_audio_attributes(&layout, out, capacity);
    });
}

TEST(NleAudioAttributes, DescribesTheSourcesChannelsAndRate) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> channels;
        double rate;
        std::string text;
    };
    const Case cases[] = {
        {"two stereo sources",
         {2, 2},
         48000.0,
         " audioSources=\"2\" audioChannels=\"2\" audioRate=\"48000\""},
        {"mixed channel counts", {2, 6}, 48000.0, " audioSources=\"2\" audioRate=\"48000\""},
        {"fractional rate", {2, 2}, 44100.5, " audioSources=\"2\" audioChannels=\"2\""},
        {"no rate", {1}, 0.0, " audioSources=\"1\" audioChannels=\"1\""},
        {"NaN rate", {1}, NAN, " audioSources=\"1\" audioChannels=\"1\""},
        {"negative rate", {1}, -48000.0, " audioSources=\"1\" audioChannels=\"1\""},
        {"highest rate", {1}, 768000.0, " audioSources=\"1\" audioChannels=\"1\" audioRate=\"768000\""},
        {"rate above the highest", {1}, 768001.0, " audioSources=\"1\" audioChannels=\"1\""},
        {"lowest rate", {1}, 1.0, " audioSources=\"1\" audioChannels=\"1\" audioRate=\"1\""},
        {"silent sources", {0, 0}, 48000.0, " audioSources=\"2\" audioRate=\"48000\""},
        {"64 channels", {64}, 48000.0, " audioSources=\"1\" audioChannels=\"64\" audioRate=\"48000\""},
        {"65 channels", {65, 65}, 48000.0, " audioSources=\"2\" audioRate=\"48000\""},
        {"no sources", {}, 48000.0, ""},
        {"64 sources", std::vector<std::uint32_t>(64, 8), 96000.0,
         " audioSources=\"64\" audioChannels=\"8\" audioRate=\"96000\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(attributes(c.channels, c.rate), c.text) << c.what;
    }
}

TEST(NleAudioAttributes, AnEmptyTextIsWrittenIntoAnyGivenBuffer) {
    const QMCoreNLEAudioLayout layout{nullptr, 0, 48000.0};
    const QMCoreReportWriteResult measured = qm_core_nle_fcp_audio_attributes(&layout, nullptr, 0);
    EXPECT_EQ(measured.status, QM_CORE_REPORT_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(measured.total, 0u);
    std::uint8_t buffer[1] = {'#'};
    const QMCoreReportWriteResult written = qm_core_nle_fcp_audio_attributes(&layout, buffer, 0);
    EXPECT_EQ(written.status, QM_CORE_REPORT_STATUS_WRITTEN);
    EXPECT_EQ(written.written, 0u);
    EXPECT_EQ(buffer[0], '#');
}

TEST(NleAudioAttributes, RefusesBadLayoutsAndBuffers) {
    const std::vector<std::uint32_t> many(65, 2);
    const QMCoreNLEAudioLayout tooMany{many.data(), many.size(), 48000.0};
    expectRefused(qm_core_nle_fcp_audio_attributes(&tooMany, nullptr, 0));
    const QMCoreNLEAudioLayout missingCounts{nullptr, 2, 48000.0};
    expectRefused(qm_core_nle_fcp_audio_attributes(&missingCounts, nullptr, 0));

    const std::uint32_t stereo[] = {2};
    const QMCoreNLEAudioLayout sound{stereo, 1, 48000.0};
    std::uint8_t buffer[128];
    expectRefused(qm_core_nle_fcp_audio_attributes(&sound, nullptr, 128));
    expectRefused(qm_core_nle_fcp_audio_attributes(&sound, buffer, SIZE_MAX));
    expectRefused(qm_core_nle_fcp_audio_attributes(nullptr, buffer, sizeof buffer));

    const QMCoreReportWriteResult fits = qm_core_nle_fcp_audio_attributes(&sound, buffer, sizeof buffer);
    EXPECT_EQ(fits.status, QM_CORE_REPORT_STATUS_WRITTEN);
    EXPECT_EQ(std::string(buffer, buffer + fits.written),
              " audioSources=\"1\" audioChannels=\"2\" audioRate=\"48000\"");
}

TEST(NleHoldReason, DecidesWhyADeliveryWaits) {
    struct Case {
        bool installed;
        bool running;
        bool launch;
        bool recording;
        std::int32_t reason;
    };
    const Case cases[] = {
        {true, true, false, false, QM_CORE_NLE_FCP_HOLD_NONE},
        {true, true, true, true, QM_CORE_NLE_FCP_HOLD_NONE},
        {false, true, true, false, QM_CORE_NLE_FCP_HOLD_NOT_INSTALLED},
        {false, false, false, true, QM_CORE_NLE_FCP_HOLD_NOT_INSTALLED},
        {true, false, false, false, QM_CORE_NLE_FCP_HOLD_NOT_RUNNING},
        {true, false, false, true, QM_CORE_NLE_FCP_HOLD_NOT_RUNNING},
        {true, false, true, true, QM_CORE_NLE_FCP_HOLD_RECORDING_BLOCKS_LAUNCH},
        {true, false, true, false, QM_CORE_NLE_FCP_HOLD_NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm_core_nle_fcp_hold_reason(c.installed, c.running, c.launch, c.recording), c.reason)
            << c.installed << c.running << c.launch << c.recording;
    }
}

} // namespace
