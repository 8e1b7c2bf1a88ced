#pragma once
// The session autosave's reserved configuration name and the default configuration folder.
// The view model owns the name; it lives here until the view model exists, so that the
// named-configuration operations and their callers share one spelling.
// Plain constants and a pure function: any thread.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The base name of the session autosave file ("__autosave__.json" in the configuration folder).
inline constexpr std::string_view CaptureViewModelAutoConfigName = "__autosave__";

// Reads one environment variable; nothing when it is unset.
using SessionAutosaveEnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// "<Application Support>/Mirelvast/Configurations": $XDG_DATA_HOME when it is an absolute path,
// else $HOME/.local/share. Nothing when neither gives an absolute folder. The lookup defaults to
// the process environment; tests pass their own.
std::optional<std::filesystem::path>
SessionAutosaveConfigurationDirectory(const SessionAutosaveEnvironmentLookup& environment = {});
