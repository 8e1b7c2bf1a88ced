#include <QMSettings/Application/SidebarTab.h>
#include <QMSettings/Source/GangMode.h>
#include <QMSettings/Viewer/OverlayDisplay.h>
#include <QMSettings/Viewer/ViewerOverlayPrefs.h>
#include <gtest/gtest.h>
#include <unordered_set>

TEST(OverlayDisplay, RawValuesIconColoursAndVisibility) {
    struct Case {
        OverlayDisplay display;
        std::int32_t raw;
        const char* iconColor;
        bool shownWhileHovering;
        bool shownOtherwise;
    };
    const Case cases[] = {
        {OverlayDisplay::off, 0, "secondary", false, false},
        {OverlayDisplay::onHover, 1, "primary", true, false},
        {OverlayDisplay::always, 2, "accent", true, true},
    };
    ASSERT_EQ(OverlayDisplay::allCases().size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        EXPECT_EQ(OverlayDisplay::allCases()[index], c.display);
        EXPECT_EQ(c.display.rawValue(), c.raw);
        EXPECT_EQ(OverlayDisplay::fromRawValue(c.raw), c.display);
        EXPECT_EQ(c.display.iconColor(), c.iconColor);
        EXPECT_EQ(c.display.shouldShow(true), c.shownWhileHovering);
        EXPECT_EQ(c.display.shouldShow(false), c.shownOtherwise);
    }
    for (std::int64_t raw : {-1LL, 3LL, 1LL << 40}) {
        EXPECT_EQ(OverlayDisplay::fromRawValue(raw), std::nullopt) << raw;
    }
}

TEST(OverlayDisplay, CycleAdvancesInPlaceAndWraps) {
    OverlayDisplay display = OverlayDisplay::off;
    display.cycle();
    EXPECT_EQ(display, OverlayDisplay::onHover);
    display.cycle();
    EXPECT_EQ(display, OverlayDisplay::always);
    display.cycle();
    EXPECT_EQ(display, OverlayDisplay::off);
}

TEST(ViewerOverlayPrefs, DefaultsShowEverything) {
    const ViewerOverlayPrefs prefs;
    EXPECT_EQ(prefs.timecode, OverlayDisplay::always);
    EXPECT_EQ(prefs.vuMeter, OverlayDisplay::always);
    EXPECT_EQ(prefs.infoTags, OverlayDisplay::always);
    EXPECT_TRUE(prefs.showRecording);
    EXPECT_TRUE(prefs.showRecordFlag());
}

TEST(ViewerOverlayPrefs, RecordFlagIndicationCannotBeSwitchedOffOnceAValueExists) {
    ViewerOverlayPrefs prefs;
    prefs.setShowRecordFlag(false);
    EXPECT_TRUE(prefs.showRecordFlag());
    prefs.setShowRecordFlag(true);
    EXPECT_TRUE(prefs.showRecordFlag());

    // Creating a value stores all five fields unchanged, a switched-off record flag included; a
    // later assignment turns it back on.
    ViewerOverlayPrefs restored(OverlayDisplay::off, OverlayDisplay::onHover, OverlayDisplay::always, false,
                                false);
    EXPECT_EQ(restored.timecode, OverlayDisplay::off);
    EXPECT_EQ(restored.vuMeter, OverlayDisplay::onHover);
    EXPECT_EQ(restored.infoTags, OverlayDisplay::always);
    EXPECT_FALSE(restored.showRecording);
    EXPECT_FALSE(restored.showRecordFlag());
    restored.setShowRecordFlag(false);
    EXPECT_TRUE(restored.showRecordFlag());
}

TEST(ViewerOverlayPrefs, TheOtherFourSwitchesChangeFreely) {
    ViewerOverlayPrefs prefs;
    prefs.timecode.cycle();
    prefs.vuMeter = OverlayDisplay::onHover;
    prefs.infoTags = OverlayDisplay::off;
    prefs.showRecording = false;
    EXPECT_EQ(prefs.timecode, OverlayDisplay::off);
    EXPECT_EQ(prefs.vuMeter, OverlayDisplay::onHover);
    EXPECT_EQ(prefs.infoTags, OverlayDisplay::off);
    EXPECT_FALSE(prefs.showRecording);
}

TEST(ViewerOverlayPrefs, EqualityAndHashingCoverAllFiveFields) {
    const ViewerOverlayPrefs base;
    const ViewerOverlayPrefs variants[] = {
        {OverlayDisplay::off, OverlayDisplay::always, OverlayDisplay::always, true, true},
        {OverlayDisplay::always, OverlayDisplay::off, OverlayDisplay::always, true, true},
        {OverlayDisplay::always, OverlayDisplay::always, OverlayDisplay::off, true, true},
        {OverlayDisplay::always, OverlayDisplay::always, OverlayDisplay::always, false, true},
        {OverlayDisplay::always, OverlayDisplay::always, OverlayDisplay::always, true, false},
    };
    std::unordered_set<ViewerOverlayPrefs> distinct{base};
    for (const ViewerOverlayPrefs& prefs : variants) {
        EXPECT_NE(prefs, base);
        distinct.insert(prefs);
    }
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_EQ(ViewerOverlayPrefs(OverlayDisplay::always, OverlayDisplay::always, OverlayDisplay::always, true,
                                 true),
              base);
}

TEST(GangMode, RawValueIsIdentityAndLabel) {
    const std::pair<GangMode, const char*> cases[] = {{GangMode::selectedOnly, "Selected Only"},
                                                      {GangMode::allVisible, "All Visible"},
                                                      {GangMode::allEnabled, "All Enabled"}};
    ASSERT_EQ(GangMode::allCases().size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& [mode, raw] = cases[index];
        EXPECT_EQ(GangMode::allCases()[index], mode);
        EXPECT_EQ(mode.rawValue(), raw);
        EXPECT_EQ(mode.id(), raw);
        EXPECT_EQ(mode.displayLabel(), raw);
        EXPECT_EQ(GangMode::fromRawValue(raw), mode);
    }
    EXPECT_EQ(GangMode::fromRawValue("selectedOnly"), std::nullopt);
    EXPECT_EQ(GangMode::fromRawValue("all visible"), std::nullopt);
}

TEST(SidebarTab, RawValues) {
    EXPECT_EQ(SidebarTab(SidebarTab::sources).rawValue(), "sources");
    EXPECT_EQ(SidebarTab(SidebarTab::destinations).rawValue(), "destinations");
    EXPECT_EQ(SidebarTab::fromRawValue("sources"), SidebarTab::sources);
    EXPECT_EQ(SidebarTab::fromRawValue("destinations"), SidebarTab::destinations);
    EXPECT_EQ(SidebarTab::fromRawValue("Sources"), std::nullopt);
    EXPECT_EQ(SidebarTab::fromRawValue(""), std::nullopt);
    EXPECT_EQ(SidebarTab::allCases()[0], SidebarTab::sources);
}
