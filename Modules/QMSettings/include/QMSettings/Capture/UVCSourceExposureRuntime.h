#pragma once
// The UVC source exposure switch's runtime state; initially off, the switch's default.

#include <QMSettings/Application/SettingsSwitchRuntime.h>

struct UVCSourceExposureRuntimeTag;
using UVCSourceExposureRuntime = SettingsSwitchRuntime<UVCSourceExposureRuntimeTag, false>;
