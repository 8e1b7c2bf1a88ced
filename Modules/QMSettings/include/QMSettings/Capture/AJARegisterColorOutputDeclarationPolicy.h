#pragma once
// Whether program output may declare its colour from the colour an AJA input's registers report
// (VPID or HDMI register colour) for inputs without frame-bound colour data. On by default; when
// off, program output that relies on register colour is blocked.
//
// Stateless: the switch lives in user defaults (QMPreferences::current() unless a store is given),
// which is safe for concurrent use. Any thread.

#include <QMFoundation/QMUserDefaults.h>
#include <QMSettings/Application/SettingsSwitchRuntime.h>
#include <string_view>

namespace AJARegisterColorOutputDeclarationPolicy {

inline constexpr std::string_view defaultsKey = "qm.ajaRegisterColorOutputDeclaration";
inline constexpr bool defaultValue = true;

// Only a stored Boolean counts; anything else (missing, a string, the integer 0) reads as the default.
bool isEnabled();
bool isEnabled(const QMUserDefaults& defaults);
void setEnabled(bool enabled);
void setEnabled(bool enabled, QMUserDefaults& defaults);

} // namespace AJARegisterColorOutputDeclarationPolicy

// The switch's runtime state; initially on, the switch's default.
struct AJARegisterColorOutputDeclarationRuntimeTag;
using AJARegisterColorOutputDeclarationRuntime =
    SettingsSwitchRuntime<AJARegisterColorOutputDeclarationRuntimeTag, true>;
