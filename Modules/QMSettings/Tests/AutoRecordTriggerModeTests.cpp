#include <QMSettings/Recording/AutoRecordTriggerMode.h>
#include <QMSettings/Recording/AutoRecordTriggerModeLanding.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Mode = AutoRecordTriggerMode;
using Reason = AutoRecordTriggerModeLanding::Reason;

struct ModeRow {
    Mode mode;
    std::string_view rawValue;
    std::int32_t bridgeMode;
    std::string_view labelKey;
    std::string_view descriptionKey;
};

const ModeRow kModes[] = {
    {Mode::recordFlag, "recordFlag", 0, "source.trigger.record_flag", "source.trigger.desc.record_flag"},
    {Mode::hdmiTimecodeRun, "hdmiTimecodeRun", 1, "source.trigger.hdmi_tc_run",
     "source.trigger.desc.hdmi_tc_run"},
    {Mode::hudRec, "hudRec", 2, "source.trigger.hud_rec", "source.trigger.desc.hud_rec"},
};

} // namespace

TEST(AutoRecordTriggerMode, EveryCaseCarriesItsRawValueBridgeCodeAndKeys) {
    const auto all = Mode::allCases();
    ASSERT_EQ(all.size(), std::size(kModes));
    for (std::size_t index = 0; index < all.size(); ++index) {
        const ModeRow& row = kModes[index];
        SCOPED_TRACE(row.rawValue);
        EXPECT_EQ(all[index], row.mode) << "allCases keeps declaration order";
        EXPECT_EQ(row.mode.rawValue(), row.rawValue);
        EXPECT_EQ(row.mode.id(), row.rawValue);
        EXPECT_EQ(row.mode.bridgeMode(), row.bridgeMode);
        EXPECT_EQ(row.mode.displayLabelKey(), row.labelKey);
        EXPECT_EQ(row.mode.descriptionKey(), row.descriptionKey);
        EXPECT_EQ(Mode::fromRawValue(row.rawValue), row.mode);
        EXPECT_EQ(Mode::migrating(row.rawValue), row.mode);
        EXPECT_TRUE(Mode::acceptsStoredValue(row.rawValue));
    }
}

TEST(AutoRecordTriggerMode, OnlyExactRawValuesAreRecognised) {
    for (const std::string_view text : {"", "hudrec", "HUDREC", "HudRec", "recordflag", "record_flag",
                                        " hudRec", "hudRec ", "tcRun", "REC Flag (SDI/HDMI)", "0"}) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(Mode::fromRawValue(text), std::nullopt);
        EXPECT_EQ(Mode::migrating(text), std::nullopt) << "there are no legacy trigger values";
        EXPECT_FALSE(Mode::acceptsStoredValue(text));
    }
}

TEST(AutoRecordTriggerMode, HashingFollowsEquality) {
    std::unordered_set<Mode> modes;
    for (const Mode mode : Mode::allCases()) {
        modes.insert(mode);
        modes.insert(mode);
    }
    EXPECT_EQ(modes.size(), 3u);
}

TEST(AutoRecordTriggerMode, AvailableModesFollowTheBackendsHUDSupport) {
    const std::vector<Mode> withoutHUD{Mode::recordFlag, Mode::hdmiTimecodeRun};
    const std::vector<Mode> all{Mode::recordFlag, Mode::hdmiTimecodeRun, Mode::hudRec};
    EXPECT_EQ(Mode::availableModes(SourceBackend::deckLink), all);
    EXPECT_EQ(Mode::availableModes(SourceBackend::aja), all);
    EXPECT_EQ(Mode::availableModes(SourceBackend::uvc), withoutHUD);
    EXPECT_EQ(Mode::availableModes(SourceBackend::ndi), withoutHUD);
}

TEST(AutoRecordTriggerModeLanding, StoredTextsLandWithoutABackend) {
    struct Row {
        std::string_view stored;
        Mode mode;
        std::optional<Reason> reason;
    };
    const Row rows[] = {
        {"recordFlag", Mode::recordFlag, std::nullopt},
        {"hdmiTimecodeRun", Mode::hdmiTimecodeRun, std::nullopt},
        {"hudRec", Mode::hudRec, std::nullopt},
        {"", Mode::recordFlag, Reason::unreadable},
        {"HUDREC", Mode::recordFlag, Reason::unreadable},
        {"timecode", Mode::recordFlag, Reason::unreadable},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.stored));
        const AutoRecordTriggerModeLanding landing = Mode::landingForStoredValue(row.stored);
        EXPECT_EQ(landing, AutoRecordTriggerModeLanding(row.mode, row.reason));
        EXPECT_EQ(landing.mode(), row.mode);
        EXPECT_EQ(landing.reason(), row.reason);
        EXPECT_EQ(landing.demoted(), row.reason.has_value());
    }
}

TEST(AutoRecordTriggerModeLanding, StoredTextsLandOnAModeTheBackendOffers) {
    struct Row {
        std::string_view stored;
        SourceBackend backend;
        Mode mode;
        std::optional<Reason> reason;
    };
    const Row rows[] = {
        {"hudRec", SourceBackend::deckLink, Mode::hudRec, std::nullopt},
        {"hudRec", SourceBackend::aja, Mode::hudRec, std::nullopt},
        {"hudRec", SourceBackend::uvc, Mode::recordFlag, Reason::notOpenedOnBackend},
        {"hudRec", SourceBackend::ndi, Mode::recordFlag, Reason::notOpenedOnBackend},
        {"hdmiTimecodeRun", SourceBackend::ndi, Mode::hdmiTimecodeRun, std::nullopt},
        {"recordFlag", SourceBackend::uvc, Mode::recordFlag, std::nullopt},
        // Another letter case is unreadable everywhere, never a backend limitation.
        {"HudRec", SourceBackend::deckLink, Mode::recordFlag, Reason::unreadable},
        {"HudRec", SourceBackend::aja, Mode::recordFlag, Reason::unreadable},
        {"HudRec", SourceBackend::uvc, Mode::recordFlag, Reason::unreadable},
        {"HudRec", SourceBackend::ndi, Mode::recordFlag, Reason::unreadable},
        {"", SourceBackend::ndi, Mode::recordFlag, Reason::unreadable},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.stored) + " on " + std::string(row.backend.displayName()));
        const AutoRecordTriggerModeLanding landing = Mode::landingForStoredValue(row.stored, row.backend);
        EXPECT_EQ(landing.mode(), row.mode);
        EXPECT_EQ(landing.reason(), row.reason);
        EXPECT_EQ(landing.demoted(), row.reason.has_value());
    }
}

TEST(AutoRecordTriggerModeLanding, EveryLandedModeIsAvailableOnItsBackend) {
    for (const SourceBackend backend : SourceBackend::allCases()) {
        const std::vector<Mode> available = Mode::availableModes(backend);
        for (const std::string_view stored : {"recordFlag", "hdmiTimecodeRun", "hudRec", "junk", ""}) {
            const Mode landed = Mode::landingForStoredValue(stored, backend).mode();
            EXPECT_NE(std::find(available.begin(), available.end(), landed), available.end())
                << stored << " on " << backend.displayName();
        }
    }
}

TEST(AutoRecordTriggerModeLanding, ReasonsCarryTheirRawValuesAndKeys) {
    struct Row {
        Reason reason;
        std::string_view rawValue;
        std::string_view noticeKey;
        std::string_view logKey;
    };
    const Row rows[] = {
        {Reason::unreadable, "unreadable", "source.trigger.demoted_notice", "log.hudrec.trigger_demoted"},
        {Reason::notOpenedOnBackend, "notOpenedOnBackend", "source.trigger.demoted_notice.backend",
         "log.hudrec.trigger_demoted.backend"},
    };
    const auto all = Reason::allCases();
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t index = 0; index < all.size(); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(row.rawValue);
        EXPECT_EQ(all[index], row.reason);
        EXPECT_EQ(row.reason.rawValue(), row.rawValue);
        EXPECT_EQ(row.reason.noticeKey(), row.noticeKey);
        EXPECT_EQ(row.reason.logKey(), row.logKey);
        EXPECT_EQ(Reason::fromRawValue(row.rawValue), row.reason);
    }
    EXPECT_EQ(Reason::fromRawValue("Unreadable"), std::nullopt);
}
