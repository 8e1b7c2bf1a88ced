#pragma once
// The process-wide notifications through which the settings window and the main capture window
// talk, with the functions that post and read them. Every notification is posted with no sender.
//
// Posting goes synchronously through the given centre (the process's default centre unless told
// otherwise) on the calling thread; the system posts and reads on the main thread only. Reading is
// pure: any thread.

#include <QMFoundationKit/QMNotification.h>
#include <QMFoundationKit/QMNotificationCenter.h>
#include <QMSettings/Application/AppSettingsResetScope.h>
#include <QMSettings/Application/QMPanel.h>
#include <memory>
#include <optional>
#include <string_view>

namespace QMSettingsRuntime {

inline constexpr std::string_view appSettingsReset = "mirelvastAppSettingsReset";
inline constexpr std::string_view panelVisibilityChanged = "mirelvastPanelVisibilityChanged";
inline constexpr std::string_view uvcSourceExposureChanged = "mirelvastUVCSourceExposureChanged";
inline constexpr std::string_view ajaRegisterColorOutputDeclarationChanged =
    "mirelvastAJARegisterColorOutputDeclarationChanged";

// User-info keys.
inline constexpr std::string_view scopeKey = "scope";
inline constexpr std::string_view panelKey = "key";
inline constexpr std::string_view valueKey = "value";

struct PanelVisibility {
    QMPanel panel;
    bool visible;

    friend bool operator==(const PanelVisibility&, const PanelVisibility&) = default;
};

void postAppSettingsReset(AppSettingsResetScope scope,
                          QMNotificationCenter& center = *QMNotificationCenter::defaultCenter());
void postPanelVisibility(QMPanel panel, bool visible,
                         QMNotificationCenter& center = *QMNotificationCenter::defaultCenter());
void postUVCSourceExposure(bool enabled,
                           QMNotificationCenter& center = *QMNotificationCenter::defaultCenter());
void postAJARegisterColorOutputDeclaration(
    bool enabled, QMNotificationCenter& center = *QMNotificationCenter::defaultCenter());

// Each gives none when a key is missing, a value has the wrong kind or a raw value is unknown.
std::optional<AppSettingsResetScope> resetScope(const QMNotification& notification);
// None unless both "key" and "value" are present and valid.
std::optional<PanelVisibility> panelVisibility(const QMNotification& notification);
std::optional<bool> uvcSourceExposure(const QMNotification& notification);
std::optional<bool> ajaRegisterColorOutputDeclaration(const QMNotification& notification);

} // namespace QMSettingsRuntime
