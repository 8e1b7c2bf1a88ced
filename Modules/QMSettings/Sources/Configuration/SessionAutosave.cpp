#include <QMSettings/Configuration/SessionAutosave.h>
#include <cstdlib>

std::optional<std::filesystem::path>
SessionAutosaveConfigurationDirectory(const SessionAutosaveEnvironmentLookup& environment) {
    const auto lookup = [&](std::string_view name) -> std::optional<std::string> {
        if (environment) {
            return environment(name);
        }
        const char* value = std::getenv(std::string(name).c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    std::filesystem::path applicationSupport;
    if (auto dataHome = lookup("XDG_DATA_HOME"); dataHome && !dataHome->empty() && dataHome->front() == '/') {
        applicationSupport = *dataHome;
    } else if (auto home = lookup("HOME"); home && !home->empty() && home->front() == '/') {
        applicationSupport = std::filesystem::path(*home) / ".local" / "share";
    } else {
        return std::nullopt;
    }
    return applicationSupport / "Mirelvast" / "Configurations";
}
