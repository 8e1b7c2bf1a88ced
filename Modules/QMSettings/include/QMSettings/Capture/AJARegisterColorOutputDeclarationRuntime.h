#pragma once
// The AJA register colour output declaration switch's runtime state; initially on, the switch's default.

#include <QMSettings/Application/SettingsSwitchRuntime.h>

struct AJARegisterColorOutputDeclarationRuntimeTag;
using AJARegisterColorOutputDeclarationRuntime =
    SettingsSwitchRuntime<AJARegisterColorOutputDeclarationRuntimeTag, true>;
