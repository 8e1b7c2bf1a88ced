#pragma once
// What the start-up restore of the session autosave found, handed from the restore worker to the
// view model on the main thread: a newer schema, a loaded configuration with a folder decision per
// destination, a failure, no file, or a restore that came too late.
//
// The configuration type is a parameter because the configuration store owns it; the store names
// its own instantiation. The result is immutable once made: create it on one thread and read it on
// another without locks. Share it by std::shared_ptr<const StartupAutosaveRestoreResult<...>>.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// The folder a restored destination is to use, as the destination preflight decided it.
struct StartupAutosaveRestoreDestinationResolution {
    using Bytes = std::vector<std::uint8_t>;

    // The folder the destination records into from now on.
    std::string folderPath;
    // The security-scoped bookmark to keep with the destination.
    std::optional<Bytes> folderBookmarkData;
    // The saved path, when the saved folder could not be used and folderPath is a fallback.
    std::optional<std::string> offlineOriginalFolderPath;
    // A localised message for the activity log, when the folder could not be used as saved.
    std::optional<std::string> warningMessage;

    friend bool operator==(const StartupAutosaveRestoreDestinationResolution&,
                           const StartupAutosaveRestoreDestinationResolution&) = default;
};

template <class Configuration> class StartupAutosaveRestoreResult {
public:
    using DestinationResolution = StartupAutosaveRestoreDestinationResolution;

    struct UnsupportedSchema {
        // The schema version found in the file; the file is left untouched.
        std::int64_t version;
    };
    struct Loaded {
        Configuration configuration;
        // Keyed by the saved destination's id.
        std::unordered_map<std::string, DestinationResolution> destinationResolutions;
    };
    struct Failed {
        // The error's description.
        std::string description;
    };
    // No autosave file, or the restore was cancelled before it finished.
    struct Missing {};
    // The restore finished after the operator had changed settings; it must not be applied.
    struct Superseded {};

    // Declaration order as the cases are listed above.
    using Outcome = std::variant<UnsupportedSchema, Loaded, Failed, Missing, Superseded>;

    explicit StartupAutosaveRestoreResult(Outcome outcome) : outcome_(std::move(outcome)) {}

    const Outcome& outcome() const { return outcome_; }

private:
    const Outcome outcome_;
};
