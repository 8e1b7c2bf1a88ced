#include <QMFoundation/QMUserDefaults.h>
#include <QMFoundation/QMUserDefaultsLocation.h>
#include <QMSettings/Application/QMSettingsRuntime.h>
#include <QMSettings/Capture/AJARegisterColorOutputDeclarationPolicy.h>
#include <QMSettings/Capture/UVCSourceExposurePolicy.h>
#include <QMSettings/Source/SourceBackendPersistence.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Posts through a private centre and hands back what its observer received.
template <class Post> QMNotification postAndCatch(std::string_view name, Post post) {
    QMNotificationCenter center;
    std::vector<QMNotification> received;
    center.addObserver(std::string(name), nullptr, std::nullopt,
                       [&](const QMNotification& notification) { received.push_back(notification); });
    post(center);
    EXPECT_EQ(received.size(), 1u);
    return received.empty() ? QMNotification{} : received.front();
}

QMNotification notification(std::string_view name, QMNotificationUserInfo userInfo) {
    return QMNotification{std::string(name), nullptr, std::move(userInfo)};
}

TEST(QMPanel, RawValuesAndOrder) {
    const std::vector<std::pair<QMPanel, const char*>> table = {
        {QMPanel::systemDashboard, "qm.showSystemDashboard"},
        {QMPanel::sidebar, "qm.showSidebar"},
        {QMPanel::inspector, "qm.showInspector"},
        {QMPanel::slateStrip, "qm.showSlateStrip"},
        {QMPanel::liveToolsPanel, "qm.showLiveToolsPanel"},
    };
    ASSERT_EQ(QMPanel::allCases().size(), table.size());
    for (std::size_t index = 0; index < table.size(); ++index) {
        EXPECT_EQ(QMPanel::allCases()[index], table[index].first);
        EXPECT_EQ(table[index].first.rawValue(), table[index].second);
        EXPECT_EQ(QMPanel::fromRawValue(table[index].second), table[index].first);
    }
    EXPECT_EQ(QMPanel::fromRawValue("qm.showsidebar"), std::nullopt);
}

TEST(QMSettingsRuntime, RoundTripsEachNotification) {
    const auto reset = postAndCatch(QMSettingsRuntime::appSettingsReset, [](QMNotificationCenter& center) {
        QMSettingsRuntime::postAppSettingsReset(AppSettingsResetScope::slate, center);
    });
    EXPECT_EQ(reset.name, "mirelvastAppSettingsReset");
    EXPECT_EQ(reset.object, nullptr);
    EXPECT_EQ(QMSettingsRuntime::resetScope(reset), AppSettingsResetScope::slate);

    const auto panel =
        postAndCatch(QMSettingsRuntime::panelVisibilityChanged, [](QMNotificationCenter& center) {
            QMSettingsRuntime::postPanelVisibility(QMPanel::inspector, false, center);
        });
    EXPECT_EQ(panel.name, "mirelvastPanelVisibilityChanged");
    EXPECT_EQ(QMSettingsRuntime::panelVisibility(panel),
              (QMSettingsRuntime::PanelVisibility{QMPanel::inspector, false}));

    const auto uvc =
        postAndCatch(QMSettingsRuntime::uvcSourceExposureChanged, [](QMNotificationCenter& center) {
            QMSettingsRuntime::postUVCSourceExposure(true, center);
        });
    EXPECT_EQ(uvc.name, "mirelvastUVCSourceExposureChanged");
    EXPECT_EQ(QMSettingsRuntime::uvcSourceExposure(uvc), true);

    const auto aja = postAndCatch(QMSettingsRuntime::ajaRegisterColorOutputDeclarationChanged,
                                  [](QMNotificationCenter& center) {
                                      QMSettingsRuntime::postAJARegisterColorOutputDeclaration(false, center);
                                  });
    EXPECT_EQ(aja.name, "mirelvastAJARegisterColorOutputDeclarationChanged");
    EXPECT_EQ(QMSettingsRuntime::ajaRegisterColorOutputDeclaration(aja), false);
}

TEST(QMSettingsRuntime, RefusesMalformedUserInfo) {
    using namespace QMSettingsRuntime;
    EXPECT_EQ(resetScope(notification(appSettingsReset, {})), std::nullopt);
    EXPECT_EQ(resetScope(notification(appSettingsReset, {{"scope", "Layout"}})), std::nullopt);
    EXPECT_EQ(resetScope(notification(appSettingsReset, {{"scope", 1}})), std::nullopt);

    EXPECT_EQ(panelVisibility(notification(panelVisibilityChanged, {{"key", "qm.showSidebar"}})),
              std::nullopt);
    EXPECT_EQ(panelVisibility(notification(panelVisibilityChanged, {{"value", true}})), std::nullopt);
    EXPECT_EQ(panelVisibility(notification(panelVisibilityChanged, {{"key", "qm.unknown"}, {"value", true}})),
              std::nullopt);
    EXPECT_EQ(
        panelVisibility(notification(panelVisibilityChanged, {{"key", "qm.showSidebar"}, {"value", 1}})),
        std::nullopt);
    EXPECT_EQ(
        panelVisibility(notification(panelVisibilityChanged, {{"key", "qm.showSidebar"}, {"value", true}})),
        (PanelVisibility{QMPanel::sidebar, true}));

    EXPECT_EQ(uvcSourceExposure(notification(uvcSourceExposureChanged, {})), std::nullopt);
    EXPECT_EQ(uvcSourceExposure(notification(uvcSourceExposureChanged, {{"value", "true"}})), std::nullopt);
    EXPECT_EQ(ajaRegisterColorOutputDeclaration(
                  notification(ajaRegisterColorOutputDeclarationChanged, {{"value", 0}})),
              std::nullopt);
}

TEST(SettingsSwitches, OnlyAStoredBooleanCounts) {
    QMUserDefaults defaults(QMUserDefaultsLocation::inMemory("settingsSwitches"));
    EXPECT_FALSE(UVCSourceExposurePolicy::isEnabled(defaults));
    EXPECT_TRUE(AJARegisterColorOutputDeclarationPolicy::isEnabled(defaults));

    defaults.setInteger(1, "qm.uvcSourcesEnabled");
    defaults.setInteger(0, "qm.ajaRegisterColorOutputDeclaration");
    EXPECT_FALSE(UVCSourceExposurePolicy::isEnabled(defaults));
    EXPECT_TRUE(AJARegisterColorOutputDeclarationPolicy::isEnabled(defaults));

    defaults.setString("true", "qm.uvcSourcesEnabled");
    defaults.setString("NO", "qm.ajaRegisterColorOutputDeclaration");
    EXPECT_FALSE(UVCSourceExposurePolicy::isEnabled(defaults));
    EXPECT_TRUE(AJARegisterColorOutputDeclarationPolicy::isEnabled(defaults));

    UVCSourceExposurePolicy::setEnabled(true, defaults);
    AJARegisterColorOutputDeclarationPolicy::setEnabled(false, defaults);
    EXPECT_TRUE(UVCSourceExposurePolicy::isEnabled(defaults));
    EXPECT_FALSE(AJARegisterColorOutputDeclarationPolicy::isEnabled(defaults));
    EXPECT_EQ(defaults.objectForKey("qm.uvcSourcesEnabled"), QMPropertyListValue(true));
}

TEST(UVCSourceExposurePolicy, Transition) {
    using Outcome = UVCSourceExposurePolicy::TransitionOutcome;
    struct Case {
        bool current, requested, busy;
        Outcome expected;
    };
    const Case cases[] = {
        {true, true, true, Outcome::unchanged},
        {false, false, false, Outcome::unchanged},
        {false, true, true, Outcome::refusedRecordingBusy},
        {true, false, true, Outcome::refusedRecordingBusy},
        {false, true, false, Outcome::enabled},
        {true, false, false, Outcome::disabled},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UVCSourceExposurePolicy::transition(c.current, c.requested, c.busy), c.expected)
            << c.current << c.requested << c.busy;
    }
}

TEST(UVCSourceExposurePolicy, Landing) {
    using Landing = UVCSourceExposurePolicy::SavedSourceLanding;
    const std::vector<std::string> tokens{"uvc", "uvc", "deckLink", "UVC"};
    EXPECT_EQ(UVCSourceExposurePolicy::landing(tokens, false), (Landing{2, true}));
    EXPECT_EQ(UVCSourceExposurePolicy::landing(tokens, true), (Landing{0, false}));
    EXPECT_EQ(UVCSourceExposurePolicy::landing({}, false), (Landing{0, false}));
    EXPECT_EQ(UVCSourceExposurePolicy::landing({"ndi", "aja", "bogus"}, false), (Landing{0, false}));
}

TEST(SourceBackendPersistence, TokensRoundTripCaseSensitively) {
    const std::pair<SourceBackend, const char*> table[] = {
        {SourceBackend::deckLink, "deckLink"},
        {SourceBackend::aja, "aja"},
        {SourceBackend::uvc, "uvc"},
        {SourceBackend::ndi, "ndi"},
    };
    for (const auto& [backend, token] : table) {
        EXPECT_EQ(persistenceToken(backend), token);
        EXPECT_EQ(sourceBackend(token), backend);
    }
    EXPECT_EQ(sourceBackend("DeckLink"), std::nullopt);
    EXPECT_EQ(sourceBackend(""), std::nullopt);
}

template <class Runtime> void expectObserverOwnership() {
    auto first = std::make_shared<int>(1);
    EXPECT_TRUE(Runtime::shouldInstallObserver(first));
    EXPECT_FALSE(Runtime::shouldInstallObserver(first));
    auto second = std::make_shared<int>(2);
    EXPECT_TRUE(Runtime::shouldInstallObserver(second)) << "a second owner installs its own";
    second.reset();
    auto third = std::make_shared<int>(3);
    EXPECT_TRUE(Runtime::shouldInstallObserver(third)) << "after the owner is released";
    EXPECT_FALSE(Runtime::shouldInstallObserver(third));
}

TEST(SettingsSwitchRuntimes, InitialStatesEqualDefaults) {
    EXPECT_EQ(UVCSourceExposureRuntime::appliedState(), UVCSourceExposurePolicy::defaultValue);
    EXPECT_EQ(AJARegisterColorOutputDeclarationRuntime::appliedState(),
              AJARegisterColorOutputDeclarationPolicy::defaultValue);
    UVCSourceExposureRuntime::markApplied(true);
    AJARegisterColorOutputDeclarationRuntime::markApplied(false);
    EXPECT_TRUE(UVCSourceExposureRuntime::appliedState());
    EXPECT_FALSE(AJARegisterColorOutputDeclarationRuntime::appliedState());
}

TEST(SettingsSwitchRuntimes, ObserverOwnership) {
    expectObserverOwnership<UVCSourceExposureRuntime>();
    expectObserverOwnership<AJARegisterColorOutputDeclarationRuntime>();
}

} // namespace
